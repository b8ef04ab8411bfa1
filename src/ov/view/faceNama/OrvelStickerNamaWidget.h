#pragma once

#include <QString>
#include <QWidget>

// The face-sticker panel for one member's picture, placed beside that member's tile.
class OrvelStickerNamaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelStickerNamaWidget(const QString &userId, QWidget *parent = nullptr);

    QString userId() const { return m_userId; }
    // Back to no sticker for the panel's member.
    void resetSticker() { ++m_resets; }
    int resetCount() const { return m_resets; }

signals:
    void sigClose();

private:
    QString m_userId;
    int m_resets = 0;
};
