#pragma once

#include <QWidget>

class QPushButton;

// The strip under a screen-cut selection: save, cancel, send.
class OrvelLiveCutWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveCutWidget(QWidget *parent = nullptr);

    QPushButton *btnSave = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnScreenOk = nullptr;

signals:
    void onSaveImage();
    void onCancelShot();
    void onSendImage();
};
