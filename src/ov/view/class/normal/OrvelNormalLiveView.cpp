#include "view/class/normal/OrvelNormalLiveView.h"

#include "model/OrvelUserInfo.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

OrvelNormalLiveView::OrvelNormalLiveView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelNormalLiveView"));
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(tr("Class room"), this);
    m_label->setObjectName(QStringLiteral("lblNormalPlaceholder"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
    setStyleSheet(QStringLiteral("#OrvelNormalLiveView { background-color: #f4f6fa; }"
                                 "#lblNormalPlaceholder { color: #8a8f99; font-size: 18px; }"));
    setAttribute(Qt::WA_StyledBackground, true);
}

OrvelNormalLiveView::~OrvelNormalLiveView() = default;

void OrvelNormalLiveView::enterMode() { m_active = true; }
void OrvelNormalLiveView::leaveMode() { m_active = false; }

void OrvelNormalLiveView::cancelMaskMode() { ++m_maskCancels; }

QImage *OrvelNormalLiveView::currentPageImage()
{
    return nullptr; // no courseware page is shown yet
}

void OrvelNormalLiveView::setVideoCut(bool, const OrvelUserInfo &, QImage *pageImage)
{
    delete pageImage; // the video column that would keep it does not exist yet
}

void OrvelNormalLiveView::setDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
void OrvelNormalLiveView::setBeautyButtonVisible(bool visible) { m_beautyVisible = visible; }
void OrvelNormalLiveView::setSwitchClassVisible(bool visible) { m_switchClassVisible = visible; }
void OrvelNormalLiveView::setVolumeLevel(int level) { m_volumeLevel = level; }
void OrvelNormalLiveView::fallbackToPdf(bool showPdf) { m_pdfOnly = showPdf; }
void OrvelNormalLiveView::showTeacherCameraClosed(bool) {}

void OrvelNormalLiveView::setModeIndex(int mode)
{
    if (mode == m_modeIndex)
        return;
    m_modeIndex = mode;
    emit onClassModeChange(mode);
}
