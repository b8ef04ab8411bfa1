#pragma once

#include <QMetaType>
#include <QString>

// One line of the in-class chat: a text, a picture or a grey system line.
struct OrvelChatInfo
{
    enum Type { Text = 0, Image = 1, System = 2 };

    QString nickname;        // sender's name
    QString avatar;          // sender's avatar URL; empty when the member has none
    QString avatarLocalPath; // sender's avatar file; empty when avatar is empty
    QString chatContent;     // text, picture address, or system text
    QString time;            // "HH:mm" when shown
    QString filePath;        // local picture file (own pictures at once, others' once downloaded)
    bool isSelf = false;
    int chatType = Text;

    // Registers the record with Qt's meta types once and returns the kept id.
    static int metaTypeId();
};

Q_DECLARE_METATYPE(OrvelChatInfo)
