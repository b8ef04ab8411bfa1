#pragma once

#include "model/OrvelTeaClassInfo.h"

#include <QWidget>

class QLabel;

// One row of the teacher's class list: the start in Beijing time and a state badge whose colour
// follows the state, the time and whether the row is the current one.
class OrvelTeaClassListItem : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelTeaClassListItem(QWidget *parent = nullptr);
    ~OrvelTeaClassListItem() override;

    void setClassInfo(const OrvelTeaClassInfo &info);
    OrvelTeaClassInfo getClassInfo() const;
    void setActive(bool active);
    bool isActive() const { return active; }

    QLabel *timeLabel() const { return labelTime; }
    QLabel *badge() const { return labelClassState; }

    // Start of a class as shown everywhere in the teacher edition: Beijing time (UTC+8).
    static QDateTime beijingTime(qint64 secsSinceEpoch);

private:
    void restyle();

    QLabel *labelTime = nullptr;
    QLabel *labelEmtey = nullptr;
    QLabel *labelClassState = nullptr;
    OrvelTeaClassInfo info;
    bool active = false;
};
