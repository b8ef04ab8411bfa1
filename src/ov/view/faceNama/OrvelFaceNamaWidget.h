#pragma once

#include "view/common/OrvelView.h"

#include <QWidget>

class OrvelFaceNamaController;
class QPushButton;

// The beauty panel: five colour filters of the own camera picture. Made each time it is opened;
// it deletes itself when closed.
class OrvelFaceNamaWidget : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelFaceNamaWidget(QWidget *parent = nullptr);
    ~OrvelFaceNamaWidget() override;

    // Checks the button of the filter; none for a name that is not one of the five.
    void setSelectedFilter(const QString &name);
    // The checked filter's name, empty when none is checked.
    QString selectedFilter() const;
    QPushButton *filterButton(const QString &name) const;

signals:
    void sigClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    void onBeautySwitch();

private:
    void logPlaces() const;

    OrvelFaceNamaController *m_controller = nullptr;
    QList<QPushButton *> m_buttons;
};
