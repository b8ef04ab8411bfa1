/*
 * Shows an award by flying a picture onto the student's tile, and ties the page to its controller
 * as the mode is entered and left. showPrize() turns the id into a resource path, measures the
 * tile, builds a label and animates its geometry; onPrizeAnimationFinished() cleans up.
 * m_animation doubles as the busy flag: while it is set another award is refused, so whatever ends
 * a flight has to clear it. Subclasses supply the tile through studentTile().
 */
#include "view/class/prize/OrvelLivePrizeView.h"

#include "controller/OrvelLiveVideoController.h"

#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>

namespace {
int g_flightMs = 0;

// Zero or a negative value means the default time.
int flightTime() { return g_flightMs > 0 ? g_flightMs : OrvelLivePrizeView::kFlightMs; }

bool isDecimalId(const QString &id)
{
    // Nine digits at most keep the later toInt() in range: 999999999 still fits a 32-bit int.
    if (id.isEmpty() || id.size() > 9)
        return false;
    // Only ASCII digits pass, which also keeps slashes and dots out of the resource path built
    // from the id.
    for (const QChar c : id) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

void OrvelLivePrizeView::setFlightTimeForTesting(int ms) { g_flightMs = ms; }

OrvelLivePrizeView::OrvelLivePrizeView(QWidget *parent)
    : QWidget(parent)
    , OrvelLiveVideoView(OrvelViewIds::LIVE_VIDEO)
{
}

OrvelLivePrizeView::~OrvelLivePrizeView() = default;

OrvelLiveVideoController *OrvelLivePrizeView::controller() const
{
    // Null when no controller of this type is set; attach() and detach() then do nothing.
    return dynamic_cast<OrvelLiveVideoController *>(getController());
}

void OrvelLivePrizeView::attach()
{
    if (OrvelLiveVideoController *c = controller()) {
        c->setupView(this);
        c->onInvalidated();
    }
}

void OrvelLivePrizeView::detach()
{
    if (OrvelLiveVideoController *c = controller())
        c->releaseView();
}

void OrvelLivePrizeView::enterMode()
{
    // Set before attach(), so isActive() is already true while the controller is being called.
    m_active = true;
    attach();
}

void OrvelLivePrizeView::leaveMode()
{
    m_active = false;
    detach();
}

QString OrvelLivePrizeView::flyingPicture(const QString &prizeId)
{
    static const char *const builtIn[] = {"crown_big", "medal_big", "flower_big", "doll_big", "car_big", "ball_big"};
    if (!isDecimalId(prizeId))
        return QString();
    const int id = prizeId.toInt();
    // The string comparison keeps "01" from counting as prize 1; it is looked up as
    // award/01_big.png instead.
    if (id >= 1 && id <= 6 && prizeId == QString::number(id))
        return QStringLiteral(":/image/class/%1.png").arg(QLatin1String(builtIn[id - 1]));
    const QString path = QStringLiteral(":/image/class/award/%1_big.png").arg(prizeId);
    return QFile::exists(path) ? path : QString();
}

QRect OrvelLivePrizeView::studentTileRect() const
{
    QWidget *tile = studentTile();
    if (!tile)
        return QRect();
    // The tile may sit inside the stage's own widgets: measure it in this view.
    return QRect(tile->mapTo(const_cast<OrvelLivePrizeView *>(this), QPoint(0, 0)), tile->size());
}

void OrvelLivePrizeView::showPrize(const QString &prizeId)
{
    if (m_animation)
        return; // the previous award still flies
    const QString picturePath = flyingPicture(prizeId);
    if (picturePath.isEmpty()) {
        qWarning() << "award" << prizeId.left(16) << "has no picture, not shown";
        return;
    }
    m_prizeId = prizeId;
    if (m_prize)
        m_prize->deleteLater();
    if (m_rope)
        m_rope->deleteLater();
    // deleteLater() leaves the old labels alive until the event loop runs, so the pointers are
    // cleared now instead of waiting for QPointer to do it.
    m_prize = nullptr;
    m_rope = nullptr;

    QPixmap picture(picturePath);
    // Built-in prizes fly at their own size; more gifts at one size whatever their file's.
    if (picturePath.startsWith(QLatin1String(":/image/class/award/")))
        picture = picture.scaled(160, 160, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    // Measured once, at the start: a tile that moves during the flight is not followed.
    const QRect tile = studentTileRect();
    const int tx = tile.x(), ty = tile.y(), tw = tile.width(), th = tile.height();
    const int pw = picture.width(), ph = picture.height();

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("prizePicture"));
    label->setPixmap(picture);
    label->resize(picture.size());
    label->show();
    label->raise();
    m_prize = label;

    const int x = tx + tw / 2 - pw / 2;
    const QRect start(x, ty + th / 2 - ph / 2, pw, ph);
    const QRect middle(x, ty - ph, pw, ph);
    // The landing place depends on the prize. For a tile at y 100 and 260 high, and a picture 160
    // high, the picture's top starts at 150, rises to -60 and lands at 210. Prize 1 lands at -10,
    // reaching 50 pixels into the tile, and prize 2 at 200, flush with the tile's bottom.
    int endY = ty + th / 2 - 20;
    if (prizeId == QLatin1String("1"))
        endY = ty - ph + 50;
    else if (prizeId == QLatin1String("2"))
        endY = ty + th - ph;
    const QRect end(x, endY, pw, ph);

    m_animation = new QPropertyAnimation(label, "geometry", this);
    m_animation->setDuration(flightTime());
    m_animation->setStartValue(start);
    // The picture is highest after 40% of the time, which is 600 ms of the default 1500.
    m_animation->setKeyValueAt(0.4, middle);
    m_animation->setEndValue(end);
    connect(m_animation, &QPropertyAnimation::finished, this, &OrvelLivePrizeView::onPrizeAnimationFinished);
    m_animation->start();
    const QPoint onScreen = studentTile()->mapToGlobal(QPoint(0, 0));
    qInfo().noquote() << QStringLiteral("award %1 flies onto the student tile at screen %2,%3 %4x%5")
                             .arg(prizeId).arg(onScreen.x()).arg(onScreen.y()).arg(tw).arg(th);
}

void OrvelLivePrizeView::onPrizeAnimationFinished()
{
    // This slot runs inside the animation's own signal, so the object may only be deleted later;
    // clearing the pointer at once lets the next award in.
    if (m_animation)
        m_animation->deleteLater();
    m_animation = nullptr;
    // Only prize 2 gets a rope, and only after landing, because the rope is placed by the
    // picture's final geometry.
    if (m_prizeId != QLatin1String("2") || !m_prize)
        return;
    auto *rope = new QLabel(this);
    rope->setObjectName(QStringLiteral("ropePicture"));
    const QPixmap ropePicture(QStringLiteral(":/image/class/rope.png"));
    rope->setPixmap(ropePicture);
    rope->stackUnder(m_prize);
    rope->resize(ropePicture.size());
    rope->show();
    const QRect p = m_prize->geometry();
    rope->move(p.x() + p.width() / 2 - rope->width() / 2, p.y() - 30);
    m_rope = rope;
}

void OrvelLivePrizeView::dropMoreGiftPicture()
{
    if (!m_prize || m_prizeId.toInt() <= 6)
        return;
    if (m_animation) {
        // A stopped flight never finishes: end it here, or no award would be shown again.
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // Only the picture goes: m_prizeId is kept, so lastPrize() still returns this award.
    m_prize->deleteLater();
    m_prize = nullptr;
}
