/*
 * Shows a picture in a scroll area at the size its zoom state asks for. Loading and the zoom
 * methods change MImageZoom first and then call showScaled(), which gives the label the scaled
 * size. The label paints the unscaled source into its own rectangle, so its size alone sets the
 * visible scale.
 */
#include "view/component/MImageViewer.h"

#include "http/OrvelImageUtils.h"
#include "view/component/MImageZoom.h"
#include "view/component/MScrollArea.h"

#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
// Draws the picture scaled to its own size, so no scaled copy of it is ever made.
class ScaledPicture : public QLabel
{
public:
    // Borrowed, not owned; null or an empty pixmap paints nothing.
    const QPixmap *picture = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!picture || picture->isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A 1000 x 800 picture in a 500 x 400 label is drawn at half size.
        painter.drawPixmap(rect(), *picture);
    }
};
} // namespace

MImageViewer::MImageViewer(QWidget *parent)
    : QWidget(parent)
    , m_zoom(std::make_unique<MImageZoom>())
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new MScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("imageScrollArea"));
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setStyleSheet(QStringLiteral("background-color: rgba(46, 49, 68, 0); border: 0px;"));
    auto *picture = new ScaledPicture;
    // Set once and not renewed on a load, so source() must keep referring to the same pixmap
    // object.
    picture->picture = &m_zoom->source();
    m_label = picture;
    m_label->setObjectName(QStringLiteral("imageLabel"));
    m_scrollArea->setWidget(m_label);
    layout->addWidget(m_scrollArea, 0, 0);
}

MImageViewer::~MImageViewer() = default;

QSize MImageViewer::loadImage(const QString &path)
{
    // Through the picture budget: the size is read first and a picture beyond it is refused.
    const QImage image = OrvelImageUtils::readImage(path);
    // Leaves before the zoom state is touched. QSize(0, 0) counts as valid in Qt, so callers
    // should test isEmpty(), not isValid().
    if (image.isNull())
        return QSize(0, 0);
    m_zoom->setPixmap(QPixmap::fromImage(image));
    showScaled();
    // The picture's own size, whatever the zoom.
    return image.size();
}

void MImageViewer::zoomIn()
{
    m_zoom->zoomIn();
    showScaled();
}

void MImageViewer::zoomOut()
{
    m_zoom->zoomOut();
    showScaled();
}

void MImageViewer::zoomReset()
{
    m_zoom->reset();
    showScaled();
}

float MImageViewer::zoomStep() const
{
    return m_zoom->currentStep();
}

QSize MImageViewer::shownSize() const
{
    return m_label->size();
}

void MImageViewer::showScaled()
{
    m_label->resize(m_zoom->scaledSize());
    // resize() does nothing when the size is unchanged, so a new picture of equal size needs this
    // to be painted.
    m_label->update();
}
