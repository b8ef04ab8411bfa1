/*
 * Runs the week strip on top of the form's list widget. It keeps all days it was given and shows
 * those in the week of the selected time. A new list and the arrow buttons both end in
 * refreshWeek, which rebuilds the cells and makes the selected day current; that change is what
 * emits onDateClassSelected. After detach the form pointer is null, and the methods that can still
 * be called check for it.
 */
#include "view/schedule/student/OrvelTimeLabelList.h"

#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/student/OrvelStuScheduleForm.h"
#include "view/schedule/student/OrvelTimeLabel.h"

#include <QDateTime>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>

namespace {
// The strip reads the low 32 bits of a day as unsigned seconds; dates are local.
uint dayOf(const OrvelClassDayInfo &day)
{
    return static_cast<uint>(day.dateTime);
}

QDate localDate(uint secs)
{
    return QDateTime::fromSecsSinceEpoch(secs).date();
}

uint localMidnight(const QDate &date)
{
    return static_cast<uint>(QDateTime(date, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch());
}
} // namespace

// The form must already be set up and stays owned by the window. The signals are connected only
// after initWeek, so filling the first cells triggers nothing.
OrvelTimeLabelList::OrvelTimeLabelList(OrvelStuScheduleForm *f)
    : QObject(nullptr)
    , form(f)
{
    form->dateWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->dateWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    initWeek();
    connect(form->dateWidget, &QListWidget::currentItemChanged, this, &OrvelTimeLabelList::onCurrentItemChanged);
    connect(form->dateWidget, &QListWidget::itemClicked, this, &OrvelTimeLabelList::onItemClicked);
    connect(form->btnPreWeek, &QPushButton::clicked, this, &OrvelTimeLabelList::onPreWeek);
    connect(form->btnNextWeek, &QPushButton::clicked, this, &OrvelTimeLabelList::onNextWeek);
    form->widgetWeek->installEventFilter(this);
}

// Cuts all ties to the form's widgets, so it must run while they still exist. A second call does
// nothing.
void OrvelTimeLabelList::detach()
{
    if (!form)
        return;
    form->widgetWeek->removeEventFilter(this);
    for (QObject *widget : {static_cast<QObject *>(form->dateWidget), static_cast<QObject *>(form->btnPreWeek),
                            static_cast<QObject *>(form->btnNextWeek)})
        QObject::disconnect(widget, nullptr, this, nullptr);
    form = nullptr;
}

bool OrvelTimeLabelList::eventFilter(QObject *watched, QEvent *event)
{
    if (form && watched == form->widgetWeek && event->type() == QEvent::Resize) {
        // An item keeps the size hint it was given, so every cell needs a new one when the strip
        // changes size.
        const QSize size = cellSize();
        for (int i = 0; i < form->dateWidget->count(); ++i)
            form->dateWidget->item(i)->setSizeHint(size);
    }
    return QObject::eventFilter(watched, event);
}

OrvelTimeLabelList::~OrvelTimeLabelList() = default;

QSize OrvelTimeLabelList::cellSize() const
{
    // Seven equal cells, rounded down: a strip of 691 pixels gives cells of 98 and leaves 5
    // unused.
    return QSize(form->widgetWeek->width() / 7, form->widgetWeek->height());
}

OrvelTimeLabel *OrvelTimeLabelList::addCell(uint dayTime, int classNum)
{
    // Passing the list to the constructor appends the item at once, which setItemWidget below
    // relies on. The list owns the item and the cell, and clear() removes both.
    auto *item = new QListWidgetItem(form->dateWidget);
    auto *cell = new OrvelTimeLabel(form->dateWidget);
    cell->setDateTime(dayTime, selectedTime);
    cell->setClassNum(classNum);
    form->dateWidget->setItemWidget(item, cell);
    item->setSizeHint(cellSize());
    return cell;
}

void OrvelTimeLabelList::initWeek()
{
    const QDate today = OrvelScheduleClock::today();
    // Qt counts Monday as 1 and Sunday as 7, so Wednesday goes back 1 - 3 = -2 days and Sunday
    // goes back 6.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    selectedTime = localMidnight(today);
    // No item becomes current, so nothing is selected or requested before the first list.
    for (int i = 0; i < 7; ++i)
        addCell(localMidnight(monday.addDays(i)), 0);
}

void OrvelTimeLabelList::setDateList(const QVector<OrvelClassDayInfo> &list, uint selected)
{
    days = list;
    selectedTime = selected;
    if (form)
        refreshWeek();
}

// Rebuilds the strip from the stored days. An empty list leaves it blank, and if no day falls on
// the selected date, no cell becomes current and no classes are requested.
void OrvelTimeLabelList::refreshWeek()
{
    const QDate selectedDate = localDate(selectedTime);
    // Clearing must not report the disappearing current item as a selection.
    {
        const QSignalBlocker blocker(form->dateWidget);
        form->dateWidget->clear();
    }
    if (days.isEmpty())
        return;
    QListWidgetItem *current = nullptr;
    for (const OrvelClassDayInfo &day : days) {
        const QDate date = localDate(dayOf(day));
        // Weeks follow ISO numbering and run from Monday to Sunday, so a Sunday is shown with the
        // six days before it.
        if (date.weekNumber() != selectedDate.weekNumber())
            continue;
        addCell(dayOf(day), day.classNum);
        if (date == selectedDate)
            current = form->dateWidget->item(form->dateWidget->count() - 1);
    }
    // Runs after the signals are unblocked, so onCurrentItemChanged marks the cell and asks for
    // that day's classes.
    if (current)
        form->dateWidget->setCurrentItem(current);
}

void OrvelTimeLabelList::onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    // While no days are loaded, the strip holds only the placeholder cells of initWeek, and
    // choosing one must not request anything.
    if (days.isEmpty() || !form)
        return;
    if (previous) {
        if (auto *cell = qobject_cast<OrvelTimeLabel *>(form->dateWidget->itemWidget(previous)))
            cell->setSelected(false);
    }
    if (current) {
        if (auto *cell = qobject_cast<OrvelTimeLabel *>(form->dateWidget->itemWidget(current))) {
            cell->setSelected(true);
            selectedTime = cell->getDayTime();
            emit onDateClassSelected(static_cast<int>(selectedTime));
        }
    }
}

void OrvelTimeLabelList::onItemClicked(QListWidgetItem *)
{
    // Unlike a change of the current item, this also comes from a click on the day already
    // selected. Selecting in code raises no click, so the refreshed list does not cause another
    // request.
    emit signal_updateClassNum();
}

// Moves the selection by whole weeks and stops at the ends of the stored days, which must be in
// date order. With the 10th selected and the 20th as last day, one step forward selects the 17th;
// a further step would reach the 24th and is ignored.
void OrvelTimeLabelList::page(int step)
{
    if (days.isEmpty() || !form)
        return;
    const QDate target = localDate(selectedTime).addDays(step);
    if (step > 0 && target > localDate(dayOf(days.last())))
        return;
    if (step < 0 && target < localDate(dayOf(days.first())))
        return;
    // The time of day is dropped here, which is harmless because refreshWeek looks for the
    // selected day by date.
    selectedTime = localMidnight(target);
    refreshWeek();
}

void OrvelTimeLabelList::onNextWeek()
{
    page(7);
}

void OrvelTimeLabelList::onPreWeek()
{
    page(-7);
}

OrvelTimeLabel *OrvelTimeLabelList::cellAt(int row) const
{
    if (!form)
        return nullptr;
    // item() returns null for a row outside the list, and the caller then gets null too.
    QListWidgetItem *item = form->dateWidget->item(row);
    return item ? qobject_cast<OrvelTimeLabel *>(form->dateWidget->itemWidget(item)) : nullptr;
}

int OrvelTimeLabelList::cellCount() const
{
    return form ? form->dateWidget->count() : 0;
}
