#pragma once

// The chat's parts as the chat tests use them: a stand-in service with the student signed in, the
// session of a class with that student and a teacher, the real chat controller and model registered
// with the app facade, and a recorder in the messaging hub's place that keeps every send.

#include "app/OrvelAppFacade.h"
#include "controller/OrvelController.h"
#include "controller/OrvelLiveChatController.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "model/OrvelLiveChatModel.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"

#include "DeployStandIn.h"
#include "StandInService.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

struct SentMessage
{
    int type;
    QVariantMap data;
    QString to;
};

class RecordingHub : public OrvelController
{
public:
    RecordingHub() : OrvelController(OrvelViewIds::LIVE_MESSAGE) {}
    QString sendMessage(int type, const QVariantMap &data, const QString &to) override
    {
        sent.append({type, data, to});
        return QStringLiteral("m-%1").arg(sent.size());
    }
    QList<SentMessage> sent;
};

class ChatFixture
{
public:
    static inline const QString kClassId = QStringLiteral("c-1");
    static inline const QString kTeacherId = QStringLiteral("9001");

    StandInService standin;
    RecordingHub *hub = nullptr;
    OrvelLiveChatController *chat = nullptr;
    QString selfId;

    // Once per test program: the stand-in and the student's sign-in.
    bool start()
    {
        if (!standin.start())
            return false;
        standin.trustCa();
        if (!DeployStandIn::use(standin))
            return false;
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
        const StandInService::Account account = StandInService::student();
        OrvelRequest *login = OrvelHttpApi::requestStudentLogin(account.username, account.password);
        QSignalSpy ok(login, &OrvelRequest::onSuccess);
        QSignalSpy done(login, &OrvelRequest::onFinish);
        if (!done.wait(15000) || ok.isEmpty())
            return false;
        selfId = account.id;
        return true;
    }

    // Before each test: the class, its members and fresh controllers.
    void enterClass()
    {
        OrvelSessionData &session = OrvelSessionData::instance();
        addMember(selfId, QStringLiteral("Lily Chen"), OrvelRole::STUDENT, true);
        addMember(kTeacherId, QStringLiteral("Alma Reyes"), OrvelRole::TEACHER);
        session.setClassId(kClassId);
        session.setInClass(true);
        OrvelAppFacade &facade = OrvelAppFacade::instance();
        facade.registerModel(new OrvelLiveChatModel(OrvelViewIds::LIVE_CHAT));
        hub = new RecordingHub;
        facade.registerController(hub);
        chat = new OrvelLiveChatController(OrvelViewIds::LIVE_CHAT);
        facade.registerController(chat);
        chat->setClockForTesting([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5)); });
        standin.reset();
    }

    // After each test, once the views are gone.
    void leaveClass()
    {
        standin.releaseHangs();
        QTest::qWait(50); // requests still in flight finish before their receivers go
        OrvelAppFacade::instance().destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrvelSessionData &session = OrvelSessionData::instance();
        session.setInClass(false);
        session.removeOtherUsers();
        session.removeSelfUser();
        hub = nullptr;
        chat = nullptr;
    }

    static void addMember(const QString &uid, const QString &nickname, int role, bool self = false,
                          const QString &avatar = QString())
    {
        OrvelUserInfo user;
        user.uid = uid;
        user.nickname = nickname;
        user.role = role;
        user.isSelf = self;
        user.avatarUrl = avatar;
        OrvelSessionData::instance().addUser(user);
    }

    static QString writePicture(const QString &path, const QSize &size, const QColor &colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(path, "PNG") ? path : QString();
    }
};
