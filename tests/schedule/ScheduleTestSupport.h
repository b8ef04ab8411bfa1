#pragma once

// Shared by the schedule tests: a signed-in student against the stand-in, and a recorder of
// event-bus traffic.
#include "DeployStandIn.h"
#include "SignInSupport.h"
#include "StandInService.h"
#include "TestSupport.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelDeployConfig.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelSessionData.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTimer>

namespace ScheduleTestSupport {

// Points the program at the stand-in and adds the further web sites the schedule links use.
inline bool deploy(const StandInService &standin)
{
    const QString path = TestSupport::testTmpDir() + QStringLiteral("/tarvo-deploy.ini");
    if (!DeployStandIn::writeFile(standin, path))
        return false;
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("hosts/playback_site"), QStringLiteral("play.example.test"));
        ini.setValue(QStringLiteral("hosts/player_site"), QStringLiteral("player.example.test"));
        ini.setValue(QStringLiteral("hosts/member_site"), QStringLiteral("member.example.test"));
    }
    return DeployStandIn::load(path);
}

// Signs the sample student in through the real sign-in request (the session cookie follows) and
// stores the user as the session's own, as the sign-in controller does.
inline bool signInStudent(int role = 1)
{
    const StandInService::Account account = StandInService::student();
    const OrvelUserInfo user
        = SignInSupport::signIn(OrvelHttpApi::requestStudentLogin(account.username, account.password), role);
    if (user.uid.isEmpty())
        return false;
    OrvelSessionData::instance().addUser(user);
    return !user.uid.isEmpty();
}

} // namespace ScheduleTestSupport
