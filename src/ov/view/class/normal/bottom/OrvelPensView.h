#pragma once

#include <QWidget>

class QPushButton;

// The pens popup over the pen button: the shape the pen draws (curve, line, rectangle, square,
// ellipse, circle, arrow, white board), one button checked.
class OrvelPensView : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelPensView(QWidget *parent = nullptr);

    // Checks the button of the mode (none for a mode not offered here) and reports the mode.
    void setPenMode(int type);
    int getPenMode() const { return m_penMode; }

signals:
    void sigSeclectPenMode(int type);
    void sigMouseIn();
    void sigMouseOut();

public slots:
    void onBtnClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct PenButton
    {
        QPushButton *button;
        int mode;
    };
    QList<PenButton> m_buttons;
    int m_penMode = 1;
};
