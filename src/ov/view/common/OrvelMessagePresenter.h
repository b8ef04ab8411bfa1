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
    // Answers a question box: true for Yes.
    using QuestionHandler = std::function<bool(QWidget *parent, const QString &title, const QString &text)>;

    // A standard information box with the single button OK.
    static void information(QWidget *parent, const QString &title, const QString &text);
    // A standard information box whose single button carries its own text. Tests see it through
    // the information handler.
    static void information(QWidget *parent, const QString &title, const QString &text, const QString &button);
    // A standard information box with Yes and No (Yes the default); true when Yes was pressed.
    static bool question(QWidget *parent, const QString &title, const QString &text);

    // Tests install their own handlers; an empty one restores the real box.
    static void setHandlerForTesting(Handler handler);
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

    // The standard file dialogs: the chosen path, empty when cancelled. They run a nested loop, so
    // callers hold what they touch in a QPointer and check it afterwards.
    enum class FileDialog { Open, Save };
    using FileDialogHandler
        = std::function<QString(QWidget *parent, FileDialog kind, const QString &title, const QString &filter)>;
    static QString getOpenFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
    static QString getSaveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
    static void setFileDialogHandlerForTesting(FileDialogHandler handler);
};
