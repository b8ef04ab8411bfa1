#pragma once

// Shared by the teacher tests: the stand-in as the teacher edition's service, a signed-in
// teacher, a settable clock and a catcher of event payloads.
#include "DeployStandIn.h"
#include "SignInSupport.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelSessionData.h"
#include "view/schedule/OrvelScheduleClock.h"

#include <QEventLoop>
#include <QList>
#include <QUrl>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace TeacherTestSupport {

// Signs the sample teacher in through the real sign-in request of the teacher edition (the
// session cookie follows) and stores the user as the session's own, as the sign-in controller does.
inline bool signInTeacher()
{
    OrvelHelper::setRoleTypeForTesting(0);
    const StandInService::Account account = StandInService::teacher();
    const OrvelUserInfo user
        = SignInSupport::signIn(OrvelHttpApi::requestTeacherLogin(account.username, account.password), 0);
    if (user.uid.isEmpty())
        return false;
    OrvelSessionData::instance().removeSelfUser();
    OrvelSessionData::instance().addUser(user);
    return !user.uid.isEmpty();
}

// Fixes the schedule clock at a UTC instant; reset() returns to the system clock.
inline void setNow(const QDateTime &utc)
{
    OrvelScheduleClock::setNowForTesting([utc] { return utc; });
}

inline void setNowSecs(qint64 secs)
{
    setNow(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
}

inline void resetClock()
{
    OrvelScheduleClock::setNowForTesting({});
}

// Records every dispatch of one event with its payload.
template <typename T>
class PayloadRecorder
{
public:
    explicit PayloadRecorder(const char *event)
        : m_event(QString::fromLatin1(event))
    {
        NxEventDispatcher::instance().registEventHandle(
            m_event, NxEventHandle{id(), [this](const QString &, const NxAny &data) {
                                       auto *value = dynamic_cast<const NxAnyContent<T> *>(data.content);
                                       payloads.append(value ? value->value : T());
                                       ++count;
                                   }});
    }
    ~PayloadRecorder() { NxEventDispatcher::instance().removeEventHandle(m_event, NxEventHandle{id(), {}}); }

    QList<T> payloads;
    int count = 0;

private:
    QString id() const { return QStringLiteral("teacher-recorder-%1").arg(quintptr(this)); }
    QString m_event;
};

} // namespace TeacherTestSupport
