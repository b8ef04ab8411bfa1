#include "view/common/OrvelMessagePresenter.h"

#include <QMessageBox>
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
} // namespace

void OrvelMessagePresenter::information(QWidget *parent, const QString &title, const QString &text)
{
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void OrvelMessagePresenter::information(QWidget *parent, const QString &title, const QString &text,
                                        const QString &button)
{
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

bool OrvelMessagePresenter::question(QWidget *parent, const QString &title, const QString &text)
{
    if (questionHandler())
        return questionHandler()(parent, title, text);
    return QMessageBox::information(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

void OrvelMessagePresenter::setHandlerForTesting(Handler h)
{
    handler() = std::move(h);
}

void OrvelMessagePresenter::setQuestionHandlerForTesting(QuestionHandler h)
{
    questionHandler() = std::move(h);
}
