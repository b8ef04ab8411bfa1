#pragma once

#include "model/OrvelClassDayInfo.h"

#include <QObject>
#include <QSize>
#include <QVector>

class OrvelStuScheduleForm;
class OrvelTimeLabel;
class QListWidgetItem;

// Drives the week strip of the student window: fills its list widget with one cell per day of the
// selected week, pages by week and turns the selection into onDateClassSelected.
class OrvelTimeLabelList : public QObject
{
    Q_OBJECT
public:
    explicit OrvelTimeLabelList(OrvelStuScheduleForm *form);
    ~OrvelTimeLabelList() override;

    void setDateList(const QVector<OrvelClassDayInfo> &days, uint selectedTime);
    // Stops listening to the form's widgets; the window calls it before its form goes away.
    void detach();
    uint getSelectedTime() const { return selectedTime; }
    // The cell shown in row i, or null.
    OrvelTimeLabel *cellAt(int row) const;
    int cellCount() const;

protected:
    // The cells follow the strip's width: the first list may arrive before the window is laid out.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void onDateClassSelected(int dateTime);
    void signal_updateClassNum();

public slots:
    void onPreWeek();
    void onNextWeek();

private slots:
    void onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onItemClicked(QListWidgetItem *item);

private:
    void initWeek();
    void refreshWeek();
    QSize cellSize() const;
    OrvelTimeLabel *addCell(uint dayTime, int classNum);
    void page(int days);

    OrvelStuScheduleForm *form;
    QVector<OrvelClassDayInfo> days;
    uint selectedTime = 0;
};
