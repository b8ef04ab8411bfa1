#pragma once

#include "view/common/MFramelessWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The administrator's home window: one field for a class id and a button that asks to join that
// class. Closing it ends the program unless a class is running.
class OrvelAdminScheduleWdiget : public MFramelessWindow
{
    Q_OBJECT
public:
    explicit OrvelAdminScheduleWdiget(QWidget *parent = nullptr);
    ~OrvelAdminScheduleWdiget() override;

    QLineEdit *classIdEdit() const { return lineEdit; }
    QPushButton *enterButton() const { return btnEnterClass; }
    QPushButton *closeButton() const { return btnClose; }
    QWidget *toolFrame() const { return toolWidget; }

public slots:
    void onJoinClass();
    void onClassIdChanged(const QString &text);
    void onClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *btnClose = nullptr;
    QLineEdit *lineEdit = nullptr;
    QWidget *toolWidget = nullptr;
    QPushButton *btnEnterClass = nullptr;
};
