/*
 * Shows one class as its start time, a dash and a state badge, and keeps a copy of the class so
 * the list can read it back. Both setClassInfo and setActive store their input and then call
 * restyle, which works out the colours. The clock is read only during such a call, so a colour
 * that depends on the time changes at the next call and not by itself.
 */
#include "view/schedule/teacher/OrvelTeaClassListItem.h"

#include "view/schedule/OrvelScheduleClock.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kBeijingOffsetSecs = 8 * 3600;
// A status-2 class keeps the booked look for this long after its start.
constexpr qint64 kLateJoinSecs = 1200;

// restyle puts the badge colour in place of %1; the result replaces the badge's whole style sheet,
// including the one from the constructor.
const char kBadgeBase[] = "color: white; font-size: 17px; border-radius: 5px; background: %1;";
} // namespace

OrvelTeaClassListItem::OrvelTeaClassListItem(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelTeaClassListItem"));
    // The fixed width applies at once, so the list can read width() for the item's size hint
    // before any layout has run.
    setFixedSize(266, 54);
    setStyleSheet(QStringLiteral("color: #2f3244;"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 0, 20, 0);
    layout->setSpacing(0);

    labelTime = new QLabel(this);
    labelTime->setObjectName(QStringLiteral("labelTime"));
    labelTime->setAlignment(Qt::AlignCenter);
    labelTime->setTextFormat(Qt::PlainText);
    labelTime->setStyleSheet(QStringLiteral("font-size: 24px; background: transparent;"));
    layout->addWidget(labelTime);
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    labelEmtey = new QLabel(this);
    labelEmtey->setObjectName(QStringLiteral("labelEmtey"));
    labelEmtey->setFixedSize(10, 2);
    labelEmtey->setStyleSheet(QStringLiteral("background: rgb(160, 160, 160);"));
    layout->addWidget(labelEmtey);
    layout->addSpacerItem(new QSpacerItem(50, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    labelClassState = new QLabel(QStringLiteral("Open"), this);
    labelClassState->setObjectName(QStringLiteral("labelClassState"));
    labelClassState->setFixedSize(90, 30);
    labelClassState->setAlignment(Qt::AlignCenter);
    labelClassState->setStyleSheet(
        QStringLiteral("color: white; font-size: 17px; background: #d8d8d8; border-radius: 10px;"));
    layout->addWidget(labelClassState);
}

OrvelTeaClassListItem::~OrvelTeaClassListItem() = default;

// The fixed offset makes the result independent of the machine's time zone: 0 seconds gives 08:00
// on 1 January 1970.
QDateTime OrvelTeaClassListItem::beijingTime(qint64 secsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secsSinceEpoch, Qt::OffsetFromUTC, kBeijingOffsetSecs);
}

void OrvelTeaClassListItem::setClassInfo(const OrvelTeaClassInfo &row)
{
    info = row;
    labelTime->setText(beijingTime(info.beginTime.toLongLong()).toString(QStringLiteral("hh:mm")));
    QString text;
    switch (info.status) {
    case 0: text = QStringLiteral("Opened"); break;
    case 1:
    case 2:
    case 3: text = QStringLiteral("Booked"); break;
    // Status -1 and any value outside 0 to 3 end up here.
    default: text = QStringLiteral("Closed"); break;
    }
    labelClassState->setText(text);
    restyle();
}

OrvelTeaClassInfo OrvelTeaClassListItem::getClassInfo() const
{
    return info;
}

void OrvelTeaClassListItem::setActive(bool on)
{
    active = on;
    restyle();
}

// Being the current row takes precedence over the state. A status-2 class that starts at 10000 is
// pink while now is below 11200 and grey from 11200 on.
void OrvelTeaClassListItem::restyle()
{
    const qint64 now = OrvelScheduleClock::now().toSecsSinceEpoch();
    const qint64 begin = info.beginTime.toLongLong();
    static const QString grey = QStringLiteral("#bec8c8");
    static const QString pink = QStringLiteral("rgba(255, 123, 172, 1)");
    QString rowColour;
    QString badge;
    if (active) {
        badge = QStringLiteral("rgba(198, 76, 59, 0.9)");
    } else if (info.status == 0) {
        rowColour = QStringLiteral("color: #2f3244;");
        badge = QStringLiteral("rgba(33, 181, 115, 1)");
    } else if (info.status == -1) {
        rowColour = QStringLiteral("color: #999999;");
        badge = grey;
    } else if (info.status == 1 || (info.status == 2 && begin + kLateJoinSecs > now)) {
        rowColour = QStringLiteral("color: #2f3244;");
        badge = pink;
    } else {
        rowColour = QStringLiteral("color: #999999;");
        badge = grey;
    }
    // An active row leaves rowColour empty, so its text keeps the colour it had before.
    if (!rowColour.isEmpty())
        setStyleSheet(rowColour);
    labelClassState->setStyleSheet(QString::fromLatin1(kBadgeBase).arg(badge));
}
