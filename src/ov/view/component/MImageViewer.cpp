#include "view/component/MImageViewer.h"

#include "view/component/MImageZoom.h"
#include "view/component/MScrollArea.h"

#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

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
    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("imageLabel"));
    m_scrollArea->setWidget(m_label);
    layout->addWidget(m_scrollArea, 0, 0);
}

MImageViewer::~MImageViewer() = default;

QSize MImageViewer::loadImage(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return QSize(0, 0);
    m_zoom->setPixmap(QPixmap::fromImage(image));
    showScaled();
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
    m_label->setPixmap(m_zoom->scaledPixmap());
    m_label->resize(m_zoom->scaledSize());
}
