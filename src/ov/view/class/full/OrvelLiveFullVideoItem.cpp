/*
 * Lays a video renderer over a centred label, so that hiding the renderer uncovers the state text.
 * updateUserInfo stores the member and derives the state from it, while showCameraClosed sets the
 * camera state directly.
 */
#include "view/class/full/OrvelLiveFullVideoItem.h"

#include "OvCpuVideoRender.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

OrvelLiveFullVideoItem::OrvelLiveFullVideoItem(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvelLiveFullVideoItem"));
    resize(400, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("fullVideoRootView"));
    m_rootView->setAttribute(Qt::WA_StyledBackground, true);
    layout->addWidget(m_rootView);
    auto *rootLayout = new QVBoxLayout(m_rootView);
    m_label = new QLabel(m_rootView);
    m_label->setObjectName(QStringLiteral("label"));
    // Notices and names come from other members: plain text, wrapped inside the tile.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // The ignored width hint keeps a long text from widening the tile; it wraps instead.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rootLayout->addWidget(m_label);
    setStyleSheet(QStringLiteral("#fullVideoRootView { background-color: rgb(70, 68, 68); border: 1px solid #cccccc; }"
                                 "#label { color: white; font-size: 16px; background: transparent; }"));

    // Created after m_rootView, so it is stacked above the label. It is in no layout, which is why
    // resizeEvent has to fit it to the tile.
    m_render = new OvCpuVideoRender(this);
    m_render->setObjectName(QStringLiteral("videoRender"));
    m_render->setGeometry(rect());
}

OrvelLiveFullVideoItem::~OrvelLiveFullVideoItem() = default;

void OrvelLiveFullVideoItem::setAudioLevel(int) {}

void OrvelLiveFullVideoItem::updateUserInfo(const OrvelUserInfo &info)
{
    m_info = info;
    // Shown first because showState only ever hides the renderer; otherwise a picture hidden by an
    // earlier state would not come back.
    m_render->show();
    showState();
}

// The first match wins: a member who has joined, is out of the channel and has a muted camera gets
// the text about leaving, not the one about the camera.
void OrvelLiveFullVideoItem::showState()
{
    if (m_info.hasMessage) {
        m_label->setText(m_info.message);
    } else if (!m_info.joined) {
        m_render->hide();
        m_label->setText(tr("not coming yet..."));
    } else if (!m_info.inChannel) {
        m_render->hide();
        m_label->setText(m_info.nickname + tr(" already left classroom."));
    } else if (m_info.cameraMuted) {
        m_render->hide();
        m_label->setText(tr("Camera is not open"));
    }
}

OrvelUserInfo OrvelLiveFullVideoItem::userInfo() const
{
    return m_info;
}

IOvLiveVideoView *OrvelLiveFullVideoItem::renderView()
{
    return m_render;
}

OrvelLiveVideoSignals *OrvelLiveFullVideoItem::videoSignals()
{
    return &m_signals;
}

void OrvelLiveFullVideoItem::showCameraClosed(bool closed)
{
    m_cameraClosedShown = closed;
    if (closed) {
        m_render->hide();
        m_label->setText(QLatin1Char(' ') + tr("Camera is not open") + QLatin1Char(' '));
    } else {
        m_render->show();
        m_label->clear();
    }
}

void OrvelLiveFullVideoItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_render->setGeometry(rect());
}

void OrvelLiveFullVideoItem::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Translated texts are stored in the label as plain strings, so they are set again in the new
    // language. An empty uid means that no member was given yet and there is no state to repeat.
    if (event->type() == QEvent::LanguageChange) {
        if (m_cameraClosedShown)
            showCameraClosed(true);
        else if (!m_info.uid.isEmpty())
            showState();
    }
}
