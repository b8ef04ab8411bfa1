#pragma once

#include "utils/OrvelRole.h"

#include <QString>

// One class member or the signed-in user, kept in the session store under its uid.
struct OrvelUserInfo
{
    QString uid;             // user id (numeric text for the live engine)
    QString nickname;
    QString txid;            // id in the Tencent services
    QString mobile;          // contact fields: own record only
    QString email;
    QString qq;
    QString avatarUrl;       // empty when the member has none
    QString avatarLocalPath; // cached avatar file
    QString source;          // account source: own record only
    int likeCount = 0;       // likes received in this class
    bool isSelf = false;     // the signed-in user's own record
    bool joined = false;     // has joined the live channel at least once
    bool inClass = false;    // has announced itself in class
    bool inChannel = false;  // is in the live channel now
    bool cameraMuted = false;
    bool micMuted = false;
    bool paintMuted = false; // drawing on the board not allowed
    bool deviceUnplugged = false;
    bool videoCut = false;   // video and courseware swapped by the teacher
    bool hasMessage = false; // a member message text is shown
    bool handControlMuted = true; // hand control not allowed until granted
    QString message;
    int role = OrvelRole::TEACHER; // OrvelRole
    int networkLevel = 0;    // 0 good to 3 very bad
};
