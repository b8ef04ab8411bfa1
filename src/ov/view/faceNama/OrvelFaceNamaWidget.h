#pragma once

#include <QWidget>

// The beauty-filter panel; it deletes itself when closed.
class OrvelFaceNamaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelFaceNamaWidget(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

signals:
    void sigClose();
};
