#pragma once

#include <QWidget>

class QLabel;

// One day cell of the week strip: the date with "Today" or the weekday, and the number of booked
// classes.
class OrvelTimeLabel : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelTimeLabel(QWidget *parent = nullptr);
    ~OrvelTimeLabel() override;

    void setDateTime(uint dayTime, uint selectedTime);
    void setClassNum(int count);
    void setSelected(bool selected);
    uint getDayTime() const { return dayTime; }
    bool isSelected() const { return selected; }

    QString dayText() const;
    QString classNumText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateDateText(const QDate &date);
    void updateClassNumText();
    void applySelectedStyle();

    QLabel *labelDay = nullptr;
    QLabel *labelClassNum = nullptr;
    bool selected = false;
    uint dayTime = 0;
    uint selectedTime = 0;
    int classNum = 0;
};
