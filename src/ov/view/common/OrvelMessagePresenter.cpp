#include "view/common/OrvelMessagePresenter.h"

// Box texts may come from the service or from other members: they are always shown as plain text.

#include <QDialog>
#include <QFileDialog>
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

OrvelMessagePresenter::FileDialogHandler &fileDialogHandler()
{
    static OrvelMessagePresenter::FileDialogHandler h;
    return h;
}

OrvelMessagePresenter::Handler &warningHandler()
{
    static OrvelMessagePresenter::Handler h;
    return h;
}

// Runs a box made on the heap: its parent may be deleted while the box waits (a sign-out, a class
// left), taking the box with it; a box on the stack would then be deleted twice.
int runBox(QMessageBox *made)
{
    QPointer<QMessageBox> box = made;
    box->setTextFormat(Qt::PlainText);
    const int result = box->exec();
    if (box)
        delete box.data();
    return result;
}
} // namespace

void OrvelMessagePresenter::information(QWidget *parent, const QString &title, const QString &text)
{
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    runBox(new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent));
}

void OrvelMessagePresenter::information(QWidget *parent, const QString &title, const QString &text,
                                        const QString &button)
{
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    box->addButton(button, QMessageBox::AcceptRole);
    runBox(box);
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
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setDefaultButton(QMessageBox::NoButton);
    runBox(box);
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

QString OrvelMessagePresenter::getOpenFileName(QWidget *parent, const QString &title, const QString &dir,
                                               const QString &filter)
{
    if (fileDialogHandler())
        return fileDialogHandler()(parent, FileDialog::Open, title, filter);
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString OrvelMessagePresenter::getSaveFileName(QWidget *parent, const QString &title, const QString &dir,
                                               const QString &filter)
{
    if (fileDialogHandler())
        return fileDialogHandler()(parent, FileDialog::Save, title, filter);
    return QFileDialog::getSaveFileName(parent, title, dir, filter);
}

void OrvelMessagePresenter::setFileDialogHandlerForTesting(FileDialogHandler h)
{
    fileDialogHandler() = std::move(h);
}
