#pragma once

// Shared by the teacher tests: the stand-in as the teacher edition's service, a signed-in
// teacher, a settable clock and a catcher of event payloads.
#include "DeployStandIn.h"
#include "StandInService.h"
#include "TestSupport.h"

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

// Takes the addresses the program opens in the browser (QDesktopServices::setUrlHandler).
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

namespace TeacherTestSupport {

// Signs the sample teacher in through the real sign-in request of the teacher edition (the
// session cookie follows) and stores the user as the session's own, as the sign-in controller does.
inline bool signInTeacher()
{
    OrvelHelper::setRoleTypeForTesting(0);
    const StandInService::Account account = StandInService::teacher();
    OrvelRequest *request = OrvelHttpApi::requestTeacherLogin(account.username, account.password);
    QString answer;
    bool done = false;
    QEventLoop loop;
    QObject::connect(request, &OrvelRequest::onSuccess, [&](const QString &response) { answer = response; });
    QObject::connect(request, &OrvelRequest::onFinish, &loop, [&] { done = true; loop.quit(); });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    if (answer.isEmpty())
        return false;
    const QJsonObject data = QJsonDocument::fromJson(answer.toUtf8()).object().value(QLatin1String("data")).toObject();
    OrvelUserInfo user;
    user.uid = data.value(QLatin1String("id")).toVariant().toString();
    user.nickname = data.value(QLatin1String("nickname")).toString();
    user.avatarUrl = data.value(QLatin1String("avatar")).toString();
    user.avatarLocalPath = OrvelImageUtils::localPathFor(user.avatarUrl);
    user.isSelf = true;
    user.role = 0;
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
