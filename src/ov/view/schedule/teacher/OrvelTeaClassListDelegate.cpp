/*
 * Rebuilds the class list from a vector of classes and republishes the list's current row as a
 * selected class id. A refill deletes the old rows, adds new ones and sets the current row; that
 * change comes back through currentItemChanged to the handler, which moves the highlight and emits
 * onClassSelected. The stored vector runs parallel to the list rows, so a row number indexes both.
 * The form's list must exist before construction, because the constructor connects to it.
 */
#include "view/schedule/teacher/OrvelTeaClassListDelegate.h"

#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/teacher/OrvelTeaClassListItem.h"
#include "view/schedule/teacher/OrvelTeaScheduleForm.h"

#include <QListWidget>

namespace {
// Widening before the multiplication keeps the sum in 64 bits: a start of 1000 with a duration of
// 25 minutes ends at 1000 + 1500 = 2500.
qint64 endOf(const OrvelTeaClassInfo &row)
{
    return row.beginTime.toLongLong() + qint64(row.classDuration) * 60;
}
} // namespace

OrvelTeaClassListDelegate::OrvelTeaClassListDelegate(OrvelTeaScheduleForm *f, QObject *parent)
    : QObject(parent)
    , form(f)
{
    connect(form->classListWidget, &QListWidget::currentItemChanged, this,
            &OrvelTeaClassListDelegate::onCurrentItemChanged);
}

OrvelTeaClassListDelegate::~OrvelTeaClassListDelegate() = default;

void OrvelTeaClassListDelegate::setClassList(const QVector<OrvelTeaClassInfo> &list)
{
    rows = list;
    QListWidget *widget = form->classListWidget;

    // Removing rows can move the current row; the flag keeps those passing changes from being
    // announced as selections.
    refilling = true;
    while (widget->count() > 0) {
        QListWidgetItem *item = widget->item(0);
        QWidget *row = widget->itemWidget(item);
        widget->setItemWidget(item, nullptr);
        delete row;
        delete widget->takeItem(0);
    }
    refilling = false;
    widget->clear();

    const qint64 now = OrvelScheduleClock::now().toSecsSinceEpoch();
    int chosen = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const OrvelTeaClassInfo &info = rows.at(i);
        auto *row = new OrvelTeaClassListItem(widget);
        row->setClassInfo(info);
        auto *item = new QListWidgetItem(widget);
        item->setSizeHint(QSize(row->width(), 50));
        widget->setItemWidget(item, row);
        // The first match in list order wins, whichever of the two tests it passes.
        if (chosen < 0 && (info.status == 1 || (info.status == 2 && endOf(info) > now)))
            chosen = i;
    }
    widget->setCurrentRow(chosen);
}

QString OrvelTeaClassListDelegate::getSelectedClassId() const
{
    return selectedClassId;
}

bool OrvelTeaClassListDelegate::isSelectedClassOver() const
{
    const int row = form->classListWidget->currentRow();
    if (row < 0 || row >= rows.size())
        return false;
    // The comparison is strict, so a class ending exactly now is not over yet.
    return endOf(rows.at(row)) < OrvelScheduleClock::now().toSecsSinceEpoch();
}

void OrvelTeaClassListDelegate::onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    if (refilling)
        return;
    QListWidget *widget = form->classListWidget;
    if (previous) {
        if (auto *row = qobject_cast<OrvelTeaClassListItem *>(widget->itemWidget(previous)))
            row->setActive(false);
    }
    auto *row = current ? qobject_cast<OrvelTeaClassListItem *>(widget->itemWidget(current)) : nullptr;
    if (!row)
        return;
    const OrvelTeaClassInfo info = row->getClassInfo();
    selectedClassId = info.status == -1 ? QString() : info.id;
    row->setActive(true);
    emit onClassSelected(selectedClassId);
}
