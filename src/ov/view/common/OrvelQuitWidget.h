#pragma once

#include "view/common/MBaseDialog.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;

// Asked when a schedule window is closed: log out, or exit the program. The choice is reported
// before the dialog closes, by quitApp or logoutApp; cancelling reports nothing.
class OrvelQuitWidget : public MBaseDialog
{
    Q_OBJECT
public:
    explicit OrvelQuitWidget(QWidget *parent = nullptr);
    ~OrvelQuitWidget() override;

    QRadioButton *logoutButton() const { return radioLogout; }
    QRadioButton *quitButton() const { return radioQuit; }
    QPushButton *yesButton() const { return btnYes; }
    QPushButton *cancelButton() const { return btnCancel; }
    QPushButton *closeButton() const { return btnClose; }

signals:
    void quitApp();
    void logoutApp();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void onYes();

    QLabel *label = nullptr;
    QPushButton *btnClose = nullptr;
    QGroupBox *groupBox = nullptr;
    QRadioButton *radioLogout = nullptr;
    QRadioButton *radioQuit = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnCancel = nullptr;
};
