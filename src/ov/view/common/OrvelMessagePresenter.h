#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every standard message box and every modal dialog of the program goes through here, so that tests
// can take them instead of blocking on a real modal loop.
class OrvelMessagePresenter
{
public:
    OrvelMessagePresenter() = delete;

    using Handler = std::function<void(QWidget *parent, const QString &title, const QString &text)>;

    // A standard information box with the single button OK. The text is shown as plain text: it
    // may come from the service.
    static void information(QWidget *parent, const QString &title, const QString &text);

    // Tests install their own handler; an empty one restores the real box.
    static void setHandlerForTesting(Handler handler);

    // A standard information box with the buttons Yes and No; true for Yes. The text is shown as
    // plain text.
    using QuestionHandler = std::function<bool(QWidget *parent, const QString &title, const QString &text)>;
    static bool question(QWidget *parent, const QString &title, const QString &text);
    static void setQuestionHandlerForTesting(QuestionHandler handler);

    // Runs a dialog of our own modally and returns its result. A test's handler gets the dialog
    // instead and returns the result; the dialog may be gone when the call returns (its parent may
    // be deleted meanwhile), so callers hold it in a QPointer.
    using DialogHandler = std::function<int(QDialog *dialog)>;
    static int exec(QDialog *dialog);
    static void setDialogHandlerForTesting(DialogHandler handler);

    // A standard warning box with the single button OK and no default button; its test handler is
    // separate from the information box's.
    static void warning(QWidget *parent, const QString &title, const QString &text);
    static void setWarningHandlerForTesting(Handler handler);
};
