#pragma once

#include <QWidget>

// The pens popup over the pen button: the shape the pen draws.
class OrvelPensView : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelPensView(QWidget *parent = nullptr);

    int getPenMode() const { return m_penMode; }
    void setPenMode(int mode) { m_penMode = mode; }

signals:
    void sigSeclectPenMode(int type);

private:
    int m_penMode = 1;
};
