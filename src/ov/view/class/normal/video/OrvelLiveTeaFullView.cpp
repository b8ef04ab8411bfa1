/*
 * Fills the whole widget with a single video tile and lets the controller bind the teacher's video
 * to it or release it. The tile is sized by hand on creation and on resize, with no layout
 * involved.
 */
#include "view/class/normal/video/OrvelLiveTeaFullView.h"

#include "controller/OrvelLiveVideoController.h"
#include "view/class/full/OrvelLiveFullVideoItem.h"

OrvelLiveTeaFullView::OrvelLiveTeaFullView(QWidget *parent)
    : QWidget(parent)
    , OrvelLiveVideoView(OrvelViewIds::LIVE_VIDEO)
{
    setObjectName(QStringLiteral("OrvelLiveTeaFullView"));
    m_item = new OrvelLiveFullVideoItem(this);
    m_item->setGeometry(rect());
}

OrvelLiveTeaFullView::~OrvelLiveTeaFullView() = default;

OrvelLiveVideoController *OrvelLiveTeaFullView::controller() const
{
    // Null when the controller is absent or of another class; binding and unbinding then do
    // nothing.
    return dynamic_cast<OrvelLiveVideoController *>(getController());
}

OrvelLiveVideoItem *OrvelLiveTeaFullView::getVideoItem(bool)
{
    // The same tile is returned for either argument.
    return m_item;
}

void OrvelLiveTeaFullView::attach() {}
void OrvelLiveTeaFullView::detach() {}

void OrvelLiveTeaFullView::bindTeacherVideo(const OrvelUserInfo &teacher)
{
    if (OrvelLiveVideoController *c = controller())
        c->bindVideoItem(m_item, teacher);
}

void OrvelLiveTeaFullView::unbindTeacherVideo()
{
    // The tile's record stays empty (binding never fills it), so this detaches nothing and the
    // teacher's picture stays on the column's tile after a restore.
    if (OrvelLiveVideoController *c = controller())
        c->unbindVideoItem(m_item);
}

void OrvelLiveTeaFullView::showCameraClosed(bool closed)
{
    m_item->showCameraClosed(closed);
}

void OrvelLiveTeaFullView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Without this the tile would keep its size from construction.
    m_item->setGeometry(rect());
}
