#include "view/common/OrvelMessagePresenter.h"

#include <QDialog>
#include <QMessageBox>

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
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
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
