/*
 * Stacks the teacher's and the student's tile and connects them to the video controller. attach
 * hands the column to the controller, which then fetches the tiles through getVideoItem;
 * setTeacherVideo binds the teacher directly and switches the first tile into or out of the swap.
 * The column owns the unscaled page picture in m_cutImage, and resizeEvent makes a scaled copy of
 * it for the tile.
 */
#include "view/class/normal/video/OrvelNormalLiveVideoWidget.h"

#include "controller/OrvelLiveVideoController.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/video/OrvelNormalLiveVideoItem.h"

#include <QDebug>
#include <QVBoxLayout>

OrvelNormalLiveVideoWidget::OrvelNormalLiveVideoWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelLiveVideoView(OrvelViewIds::LIVE_VIDEO)
{
    setObjectName(QStringLiteral("OrvelNormalLiveVideoWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(5);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_teacherItem = new OrvelNormalLiveVideoItem(this);
    m_teacherItem->setObjectName(QStringLiteral("teacherVideoItem"));
    m_studentItem = new OrvelNormalLiveVideoItem(this);
    m_studentItem->setObjectName(QStringLiteral("studentVideoItem"));
    m_layout->addWidget(m_teacherItem);
    m_layout->addWidget(m_studentItem);

    // The cut and its tip are forwarded from the teacher's tile only, the sticker request from
    // both.
    connect(m_teacherItem, &OrvelNormalLiveVideoItem::sigTeaVideoCut, this, &OrvelNormalLiveVideoWidget::sigTeaVideoCut);
    connect(m_teacherItem, &OrvelNormalLiveVideoItem::sigTeaVideoShowTip, this,
            &OrvelNormalLiveVideoWidget::sigTeaVideoShowTip);
    connect(m_teacherItem, &OrvelNormalLiveVideoItem::sigTeaStickerWidget, this,
            &OrvelNormalLiveVideoWidget::sigTeaStickerWidget);
    connect(m_studentItem, &OrvelNormalLiveVideoItem::sigTeaStickerWidget, this,
            &OrvelNormalLiveVideoWidget::sigTeaStickerWidget);
}

OrvelNormalLiveVideoWidget::~OrvelNormalLiveVideoWidget() = default;

OrvelLiveVideoController *OrvelNormalLiveVideoWidget::controller() const
{
    // Looked up on each use: without a registered video controller the column only shows tiles.
    return dynamic_cast<OrvelLiveVideoController *>(getController());
}

OrvelLiveVideoItem *OrvelNormalLiveVideoWidget::getVideoItem(bool second)
{
    return second ? m_studentItem : m_teacherItem;
}

void OrvelNormalLiveVideoWidget::attach()
{
    if (OrvelLiveVideoController *c = controller()) {
        // The view must be set before the refresh, because the controller needs its tiles to bind
        // members to.
        c->setupView(this);
        c->onInvalidated();
    }
}

void OrvelNormalLiveVideoWidget::detach()
{
    if (OrvelLiveVideoController *c = controller())
        c->releaseView();
}

void OrvelNormalLiveVideoWidget::setTeacherVideo(const OrvelUserInfo &teacher, QImage *image)
{
    // Takes ownership at once, so a picture that is not needed is freed on return. If the caller
    // passes the picture already kept, nothing is taken, since two owners would delete it twice.
    std::unique_ptr<QImage> arrived(image == m_cutImage.get() ? nullptr : image);
    if (OrvelLiveVideoController *c = controller())
        c->bindVideoItem(m_teacherItem, teacher);
    // Must run before the reset below, as image may point to the kept picture.
    m_teacherItem->setCutState(teacher, image);
    if (!teacher.videoCut)
        m_cutImage.reset(); // the cut has ended
    else if (arrived)
        m_cutImage = std::move(arrived);
}

QPoint OrvelNormalLiveVideoWidget::teacherVideoGlobalPos() const
{
    return m_teacherItem->mapToGlobal(QPoint(0, 0));
}

QPoint OrvelNormalLiveVideoWidget::studentVideoGlobalPos() const
{
    return m_studentItem->mapToGlobal(QPoint(0, 0));
}

QSize OrvelNormalLiveVideoWidget::teacherVideoSize() const
{
    return m_teacherItem->size();
}

void OrvelNormalLiveVideoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 10 is the two side margins of 5. A column 280 wide gives (280 - 10) / 270 = 1.0 and tiles
    // 180 high; 415 wide gives 1.5 and 270.
    const float fScale = (width() - 10) / 270.0f;
    const int tileHeight = static_cast<int>(fScale * 180);
    // Heights come before the picture, because setCutState centres it using the tile's size.
    m_teacherItem->setFixedHeight(tileHeight);
    m_studentItem->setFixedHeight(tileHeight);
    qDebug() << "fScale" << fScale;

    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // Applies only where the viewer's own record is cut and a picture is kept.
    if (self && self->videoCut && m_cutImage) {
        // Scaled from the kept picture each time, so repeated resizing does not add up losses.
        const QImage scaled = m_cutImage->scaled(static_cast<int>(m_cutImage->width() * fScale),
                                                 static_cast<int>(m_cutImage->height() * fScale),
                                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The scaled copy is local; that is enough, since the tile turns it into its own pixmap
        // during the call.
        m_teacherItem->setCutState(m_teacherItem->userInfo(), &scaled);
    }
}
