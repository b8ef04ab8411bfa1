#pragma once

#include "view/common/OrvelBaseDialog.h"

#include <QVector>

class QLabel;
class QPushButton;
class QRadioButton;

// Lets the user pick the server line for the rest of the run and shows how fast each offered
// line answered its test request. Only OK changes the line; closing otherwise keeps it.
class OrvelNetworkSettingDialog : public OrvelBaseDialog
{
    Q_OBJECT
public:
    explicit OrvelNetworkSettingDialog(QWidget *parent = nullptr);
    ~OrvelNetworkSettingDialog() override;

    void startLineTests();

    static constexpr int kLineCount = 8;
    // Delay of the second test pass (a test may shorten it).
    static int secondPassDelayMs;

    int getSelectedLine() const { return selectedLine; }
    QRadioButton *radioButton(int line) const { return radios.value(line); }
    QLabel *signalLabel(int line) const { return signals_.value(line); }
    QPushButton *confirmButton() const { return btnConfirm; }

public slots:
    void onNetworkTestFinished(int signalNum, QString url);
    void onRadioBtnMainClicked();
    void onRadioBtnPhpClicked();
    void onRadioBtnHKClicked();
    void onRadioBtnSLClicked();
    void onRadioBtnUSAClicked();
    void onRadioBtnEuropeClicked();
    void onRadioBtnBackupClicked();
    void onRadioBtnIPClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();

    int selectedLine = 0;
    QVector<QRadioButton *> radios;
    QVector<QLabel *> signals_;
    QPushButton *btnConfirm = nullptr;
};
