#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

// Shared part of the own and the others' chat rows: a text bubble sized to its text, or a picture
// that is either a local file or fetched through the image cache and shown once it arrives.
class WidgetMessageItemBase : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetMessageItemBase(QWidget *parent = nullptr);

    // The row's picture file (the address while a received picture is still on its way); empty for
    // text rows. The chat window opens it in the viewer.
    QString showImageFile;

    // Pictures are drawn at the label's size, decoded from the file through the picture budget.
    static constexpr int kImageWidth = 80;
    static constexpr int kImageHeight = 88;
    static constexpr int kImageRowHeight = 120;

    QString waitingUrl() const { return imageUrl; }

public slots:
    void onImageResDownload(const QString &url, const QString &filePath);

protected:
    void setMessageText(const QString &text, QLabel *label, QWidget *row, int headerHeight);
    void setMessageImage(const QString &imageFile, QLabel *label, QWidget *row, const QString &localPath);
    // The avatar file drawn round into the 32 x 32 head label; the form's default stays when the
    // file is missing or no picture.
    static void showAvatar(QLabel *head, const QString &avatarFile);
    static void showDefaultAvatar(QLabel *head);

private:
    bool showPicture(const QString &file);

    QPointer<QLabel> pictureLabel;
    QString imageUrl;
};
