/*
 * Runs the real class controller inside the facade and records what it does to its surroundings. A
 * test calls startService once, then signIn and build, joins through the event bus, and ends with
 * tearDown, which puts the shared singletons back. Sends, facade calls, message boxes and sticker
 * calls meet in one ClassLog, so their order can be compared as a list of strings. The messenger
 * and the probe keep a pointer to that log, which therefore has to outlive them.
 */
#pragma once

// A class controller with its neighbours, against the stand-in service: the real class
// controller, its models and the recording live engine; in place of the messaging hub a recorder
// of what the controller sends, and a probe controller that notes when the facade calls every
// controller. One ordered log holds the sends, the probe's calls and the engine's sticker calls.

#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "controller/OrvelController.h"
#include "controller/OrvelLiveClassController.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "model/OrvelFaceNamaModel.h"
#include "model/OrvelLiveClassModel.h"
#include "model/OrvelStickerNamaModel.h"
#include "model/OrvelTeaScheduleModel.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelSessionData.h"
#include "view/common/OrvelMessagePresenter.h"

#include "DeployStandIn.h"
#include "StandInService.h"

#include "OvLiveEngineManager.h"
#include "OvRecordingLiveEngine.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

// One accepted send with its arguments as given; id is the value that was handed back to the
// sender.
struct SentMessage
{
    int type;
    QVariantMap data;
    QString to;
    QString id;
};

// The engine keeps its own call list, so sticker calls enter this log just when it is synced. A
// test that reads entries after a last sticker call has to call syncEngine first.
class ClassLog
{
public:
    QStringList entries;
    // An index into the engine's full call list, not a count of stickers.
    int seenEngineCalls = 0;

    // Copies the engine's sticker calls made since the last look, so they land in order.
    void syncEngine()
    {
        OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
        if (!engine)
            return;
        const QList<OvRecordedCall> calls = engine->calls();
        for (int i = seenEngineCalls; i < calls.size(); ++i) {
            // The sticker is the second argument. With fewer arguments value(1) is an invalid
            // QVariant, and the entry becomes "sticker:" with nothing after it.
            if (calls.at(i).name == QLatin1String("setSticker"))
                entries << QStringLiteral("sticker:%1").arg(calls.at(i).args.value(1).toString());
        }
        // Other calls count as seen too: after 5 calls with 2 stickers among them the next look
        // starts at index 5.
        seenEngineCalls = calls.size();
    }
    void add(const QString &entry)
    {
        // Sticker calls made before this entry are copied first; otherwise they would land behind
        // it.
        syncEngine();
        entries << entry;
    }
};

class RecordingMessenger : public OrvelController
{
public:
    explicit RecordingMessenger(ClassLog *log)
        : OrvelController(QStringLiteral("orvel_live_message"))
        , log(log)
    {
    }
    QString sendMessage(int type, const QVariantMap &data, const QString &to) override
    {
        // Outside a class the send is refused: nothing is recorded, no number is used up and the
        // sender gets an empty id.
        if (!OrvelSessionData::instance().isInClass())
            return QString();
        // Accepted sends are numbered from m-1, so a test can tell the id of a given send in
        // advance.
        const QString id = QStringLiteral("m-%1").arg(++count);
        sent.append({type, data, to, id});
        log->add(QStringLiteral("send:%1").arg(type));
        return id;
    }
    QList<SentMessage> ofType(int type) const
    {
        QList<SentMessage> list;
        for (const SentMessage &m : sent) {
            if (m.type == type)
                list << m;
        }
        return list;
    }
    ClassLog *log;
    QList<SentMessage> sent;
    int count = 0;
};

// Logs the facade's calls, which places them in time against the sends and the engine's stickers.
class ProbeController : public OrvelController
{
public:
    explicit ProbeController(ClassLog *log)
        : OrvelController(QStringLiteral("zz_probe"))
        , log(log)
    {
    }
    void onInvalidated() override { log->add(QStringLiteral("invalidated")); }
    void disponse() override
    {
        // Logged before the hook runs, so whatever the hook causes stands behind this entry.
        log->add(QStringLiteral("disponse"));
        if (onDisponse)
            onDisponse();
    }
    void connectLiveEngine() override { log->add(QStringLiteral("connect")); }
    void disconnectLiveEngine() override { log->add(QStringLiteral("disconnect")); }
    ClassLog *log;
    // Lets a test act in the middle of the facade's shutdown; an empty function is skipped.
    std::function<void()> onDisponse;
};

struct ShownBox
{
    QString title;
    QString text;
};

class ClassFixture
{
public:
    StandInService standin;
    ClassLog log;
    RecordingMessenger *messenger = nullptr;
    OrvelLiveClassController *controller = nullptr;
    ProbeController *probe = nullptr;
    OrvelStickerNamaModel *stickers = nullptr;
    QList<ShownBox> boxes;
    QList<ShownBox> questions;
    bool answerYes = true;
    qint64 clock = 0;
    bool useClock = false;

    bool startService(QString *error)
    {
        if (!standin.start()) {
            *error = standin.errorString();
            return false;
        }
        standin.trustCa();
        return DeployStandIn::use(standin);
    }

    // Signs the HTTP client in (student01 or teacher01) and makes the own member record.
    bool signIn(int role)
    {
        OrvelHelper::setRoleTypeForTesting(role);
        const StandInService::Account account = role == 0 ? StandInService::teacher() : StandInService::student();
        OrvelRequest *request = role == 0 ? OrvelHttpApi::requestTeacherLogin(account.username, account.password)
                                          : OrvelHttpApi::requestStudentLogin(account.username, account.password);
        QSignalSpy ok(request, &OrvelRequest::onSuccess);
        QSignalSpy done(request, &OrvelRequest::onFinish);
        // The finish signal alone does not tell success, so the success signal must have come by
        // then as well. No finish within 15 seconds also counts as a failed sign-in.
        if (!done.wait(15000) || ok.isEmpty())
            return false;
        OrvelUserInfo self;
        self.uid = account.id;
        self.nickname = role == 0 ? QStringLiteral("Alma Reyes") : QStringLiteral("Lily Chen");
        self.isSelf = true;
        self.role = role;
        OrvelSessionData::instance().addUser(self);
        return true;
    }

    // Expects useClock to be set beforehand, since it is read once here; clock itself is read at
    // each call and may be moved during the test.
    void build()
    {
        // The factory goes in before the engine type is chosen, so an engine created from here on
        // is the recording one.
        OvRecordingLiveEngine::installFactory();
        OvLiveEngineManager::instance().setLiveEngineType(2);
        // Emptied before the messenger and the probe receive its address.
        log = ClassLog();
        OrvelAppFacade &facade = OrvelAppFacade::instance();
        // The models are registered ahead of the class controller, so they are in place by the
        // time it is constructed.
        facade.registerModel(new OrvelLiveClassModel(QStringLiteral("orvel_live_class")));
        stickers = new OrvelStickerNamaModel(QStringLiteral("orvel_sticker"));
        facade.registerModel(stickers);
        facade.registerModel(new OrvelFaceNamaModel(QStringLiteral("orvel_beauty")));
        facade.registerModel(new OrvelTeaScheduleModel(QStringLiteral("orvel_tea_schedule")));
        messenger = new RecordingMessenger(&log);
        facade.registerController(messenger);
        controller = new OrvelLiveClassController(QStringLiteral("orvel_live_class"));
        facade.registerController(controller);
        controller->checkTimer()->stop(); // tests run the class check themselves, on their clock
        probe = new ProbeController(&log);
        facade.registerController(probe);
        if (useClock)
            controller->setClockForTesting([this] { return clock; });
        // Answers at once instead of opening a box, which would block the test. Boxes also enter
        // the ordered log, while questions are kept just in their own list.
        OrvelMessagePresenter::setHandlerForTesting([this](QWidget *, const QString &title, const QString &text) {
            boxes.append({title, text});
            log.add(QStringLiteral("box"));
        });
        OrvelMessagePresenter::setQuestionHandlerForTesting([this](QWidget *, const QString &title, const QString &text) {
            questions.append({title, text});
            return answerYes;
        });
    }

    void tearDown()
    {
        if (probe)
            probe->onDisponse = nullptr; // it may hold the finished test's locals
        boxes.clear();
        questions.clear();
        answerYes = true;
        clock = 0;
        useClock = false;
        OrvelMessagePresenter::setHandlerForTesting({});
        OrvelMessagePresenter::setQuestionHandlerForTesting({});
        // The probe and the messenger may still write to the log during this call, so the pointers
        // are cleared further down, after it.
        OrvelAppFacade::instance().destroy();
        // Objects released with deleteLater would otherwise wait for an event loop, so they are
        // deleted here, before the session they may use is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrvelSessionData &session = OrvelSessionData::instance();
        session.setInClass(false);
        session.setClassId(QString());
        session.setClassMode(0);
        session.removeOtherUsers();
        session.removeSelfUser();
        session.setBaseClassInfo(OrvelBaseClassInfo());
        // The factory is removed before the engine is released, so an engine made later does not
        // come from this test's factory.
        OvLiveEngineManager::instance().setEngineFactoryForTesting({});
        OvLiveEngineManager::instance().releaseLiveEngine();
        OrvelHelper::setRoleTypeForTesting(1);
        standin.reset();
        messenger = nullptr;
        controller = nullptr;
        probe = nullptr;
        stickers = nullptr;
    }

    // The API path as the edition in use asks for it.
    static QString apiPath(const QString &path)
    {
        // Role 0 gets the short prefix: "/PcClass/classIo" becomes "/NV1/PcClass/classIo" for the
        // teacher and "/new/NV1/PcClass/classIo" for the student.
        return (OrvelHelper::getRoleType() == 0 ? QStringLiteral("/NV1") : QStringLiteral("/new/NV1")) + path;
    }

    void join(const QString &classId)
    {
        OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::JOIN_CLASS), classId);
    }

    // Joins and waits until the class window is open.
    bool joinAndWait(const QString &classId)
    {
        join(classId);
        QElapsedTimer timer;
        timer.start();
        // Ends on an open window, on the time limit, or as soon as the join is no longer pending,
        // so a refused join returns false without waiting out the 15 seconds.
        while (!controller->classWidget() && timer.elapsed() < 15000 && controller->isJoinPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return controller->classWidget() != nullptr;
    }

    // Class-in ("0") or class-out ("1") reports as the stand-in recorded them: "cid/is_change".
    QStringList reports(const QString &ioType)
    {
        QStringList list;
        for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/PcClass/classIo"))) {
            if (r.field(QStringLiteral("io_type")) == ioType)
                list << r.field(QStringLiteral("cid")) + QLatin1Char('/') + r.field(QStringLiteral("is_change"));
        }
        return list;
    }
};
