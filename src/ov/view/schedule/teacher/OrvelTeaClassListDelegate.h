#pragma once

#include "model/OrvelTeaClassInfo.h"

#include <QObject>
#include <QVector>

class OrvelTeaScheduleForm;
class QListWidgetItem;

// Fills the teacher window's class list, chooses the class to show after every refill (the first
// booked one, or the first late-joinable running one), turns the current row into the selected
// class id and tells whether the selected class is over.
class OrvelTeaClassListDelegate : public QObject
{
    Q_OBJECT
public:
    OrvelTeaClassListDelegate(OrvelTeaScheduleForm *form, QObject *parent);
    ~OrvelTeaClassListDelegate() override;

    void setClassList(const QVector<OrvelTeaClassInfo> &rows);
    QString getSelectedClassId() const;
    bool isSelectedClassOver() const;

signals:
    // Every change of the current row: its class id, or empty text for a closed class.
    void onClassSelected(const QString &classId);

private:
    void onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

    OrvelTeaScheduleForm *form = nullptr;
    QVector<OrvelTeaClassInfo> rows;
    QString selectedClassId;
    bool refilling = false;
};
