/*
 * Freezes the primary screen into a pixmap, lets the user drag a rectangle over it and saves or
 * sends that part as a PNG. The picture has to be set, normally by grabScreen, before the dialog
 * is run. The mouse handlers move just two points, anchor and corner, and the selection, the
 * painting, the strip's place and the cut all follow from them. Picture and mouse share the
 * dialog's coordinates, so the picture is brought to logical size first.
 */
#include "view/class/normal/chat/OrvelLiveChatScreenShotWidget.h"

#include "utils/OrvelHelper.h"
#include "view/class/normal/chat/OrvelLiveCutWidget.h"
#include "view/common/OrvelMessagePresenter.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QtDebug>

namespace {
QString stampedTempFile(const char *suffix)
{
    // The time in milliseconds tells one cut from the next; the suffix keeps the screen file and
    // the cut file apart even within the same millisecond.
    return OrvelHelper::getTempPath() + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QLatin1String(suffix);
}
} // namespace

OrvelLiveChatScreenShotWidget::OrvelLiveChatScreenShotWidget(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OrvelLiveChatScreenShotWidget"));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowModal, true);
    // Takes the full screen area, not just the part free of task bars, so that dialog positions
    // match positions in the grab.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    strip = new OrvelLiveCutWidget(this);
    connect(strip, &OrvelLiveCutWidget::onSaveImage, this, &OrvelLiveChatScreenShotWidget::saveCutImage);
    connect(strip, &OrvelLiveCutWidget::onCancelShot, this, &QDialog::close);
    connect(strip, &OrvelLiveCutWidget::onSendImage, this, &OrvelLiveChatScreenShotWidget::sendCutImage);
}

bool OrvelLiveChatScreenShotWidget::grabScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap grab = screen ? screen->grabWindow(0) : QPixmap();
    if (grab.isNull()) {
        qWarning() << "screen cut: the window system gave no picture of the screen";
        return false;
    }
    // The grab comes in device pixels; its own ratio brings it to the dialog's logical size.
    const qreal f = grab.devicePixelRatio() > 0 ? grab.devicePixelRatio() : 1.0;
    // For example, a grab of 3840 by 2160 with a ratio of 2 becomes 1920 by 1080.
    QPixmap picture = grab.scaled(int(grab.width() / f), int(grab.height() / f), Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation);
    // With a ratio of 1 one picture pixel is one dialog unit, so selection() can serve unchanged
    // as the source rectangle in paintEvent and cutImage.
    picture.setDevicePixelRatio(1.0);
    useScreenPicture(picture);
    return true;
}

void OrvelLiveChatScreenShotWidget::setScreenPictureForTesting(const QPixmap &picture)
{
    useScreenPicture(picture);
}

void OrvelLiveChatScreenShotWidget::useScreenPicture(const QPixmap &picture)
{
    screenPixmap = picture;
    screenFilePath = stampedTempFile("-screen.png");
    screenPixmap.save(screenFilePath, "PNG"); // not read again: a failure changes nothing
    const QPixmap cursorPicture(QStringLiteral(":/image/class/cutCursor.png"));
    // The hot spot is the middle of the cursor picture.
    setCursor(QCursor(cursorPicture, cursorPicture.width() / 2, cursorPicture.height() / 2));
    // Until something is selected the strip waits in the bottom right corner, 5 px from both
    // edges.
    strip->move(width() - strip->width() - 5, height() - strip->height() - 5);
    update();
}

QRect OrvelLiveChatScreenShotWidget::selection() const
{
    // Pressing at (300, 200) and releasing at (100, 150) gives the corner (100, 150) and the size
    // 200 by 50. Working with a size instead of two corner points makes a plain click come out as
    // 0 by 0, which the other methods take as no selection.
    return QRect(QPoint(qMin(anchor.x(), corner.x()), qMin(anchor.y(), corner.y())),
                 QSize(qAbs(corner.x() - anchor.x()), qAbs(corner.y() - anchor.y())));
}

void OrvelLiveChatScreenShotWidget::mousePressEvent(QMouseEvent *event)
{
    strip->hide();
    anchor = event->pos();
    // Drops the previous selection at once, as both points now coincide.
    corner = anchor;
    update();
}

void OrvelLiveChatScreenShotWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A finished selection must not follow the mouse once the button is up.
    if (event->buttons() == Qt::NoButton)
        return;
    corner = event->pos();
    update();
}

void OrvelLiveChatScreenShotWidget::mouseReleaseEvent(QMouseEvent *event)
{
    strip->show();
    corner = event->pos();
    placeStrip();
    update();
}

void OrvelLiveChatScreenShotWidget::placeStrip()
{
    const QRect area = selection();
    // right() and bottom() are the last pixels inside, hence the + 1: a selection from 100 with
    // width 200 has right() 299, and the strip ends at 300. Without a selection the strip stays
    // where it was.
    if (area.width() != 0 && area.height() != 0)
        strip->move(area.right() + 1 - strip->width(), area.bottom() + 1 + 5);
}

void OrvelLiveChatScreenShotWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), screenPixmap);
    // Dims the whole picture; the selected part is then drawn again on top at full brightness.
    painter.fillRect(rect(), QColor(0, 0, 0, 76));
    const QRect area = selection();
    if (area.width() != 0 && area.height() != 0)
        painter.drawPixmap(area, screenPixmap, area);
}

QImage OrvelLiveChatScreenShotWidget::cutImage() const
{
    QRect area = selection();
    if (area.width() == 0 || area.height() == 0)
        area = rect();
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QRect(QPoint(0, 0), area.size()), screenPixmap, area);
    return image;
}

void OrvelLiveChatScreenShotWidget::saveCutImage()
{
    // The file dialog runs its own event loop, in which this dialog may be deleted; no member is
    // used until the guard has been checked.
    QPointer<OrvelLiveChatScreenShotWidget> self(this);
    const QString name = OrvelMessagePresenter::getSaveFileName(this, tr("Open File"), QString(),
                                                                QStringLiteral("(*.png)"));
    if (!self)
        return;
    // An empty name means the user cancelled: nothing is written, but the cut still ends.
    if (!name.isEmpty() && !cutImage().save(name, "PNG"))
        qWarning() << "screen cut: could not write" << name;
    close();
}

void OrvelLiveChatScreenShotWidget::sendCutImage()
{
    const QString file = stampedTempFile("-cut.png");
    // The signal goes out only once the file exists. If writing fails, the dialog stays open with
    // the selection intact.
    if (!cutImage().save(file, "PNG")) {
        qWarning() << "screen cut: could not write" << file;
        return;
    }
    emit sendChatImage(file);
    close();
}
