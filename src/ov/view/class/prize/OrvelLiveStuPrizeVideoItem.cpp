/*
 * Builds a tile with a video area above a 40-pixel strip for name and likes, and switches that
 * area between picture and text. updateUserInfo() stores the user and goes back to the picture,
 * then showState() puts a text in its place if the user's state gives a reason. The stored user
 * also lets changeEvent() rebuild the text in a new language.
 */
#include "view/class/prize/OrvelLiveStuPrizeVideoItem.h"

#include "OvCpuVideoRender.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

OrvelLiveStuPrizeVideoItem::OrvelLiveStuPrizeVideoItem(QWidget *parent)
    : QWidget(parent)
{
    // Has to run first: the renderer becomes a child of m_videoWidget, which is created there.
    buildForm();
    m_render = new OvCpuVideoRender(m_videoWidget);
    m_render->setObjectName(QStringLiteral("videoRender"));
    m_render->resize(m_videoWidget->size());
}

OrvelLiveStuPrizeVideoItem::~OrvelLiveStuPrizeVideoItem() = default;

void OrvelLiveStuPrizeVideoItem::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvelLiveStuPrizeVideoItem"));
    resize(197, 260);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    m_videoWidget = new QWidget(this);
    m_videoWidget->setObjectName(QStringLiteral("videoWidget"));
    m_videoWidget->setAttribute(Qt::WA_StyledBackground, true);
    auto *videoWidgetLayout = new QVBoxLayout(m_videoWidget);
    videoWidgetLayout->setObjectName(QStringLiteral("videoWidgetLayout"));
    videoWidgetLayout->setSpacing(0);
    videoWidgetLayout->setContentsMargins(0, 0, 0, 0);
    m_labelVideo = new QLabel(m_videoWidget);
    m_labelVideo->setObjectName(QStringLiteral("labelVideo"));
    m_labelVideo->setTextFormat(Qt::PlainText); // names come from other members
    m_labelVideo->setAlignment(Qt::AlignCenter);
    m_labelVideo->setWordWrap(true);
    videoWidgetLayout->addWidget(m_labelVideo);
    verticalLayout_2->addWidget(m_videoWidget);

    auto *praiseWidget = new QWidget(this);
    praiseWidget->setObjectName(QStringLiteral("praiseWidget"));
    praiseWidget->setAttribute(Qt::WA_StyledBackground, true);
    praiseWidget->setFixedHeight(40);
    auto *horizontalLayout = new QHBoxLayout(praiseWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(5, 0, 5, 0);
    m_labelName = new QLabel(tr("student name"), praiseWidget);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    // Plain text keeps markup in a nickname from being rendered.
    m_labelName->setTextFormat(Qt::PlainText);
    m_labelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout->addWidget(m_labelName);
    // The stretch takes up the spare width, so the like icon and its number sit at the right end
    // of the strip.
    horizontalLayout->addStretch(1);
    auto *label = new QLabel(praiseWidget);
    label->setObjectName(QStringLiteral("label"));
    label->setPixmap(QPixmap(QStringLiteral(":/image/background/praise.png")));
    horizontalLayout->addWidget(label);
    m_labelLikeNum = new QLabel(QStringLiteral("x0"), praiseWidget);
    m_labelLikeNum->setObjectName(QStringLiteral("labelLikeNum"));
    horizontalLayout->addWidget(m_labelLikeNum);
    verticalLayout_2->addWidget(praiseWidget);

    setStyleSheet(QStringLiteral(
        "#videoWidget { background-color: rgb(47, 50, 68); }"
        "#labelVideo { background: transparent; color: white; font-size: 16px; }"
        "#praiseWidget { background-color: #cccccc; }"
        "#labelName { font-size: 18px; color: #666666; }"
        "#labelLikeNum { font-size: 16px; color: #666666; }"));
}

// The level is ignored, as this tile has no bar to show it.
void OrvelLiveStuPrizeVideoItem::setAudioLevel(int) {}

void OrvelLiveStuPrizeVideoItem::updateUserInfo(const OrvelUserInfo &user)
{
    m_user = user;
    m_labelName->setText(user.nickname);
    m_labelLikeNum->setText(QString::number(user.likeCount));
    // Back to the picture first. showState() only ever switches to a text, so without this an old
    // notice would stay after the camera was opened.
    m_render->show();
    m_labelVideo->hide();
    showState();
}

void OrvelLiveStuPrizeVideoItem::showState()
{
    QString text;
    // The first reason that fits wins: a student who left with the camera muted is shown as having
    // left, not as having the camera closed.
    if (!m_user.joined)
        text = tr("not coming yet...");
    else if (!m_user.inChannel)
        text = m_user.nickname + tr(" already left classroom.");
    else if (m_user.cameraMuted)
        text = tr("Camera is not open");
    else
        return;
    m_render->hide();
    m_labelVideo->setText(text);
    m_labelVideo->show();
}

OrvelUserInfo OrvelLiveStuPrizeVideoItem::userInfo() const
{
    return m_user;
}

// The renderer belongs to the tile's widget tree, so the pointer must not be used after the tile
// is gone.
IOvLiveVideoView *OrvelLiveStuPrizeVideoItem::renderView()
{
    return m_render;
}

OrvelLiveVideoSignals *OrvelLiveStuPrizeVideoItem::videoSignals()
{
    return &m_signals;
}

void OrvelLiveStuPrizeVideoItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The renderer is in no layout, so it has to be fitted to the video area by hand.
    m_render->resize(m_videoWidget->size());
}

void OrvelLiveStuPrizeVideoItem::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Without a user the name label still holds the placeholder, and that is what gets translated;
    // a real nickname is left alone. The state text is rebuilt only if it is in use, and
    // isVisibleTo() answers that even while the whole page is hidden.
    if (m_user.uid.isEmpty())
        m_labelName->setText(tr("student name"));
    else if (m_labelVideo->isVisibleTo(this))
        showState();
}
