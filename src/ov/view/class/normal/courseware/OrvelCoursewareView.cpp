/*
 * Draws one PDF page fitted to the offered space times a zoom step, under a drawing board that can
 * also show a round mask window. Changes of page, zoom or space run renderCurrent and then
 * fitView, which fixes the widget's size to the picture; resizeEvent makes the board follow. The
 * mask is held twice: m_maskShape in view pixels for drawing, m_maskData as fractions of the view
 * so that it survives a resize. Local mask changes go out through emitOwnMask, while
 * applyMaskMessage takes in received ones and mutes it.
 */
#include "view/class/normal/courseware/OrvelCoursewareView.h"

#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QBitmap>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

OrvelCoursewareView::OrvelCoursewareView(QWidget *parent)
    : QWidget(parent)
    , m_board(new OrvelPaintBoard(this))
{
    m_board->resize(size());
    connect(m_board, &OrvelPaintBoard::onPaintShape, this, [this](OrvelPaintShape shape) {
        shape.page = m_curPage;
        emit onPaintShape(shape);
    });
    connect(m_board, &OrvelPaintBoard::sigPaintMask, this, [this](OrvelCircularShape shape) {
        m_maskShape = shape;
        update();
        // While the drag lasts the window is only repainted; the class is told once, at its end.
        if (shape.isEndPoint && !shape.isDragging)
            emitOwnMask(true);
    });
}

OrvelCoursewareView::~OrvelCoursewareView()
{
    m_document.close();
}

void OrvelCoursewareView::openDocument(const QString &path)
{
    m_path = path;
    m_document.close();
    // Nothing of the previous file stays: a later file opens afresh.
    m_loaded = false;
    m_pageCount = 0;
    m_curPage = 0;
    m_pageImage = QImage();
    // Set before the file is opened: one that fails to open leaves a blank view with isLoaded()
    // false, not the progress text. The zoom step carries over from the previous file.
    m_state = path.isEmpty() ? STATE_NO_MATERIAL : STATE_PAGE;
    update();
    if (path.isEmpty() || !m_document.open(path))
        return;
    m_pageCount = m_document.pageCount();
    m_pageImage = QImage();
    m_curPage = 0;
    renderCurrent();
    fitView();
    update();
    m_loaded = true;
}

void OrvelCoursewareView::gotoPage(int page)
{
    if (page < 0 || page >= m_document.pageCount())
        return;
    m_pageImage = QImage();
    m_curPage = page;
    renderCurrent();
    fitView();
    update();
    // Sent after rendering, so a listener already finds the new page number and picture. Asking
    // for the current page again also renders and signals.
    emit onCoursewarePageChange(page);
}

void OrvelCoursewareView::zoomIn()
{
    if (m_pageImage.isNull())
        return;
    // At the last step the index stays and the page is drawn again at the same size. From the
    // default 1.0 one call leads to 1.25, so an offered space of 800 by 600 gives a target of 1000
    // by 750.
    if (m_zoomIndex < m_zoomSteps.size() - 1)
        ++m_zoomIndex;
    renderCurrent();
    fitView();
    update();
}

void OrvelCoursewareView::zoomOut()
{
    if (m_pageImage.isNull())
        return;
    if (m_zoomIndex > 0)
        --m_zoomIndex;
    renderCurrent();
    fitView();
    update();
}

void OrvelCoursewareView::resetZoom()
{
    if (m_pageImage.isNull())
        return;
    m_zoomIndex = kDefaultZoomIndex;
    renderCurrent();
    fitView();
    update();
}

void OrvelCoursewareView::setViewSize(const QSize &size)
{
    // Kept even when no document is open; openDocument renders its first page into this space.
    m_availableSize = size;
    renderCurrent();
    fitView();
    update();
}

void OrvelCoursewareView::setProgress(float progress)
{
    // NaN and infinity become 0, since paintEvent converts the value to int and that conversion is
    // undefined for them.
    m_progress = std::isfinite(progress) ? qBound(0.0f, progress, 1.0f) : 0.0f;
    update();
}

QImage OrvelCoursewareView::renderPage(int width, int height)
{
    return m_document.renderPage(m_curPage, width, height);
}

void OrvelCoursewareView::setPageShapes(const QVector<OrvelPaintShape> &shapes)
{
    m_board->setShapes(shapes);
}

void OrvelCoursewareView::addShape(const OrvelPaintShape &shape)
{
    m_board->addShape(shape);
}

int OrvelCoursewareView::getPenMode() const
{
    return m_board->getPenMode();
}

void OrvelCoursewareView::setPenMode(int mode)
{
    // Must be read before the board changes mode, or leaving the mask could not be noticed and its
    // end would not be announced.
    const bool wasMask = m_board->getPenMode() == OrvelPaintBoard::PEN_MASK;
    m_board->setPenMode(mode);
    if (mode == OrvelPaintBoard::PEN_MASK) {
        // Returning to zoom 1.0 changes the widget's size, so it has to come before the window is
        // centred from width() and height().
        if (m_zoomIndex != kDefaultZoomIndex && !m_pageImage.isNull())
            resetZoom();
        // A new mask is 100 by 100 in the middle: x 350, y 250 in a view of 800 by 600. Choosing
        // the mask mode again puts it back there.
        m_maskShape.x = width() / 2 - 50;
        m_maskShape.y = height() / 2 - 50;
        m_maskShape.width = 100;
        m_maskShape.height = 100;
        m_maskShape.isDragging = false;
        m_maskShape.isEndPoint = true;
        m_board->setCircularShape(m_maskShape);
        // A resize that is still pending restores the window from this record, so it must hold the
        // new place before the timer fires.
        m_maskData = fractionsOf(m_maskShape);
        emitOwnMask(true);
    } else if (wasMask) {
        emitOwnMask(false);
    }
    update();
}

void OrvelCoursewareView::setPenColor(const QColor &color)
{
    m_board->setPenColor(color);
}

void OrvelCoursewareView::setFontSize(int size)
{
    m_board->setFontSize(size);
}

void OrvelCoursewareView::setPenWidth(int width)
{
    m_board->setPenWidth(width);
}

void OrvelCoursewareView::setMaskSize(int size)
{
    // The top left corner stays, so the window grows to the right and down. Entering mask mode
    // sets 100 again, so a size lasts only when set after that.
    m_maskShape.width = size;
    m_maskShape.height = size;
    m_maskShape.isEndPoint = true;
    m_board->setCircularShape(m_maskShape);
    update();
    if (m_board->getPenMode() == OrvelPaintBoard::PEN_MASK) {
        m_maskData = fractionsOf(m_maskShape);
        emitOwnMask(true);
    }
}

void OrvelCoursewareView::showMask(float x, float y, float width, float height)
{
    if (m_pageImage.isNull())
        return;
    // Turns a fraction into pixels within the view: in a width of 800, 0.25 gives 200, 1.4 gives
    // 800 and NaN gives 0. Each value is bounded alone, so position plus size may still pass the
    // edge.
    const auto scaled = [](float fraction, int length) {
        return std::isfinite(fraction) ? int(qBound(0.0f, fraction, 1.0f) * length) : 0;
    };
    // Fractions of the page as the view shows it: the page picture may hold more pixels than the
    // view (a scaled screen), and the board works in the view's pixels.
    m_maskShape.x = scaled(x, this->width());
    m_maskShape.y = scaled(y, this->height());
    m_maskShape.width = scaled(width, this->width());
    m_maskShape.height = scaled(height, this->height());
    m_maskShape.isDragging = false;
    m_board->setCircularShape(m_maskShape);
    m_maskData = fractionsOf(m_maskShape);
    update();
}

void OrvelCoursewareView::applyMaskMessage(const OrvelMaskData &mask)
{
    // setPenMode announces mask changes by itself; without this flag a teacher's or
    // administrator's program would send a received mask back out.
    m_applyingMessage = true;
    if (mask.isOn) {
        // The mode comes first because it places the default window, which showMask then replaces
        // with the received one.
        setPenMode(OrvelPaintBoard::PEN_MASK);
        showMask(mask.x, mask.y, mask.width, mask.height);
    } else if (m_board->getPenMode() == OrvelPaintBoard::PEN_MASK) {
        setPenMode(OrvelPaintBoard::PEN_NONE);
    }
    m_applyingMessage = false;
}

OrvelMaskData OrvelCoursewareView::fractionsOf(const OrvelCircularShape &shape) const
{
    OrvelMaskData data;
    data.isOn = m_maskData.isOn; // the pending-resize mark stays as it is
    // A window 100 wide in a view 800 wide is stored as 0.125. In a view without area the division
    // is skipped and the fields keep their initial values.
    if (width() > 0 && height() > 0) {
        data.x = float(shape.x) / width();
        data.y = float(shape.y) / height();
        data.width = float(shape.width) / width();
        data.height = float(shape.height) / height();
    }
    data.isEndPoint = shape.isEndPoint;
    return data;
}

void OrvelCoursewareView::emitOwnMask(bool on)
{
    if (m_applyingMessage)
        return;
    // Students follow the mask; only a teacher or an administrator moves it for the class.
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    if (!self || (self->role != OrvelRole::TEACHER && self->role != OrvelRole::ADMIN))
        return;
    OrvelMaskData data = fractionsOf(m_maskShape);
    // In the data sent out isOn tells whether the mask is shown; in m_maskData it marks a pending
    // resize. fractionsOf copies the latter, so it is overwritten here.
    data.isOn = on;
    data.isEndPoint = true;
    emit sigPaintMask(data, m_curPage);
}

void OrvelCoursewareView::replaceMaskAfterResize()
{
    // Cleared before the early return too, or paintEvent would stop recording the window's place.
    m_maskData.isOn = false;
    if (m_pageImage.isNull() || m_board->getPenMode() != OrvelPaintBoard::PEN_MASK)
        return;
    // A window at x 350 and 100 wide in a view of 800 has the fractions 0.4375 and 0.125; at a
    // width of 1000 it lands at 437 and is 125 wide.
    m_maskShape.x = int(m_maskData.x * width());
    m_maskShape.y = int(m_maskData.y * height());
    m_maskShape.width = int(m_maskData.width * width());
    m_maskShape.height = int(m_maskData.height * height());
    m_board->setCircularShape(m_maskShape);
    update();
}

float OrvelCoursewareView::zoomStep() const
{
    return m_zoomSteps.at(m_zoomIndex);
}

QSize OrvelCoursewareView::targetSize() const
{
    const float step = zoomStep();
    return QSize(int(std::lround(m_availableSize.width() * step)), int(std::lround(m_availableSize.height() * step)));
}

void OrvelCoursewareView::renderCurrent()
{
    const QSize target = targetSize();
    m_pageImage = m_document.renderPage(m_curPage, target.width(), target.height());
}

void OrvelCoursewareView::fitView()
{
    if (m_pageImage.isNull())
        return;
    const QSize target = targetSize();
    // The smaller ratio keeps the whole page inside the target: a picture of 1500 by 2000 in 1000
    // by 750 gives 0.375 and a view of 562 by 750.
    const double r = qMin(double(target.width()) / m_pageImage.width(), double(target.height()) / m_pageImage.height());
    // Triggers resizeEvent when the size changes. The lower bound of 1 keeps a very narrow page
    // from giving a view without area.
    setFixedSize(qMax(1, int(m_pageImage.width() * r)), qMax(1, int(m_pageImage.height() * r)));
}

void OrvelCoursewareView::drawCentredText(QPainter &painter, const QString &text)
{
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    const QRect box = QFontMetrics(font).boundingRect(text);
    painter.drawText(QPoint(width() / 2 - box.width() / 2, height() / 2 - box.height() / 2), text);
}

void OrvelCoursewareView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_state == STATE_DOWNLOADING) {
        painter.fillRect(rect(), QColor(90, 90, 90));
        painter.setPen(Qt::white);
        drawCentredText(painter, QStringLiteral("Download...[%1%]").arg(int(m_progress * 100)));
        return;
    }
    if (m_state == STATE_NO_MATERIAL) {
        painter.fillRect(rect(), Qt::white);
        drawCentredText(painter, tr("No teaching materials"));
        return;
    }
    if (m_pageImage.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // fitView cuts the size to whole pixels, so the page is fitted once more and centred in what
    // the view really has.
    const double r = qMin(double(width()) / m_pageImage.width(), double(height()) / m_pageImage.height());
    const QSizeF shown(m_pageImage.width() * r, m_pageImage.height() * r);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.drawImage(target, m_pageImage);
    if (m_board->getPenMode() != OrvelPaintBoard::PEN_MASK)
        return;
    // The spotlight's picture: the page under the window, cut round. The window is in the view's
    // pixels; the page picture's pixels differ by its real scale.
    const QRect window(m_maskShape.x, m_maskShape.y, m_maskShape.width, m_maskShape.height);
    // With a picture 1600 wide shown 800 wide the scale is 2, and a window at x 350, 100 wide, is
    // cut from x 700, 200 wide.
    const double sx = double(m_pageImage.width()) / target.width();
    const double sy = double(m_pageImage.height()) / target.height();
    const QRect source(int((window.x() - target.x()) * sx), int((window.y() - target.y()) * sy), int(window.width() * sx),
                       int(window.height() * sy));
    if (source.width() > 0 && source.height() > 0) {
        QImage cut(source.size(), QImage::Format_ARGB32);
        // Where the window hangs over the page's edge nothing is copied, and those pixels stay
        // transparent.
        cut.fill(Qt::transparent);
        {
            QPainter p(&cut);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawImage(QPoint(0, 0), m_pageImage, source);
        }
        // Pixels set to color1 are kept by setMask and the cleared ones are cut away. A radius of
        // half the width makes a square window a circle. The inner block ends the painter before
        // the bitmap is used.
        QBitmap round(source.size());
        round.clear();
        {
            QPainter p(&round);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::color1);
            p.drawRoundedRect(QRect(QPoint(0, 0), source.size()), source.width() / 2.0, source.width() / 2.0);
        }
        QPixmap picture = QPixmap::fromImage(cut);
        picture.setMask(round);
        m_board->setMaskWindow(picture);
    }
    // Skipped while a resize is pending: the window still has its old pixels, and 100 of a former
    // 800 would be recorded as 0.1 of the new 1000 instead of 0.125. Otherwise this is how a
    // dragged window's place gets recorded.
    if (!m_maskData.isOn)
        m_maskData = fractionsOf(m_maskShape);
}

void OrvelCoursewareView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_board->resize(size());
    if (m_board->getPenMode() == OrvelPaintBoard::PEN_MASK) {
        // Placed again from the recorded fractions once the new size has settled.
        m_maskData.isOn = true;
        // With this as context the call is dropped if the view is destroyed first.
        QTimer::singleShot(kMaskReplaceDelayMs, this, [this] { replaceMaskAfterResize(); });
    }
}
