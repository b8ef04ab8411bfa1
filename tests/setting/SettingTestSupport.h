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

} // namespace SettingTestSupport
