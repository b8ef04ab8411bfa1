#include "view/common/OrvelMessagePresenter.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

namespace {
OrvelMessagePresenter::Handler &handler()
{
    static OrvelMessagePresenter::Handler h;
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
    // On the heap: the parent may be deleted while the box runs (a sign-out), taking the box along.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->exec();
    delete box.data();
}

void OrvelMessagePresenter::setHandlerForTesting(Handler h)
{
    handler() = std::move(h);
}

void OrvelMessagePresenter::warning(QWidget *parent, const QString &title, const QString &text)
{
    if (warningHandler()) {
        warningHandler()(parent, title, text);
        return;
    }
    QMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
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

namespace {
OrvelMessagePresenter::QuestionHandler &questionHandler()
{
    static OrvelMessagePresenter::QuestionHandler h;
    return h;
}
} // namespace

bool OrvelMessagePresenter::question(QWidget *parent, const QString &title, const QString &text)
{
    if (questionHandler())
        return questionHandler()(parent, title, text);
    QPointer<QMessageBox> box
        = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setTextFormat(Qt::PlainText);
    const bool yes = box->exec() == QMessageBox::Yes;
    // Gone with its parent when that was deleted meanwhile; then the answer counts as No.
    if (!box)
        return false;
    delete box.data();
    return yes;
}

void OrvelMessagePresenter::setQuestionHandlerForTesting(QuestionHandler h)
{
    questionHandler() = std::move(h);
}
