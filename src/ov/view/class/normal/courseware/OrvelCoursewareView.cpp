#include "view/class/normal/courseware/OrvelCoursewareView.h"

#include "view/class/normal/courseware/OrvelPaintBoard.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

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
    emit onCoursewarePageChange(page);
}

void OrvelCoursewareView::zoomIn()
{
    if (m_pageImage.isNull())
        return;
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
    m_availableSize = size;
    renderCurrent();
    fitView();
    update();
}

void OrvelCoursewareView::setProgress(float progress)
{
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
    m_board->setPenMode(mode);
    if (mode == OrvelPaintBoard::PEN_MASK) {
        if (m_zoomIndex != kDefaultZoomIndex && !m_pageImage.isNull())
            resetZoom();
        m_maskShape.x = width() / 2 - 50;
        m_maskShape.y = height() / 2 - 50;
        m_maskShape.width = 100;
        m_maskShape.height = 100;
        m_maskShape.isDragging = false;
        m_maskShape.isEndPoint = true;
        m_board->setCircularShape(m_maskShape);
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
    m_maskShape.width = size;
    m_maskShape.height = size;
    m_maskShape.isEndPoint = true;
    m_board->setCircularShape(m_maskShape);
    update();
}

void OrvelCoursewareView::showMask(float x, float y, float width, float height)
{
    if (m_pageImage.isNull())
        return;
    const auto scaled = [](float fraction, int length) {
        return std::isfinite(fraction) ? int(qBound(0.0f, fraction, 1.0f) * length) : 0;
    };
    m_maskShape.x = scaled(x, m_pageImage.width());
    m_maskShape.y = scaled(y, m_pageImage.height());
    m_maskShape.width = scaled(width, m_pageImage.width());
    m_maskShape.height = scaled(height, m_pageImage.height());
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
    const double r = qMin(double(target.width()) / m_pageImage.width(), double(target.height()) / m_pageImage.height());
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
    const double r = qMin(double(width()) / m_pageImage.width(), double(height()) / m_pageImage.height());
    const QSizeF shown(m_pageImage.width() * r, m_pageImage.height() * r);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.drawImage(target, m_pageImage);
}

void OrvelCoursewareView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_board->resize(size());
}
