/*
 * Fills the labels that a chat row hands in, with text, a picture or a round avatar. Text is
 * measured and the bubble and row are sized to it; a picture gets a fixed size and is read from
 * disk, or requested by address and drawn when the download signal brings its file. Subclasses
 * create the labels and set their size limits before calling in, because the sizing reads those
 * limits.
 */
#include "view/class/normal/chat/WidgetMessageItemBase.h"

#include "http/OrvelImageUtils.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

namespace {

// Draws the image into a side x side square through a circular clip; an image that is not square
// is stretched to fit. The transparent fill matters because a new pixmap starts with undefined
// content.
QPixmap roundAvatar(const QImage &source, int side)
{
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(clip);
    painter.drawImage(QRect(0, 0, side, side), source);
    return out;
}

} // namespace

WidgetMessageItemBase::WidgetMessageItemBase(QWidget *parent)
    : QWidget(parent)
{
    // Every row hears of each finished download; onImageResDownload picks out its own by address.
    connect(&OrvelImageUtils::instance(), &OrvelImageUtils::onImageDownload, this,
            &WidgetMessageItemBase::onImageResDownload);
}

void WidgetMessageItemBase::setMessageText(const QString &text, QLabel *label, QWidget *row, int headerHeight)
{
    // The style sheet's font and padding must be in place before the text is measured.
    label->ensurePolished();
    const int maxWidth = label->maximumWidth();
    const int minWidth = label->minimumWidth();
    // Lines of other members are data: never markup, never links.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    const int measured = label->fontMetrics().horizontalAdvance(text);
    // With limits of 30 and 184, a measured 40 gives 65 and is kept, 10 gives 20 and is raised to
    // 30, and 120 gives 185 and is cut to 184, where the text wraps.
    const int width = int(measured * 1.5 + 5);
    const int chosen = width >= maxWidth ? maxWidth : (width < minWidth ? minWidth : width);
    // Keeps the layout from squeezing the bubble below the chosen width. The label's minimum is
    // now this width, so a second call on the same label could not make it narrower.
    label->setMinimumWidth(chosen);
    const int wrapped = label->heightForWidth(chosen);
    // heightForWidth gives -1 for a label without word wrap; the size hint then stands in.
    label->resize(chosen, wrapped > 0 ? wrapped : label->sizeHint().height());
    row->setFixedHeight(label->height() + headerHeight + 32);
}

void WidgetMessageItemBase::setMessageImage(const QString &imageFile, QLabel *label, QWidget *row,
                                            const QString &localPath)
{
    if (imageFile.isEmpty())
        return;
    qInfo().noquote() << "WidgetMessageItemBase::setMessageImage imageFile: " + imageFile;
    pictureLabel = label;
    showImageFile = imageFile;
    label->setText(QString());
    label->setFixedSize(kImageWidth, kImageHeight);
    row->setFixedHeight(kImageRowHeight);
    // The prefix test also covers https. Anything else is taken as a local file and drawn at once.
    if (!imageFile.toLower().startsWith(QLatin1String("http"))) {
        showPicture(imageFile);
        return;
    }
    // Without a cache path nothing is requested, and imageUrl stays unset.
    if (localPath.isEmpty())
        return;
    // Must be set before the handler runs, since that compares addresses. A picture already cached
    // takes the same path as a downloaded one.
    imageUrl = imageFile;
    const QString cached = OrvelImageUtils::instance().getImage(imageFile, localPath);
    if (!cached.isEmpty())
        onImageResDownload(imageFile, cached);
}

void WidgetMessageItemBase::onImageResDownload(const QString &url, const QString &filePath)
{
    // pictureLabel turns null by itself if the label is deleted before the file arrives.
    if (url != imageUrl || !pictureLabel || filePath.isEmpty())
        return;
    qInfo().noquote() << "WidgetMessageItemBase::onImageResDownload url: " + url + ", filePath: " + filePath;
    // A file that is no picture, or too large to decode, is not offered to the viewer either.
    if (showPicture(filePath))
        showImageFile = filePath;
}

bool WidgetMessageItemBase::showPicture(const QString &file)
{
    const QImage image = OrvelImageUtils::readImage(file);
    if (image.isNull()) {
        qInfo().noquote() << "chat picture not shown, unreadable or too large: " + file;
        return false;
    }
    pictureLabel->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    // Scales to the label's current size, so setMessageImage fixes that size first. The aspect
    // ratio is not kept: a wide picture is squeezed into 80 x 88.
    pictureLabel->setPixmap(QPixmap::fromImage(
        image.scaled(pictureLabel->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void WidgetMessageItemBase::showAvatar(QLabel *head, const QString &avatarFile)
{
    const QImage image = OrvelImageUtils::readImage(avatarFile);
    if (image.isNull())
        return;
    head->setPixmap(roundAvatar(image, head->width()));
}

void WidgetMessageItemBase::showDefaultAvatar(QLabel *head)
{
    // The label's width is the circle's diameter, so the label needs its fixed size before this
    // call.
    head->setPixmap(roundAvatar(QImage(QStringLiteral(":/image/class/defaultAvatar.png")), head->width()));
}
