#include "view/common/OrvelMessagePresenter.h"

// Box texts may come from the service or from other members: they are always shown as plain text.

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
OrvelMessagePresenter::Handler &handler()
{
    static OrvelMessagePresenter::Handler h;
    return h;
}

OrvelMessagePresenter::QuestionHandler &questionHandler()
{
    static OrvelMessagePresenter::QuestionHandler h;
    return h;
}

OrvelMessagePresenter::DialogHandler &dialogHandler()
{
    static OrvelMessagePresenter::DialogHandler h;
    return h;
}

OrvelMessagePresenter::Handler &warningHandler()
{
    static OrvelMessagePresenter::Handler h;
    return h;
}
} // namespace

void OrvelMessagePresenter::information(QWidget *parent, const QString &title, const QString &text)
{
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void OrvelMessagePresenter::information(QWidget *parent, const QString &title, const QString &text,
                                        const QString &button)
{
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

bool OrvelMessagePresenter::question(QWidget *parent, const QString &title, const QString &text)
{
    if (questionHandler())
        return questionHandler()(parent, title, text);
    // On the heap: the parent may be deleted while the box runs (a sign-out), taking the box along;
    // the answer then counts as No.
    QPointer<QMessageBox> box
        = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::Yes);
    box->setTextFormat(Qt::PlainText);
    const bool yes = box->exec() == QMessageBox::Yes;
    if (!box)
        return false;
    delete box.data();
    return yes;
}

void OrvelMessagePresenter::setHandlerForTesting(Handler h)
{
    handler() = std::move(h);
}

void OrvelMessagePresenter::setQuestionHandlerForTesting(QuestionHandler h)
{
    questionHandler() = std::move(h);
}

void OrvelMessagePresenter::warning(QWidget *parent, const QString &title, const QString &text)
{
    if (warningHandler()) {
        warningHandler()(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void OrvelMessagePresenter::setWarningHandlerForTesting(Handler h)
{
    warningHandler() = std::move(h);
}

int OrvelMessagePresenter::exec(QDialog *dialog)
{
    if (dialogHandler())
        return dialogHandler()(dialog);
    return dialog->exec();
}

void OrvelMessagePresenter::setDialogHandlerForTesting(DialogHandler h)
{
    dialogHandler() = std::move(h);
}
