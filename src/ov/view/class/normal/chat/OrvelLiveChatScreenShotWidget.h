#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class OrvelLiveCutWidget;

// A still, dimmed picture of the primary screen over the whole screen, on which the user drags a
// rectangle; the strip below it saves the cut part to a file, sends it to the chat or cancels.
class OrvelLiveChatScreenShotWidget : public QDialog
{
    Q_OBJECT
public:
    explicit OrvelLiveChatScreenShotWidget(QWidget *parent = nullptr);

    // Grabs the screen; false (and a log line) when the window system gave no picture, in which
    // case the cut must not run.
    bool grabScreen();

    // The selection, normalised: dragged up or left it covers the same area as dragged down-right.
    QRect selection() const;
    // The selected part of the screen picture, or all of it without a selection.
    QImage cutImage() const;
    const QPixmap &screenPicture() const { return screenPixmap; }
    QString screenFile() const { return screenFilePath; }
    OrvelLiveCutWidget *cutStrip() const { return strip; }

    // Tests hand in a screen picture instead of grabbing the real screen.
    void setScreenPictureForTesting(const QPixmap &picture);

signals:
    void sendChatImage(const QString &filePath);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void saveCutImage();
    void sendCutImage();

private:
    void useScreenPicture(const QPixmap &picture);
    void placeStrip();

    QString screenFilePath;
    QPixmap screenPixmap;
    QPoint anchor;
    QPoint corner;
    OrvelLiveCutWidget *strip = nullptr;
};
