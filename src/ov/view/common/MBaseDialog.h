#pragma once

#include <QDialog>
#include <QList>

class MWindowMover;

// Base of the program's dialogs: no window-system frame, dragged by its own title bar, and kept
// centred over the widget it was opened for (every resize centres it again).
class MBaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MBaseDialog(QWidget *parent = nullptr);
    ~MBaseDialog() override;

    void setTitleBar(QWidget *titleBar);
    void addCaptionWidget(QWidget *widget);

    // Where a press at `pos` (dialog coordinates) lands: MFramelessHitTest::Caption or Client.
    int hitTest(const QPoint &pos) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *titleBar = nullptr;
    QList<QWidget *> captionWidgets;
    QWidget *centreOn = nullptr; // the constructor's parent
    MWindowMover *mover = nullptr;
};
