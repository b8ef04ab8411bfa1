#pragma once

#include "model/OrvelUserInfo.h"
#include "utils/OrvelSessionData.h"
#include "view/common/OrvelMessagePresenter.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

// Small helpers shared by the settings and update tests.
namespace SettingTestSupport {

inline void signInAs(int role)
{
    OrvelSessionData::instance().removeSelfUser();
    OrvelUserInfo user;
    user.uid = QStringLiteral("30001");
    user.nickname = QStringLiteral("Tester");
    user.role = role;
    user.isSelf = true;
    OrvelSessionData::instance().addUser(user);
}

// Every box the program shows, taken instead of a real modal dialog.
struct Boxes
{
    QStringList texts;
    QStringList questions;
    bool answer = true;

    void install()
    {
        OrvelMessagePresenter::setHandlerForTesting(
            [this](QWidget *, const QString &, const QString &text) { texts << text; });
        OrvelMessagePresenter::setQuestionHandlerForTesting([this](QWidget *, const QString &, const QString &text) {
            questions << text;
            return answer;
        });
    }
    static void uninstall()
    {
        OrvelMessagePresenter::setHandlerForTesting({});
        OrvelMessagePresenter::setQuestionHandlerForTesting({});
    }
};

// The modal dialog of the given class that runs now, or null.
template <typename T>
T *activeModal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// Runs `act` on the first modal dialog of class T once it shows (polled, since it opens after the
// service answered); gives up after `limitMs`.
template <typename T, typename F>
void whenModal(QObject *context, F act, int limitMs = 20000)
{
    auto *poll = new QTimer(context);
    auto started = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, context, [poll, act, started, limitMs] {
        if (T *dialog = activeModal<T>()) {
            poll->deleteLater();
            poll->stop();
            act(dialog);
        } else if ((*started += 20) > limitMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

} // namespace SettingTestSupport
