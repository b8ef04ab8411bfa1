#pragma once

#include <QStyledItemDelegate>

// Item delegate for chat lines in a list view. The chat panel draws its lines as row widgets, so
// this delegate is installed nowhere; it keeps the picture-opening signal for a list-based panel.
class OrvelLiveChatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OrvelLiveChatDelegate(QObject *parent = nullptr)
        : QStyledItemDelegate(parent)
    {
    }

signals:
    void showImage(const QString &filePath);
};
