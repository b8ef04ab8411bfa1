#pragma once

#include "view/common/MBaseDialog.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

// A dialog with the program's own frame: a title bar with a big and a small title and a close
// button over an empty content area that subclasses fill (contentWidget()).
class OrvelBaseDialog : public MBaseDialog
{
    Q_OBJECT
public:
    explicit OrvelBaseDialog(QWidget *parent = nullptr);
    ~OrvelBaseDialog() override;

    QWidget *contentWidget() const;
    // Resizes the dialog so that the content area gets width x height.
    void resizeContent(int width, int height);
    // An empty small title leaves the small title as it was (hidden until a first one is set).
    void setTitles(const QString &big, const QString &small);

    QLabel *bigTitleLabel() const;
    QLabel *smallTitleLabel() const;
    QPushButton *closeButton() const;

private:
    struct Form;
    std::unique_ptr<Form> form;
};
