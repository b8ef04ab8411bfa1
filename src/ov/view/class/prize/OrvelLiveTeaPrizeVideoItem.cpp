/*
 * Shows a picture that fills the tile, with a cover in front of it for notices. Hiding or showing
 * m_rootView is the whole switch between the two: updateUserInfo() uncovers the picture, and
 * showState() covers it again if the user's state gives a reason. The stored user lets
 * changeEvent() rebuild a notice in a new language.
 */
#include "view/class/prize/OrvelLiveTeaPrizeVideoItem.h"

#include "OvCpuVideoRender.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

OrvelLiveTeaPrizeVideoItem::OrvelLiveTeaPrizeVideoItem(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    m_render = new OvCpuVideoRender(this);
    m_render->setObjectName(QStringLiteral("videoRender"));
    m_render->resize(size());
    // Created after the cover, the renderer would otherwise lie on top of it and hide the notices.
    m_render->stackUnder(m_rootView);
}

OrvelLiveTeaPrizeVideoItem::~OrvelLiveTeaPrizeVideoItem() = default;

void OrvelLiveTeaPrizeVideoItem::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvelLiveTeaPrizeVideoItem"));
    resize(400, 300);
    auto *horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("teaPrizeRootView"));
    m_rootView->setAttribute(Qt::WA_StyledBackground, true);
    auto *verticalLayout = new QVBoxLayout(m_rootView);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(m_rootView);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText); // a leave notice or a name from another member
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // Ignored takes the text's width out of the layout, so a long name wraps and cannot widen the
    // tile.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    verticalLayout->addWidget(m_label);
    horizontalLayout->addWidget(m_rootView);
    setStyleSheet(QStringLiteral(
        "#teaPrizeRootView { background-color: rgb(70, 68, 68); border: 1px solid #cccccc; }"
        "#label { background: transparent; color: white; font-size: 16px; }"));
}

// The level is ignored, as this tile has no bar to show it.
void OrvelLiveTeaPrizeVideoItem::setAudioLevel(int) {}

void OrvelLiveTeaPrizeVideoItem::updateUserInfo(const OrvelUserInfo &user)
{
    m_user = user;
    // Uncovered first, because showState() never hides the cover and an outdated notice would
    // stay.
    m_rootView->hide();
    showState();
}

void OrvelLiveTeaPrizeVideoItem::showState()
{
    // Tested before the other states, so a message keeps their texts from covering the picture.
    if (m_user.hasMessage) {
        // The message waits in the label; the picture stays in view.
        m_label->setText(m_user.message);
        return;
    }
    QString text;
    // The first reason that fits wins: a teacher who left with the camera muted is shown as having
    // left.
    if (!m_user.joined)
        text = tr("not coming yet...");
    else if (!m_user.inChannel)
        text = m_user.nickname + tr(" already left classroom.");
    else if (m_user.cameraMuted)
        text = tr("Camera is not open");
    else
        return;
    m_label->setText(text);
    m_rootView->show();
}

OrvelUserInfo OrvelLiveTeaPrizeVideoItem::userInfo() const
{
    return m_user;
}

IOvLiveVideoView *OrvelLiveTeaPrizeVideoItem::renderView()
{
    return m_render;
}

OrvelLiveVideoSignals *OrvelLiveTeaPrizeVideoItem::videoSignals()
{
    return &m_signals;
}

void OrvelLiveTeaPrizeVideoItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout sizes only the cover, so the renderer has to follow the tile by hand.
    m_render->resize(event->size());
    qDebug() << "award teacher tile resized to" << event->size();
}

void OrvelLiveTeaPrizeVideoItem::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only a notice in use is rebuilt. isHidden() looks at the cover's own flag, so this also
    // works while the page is hidden; with an empty uid there is no user to build a text from.
    if (event->type() == QEvent::LanguageChange && !m_user.uid.isEmpty() && !m_rootView->isHidden())
        showState();
}
