#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every standard message box of the program goes through here, so that tests can take the box
// instead of blocking on a real modal dialog.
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

    // A standard warning box with the single button OK and no default button; its test handler is
    // separate from the information box's.
    static void warning(QWidget *parent, const QString &title, const QString &text);
    static void setWarningHandlerForTesting(Handler handler);
};
