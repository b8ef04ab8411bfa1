// The device controller and model against the recording engine: what each device-list update does
// (events, stored choices, hand-over to the engine, prompts), the modal wizard of SHOW_DEVICE_WIDGET,
// the test calls and the engine switch.
#include "DeviceFixture.h"

#include "view/device/OrvelDeviceDetectWidget.h"

#include "OvCpuVideoRender.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

using StoredIds = QMap<int, QString>;
// QTest::addColumn and QFETCH carry each value in a QVariant, so both map types must be known to
// the meta-type system. The int keys are device types: 1 microphone, 2 speaker, 3 camera.
Q_DECLARE_METATYPE(StoredIds)
Q_DECLARE_METATYPE(OvLiveDeviceMap)

namespace {
// A dialog with a parent is still a top-level window, so this finds modal wizards over another
// window as well as those without an owner. The visibility check leaves out a closed wizard that
// still waits for its deferred deletion.
QList<OrvelDeviceDetectWidget *> openWizards()
{
    QList<OrvelDeviceDetectWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *wizard = qobject_cast<OrvelDeviceDetectWidget *>(w); wizard && wizard->isVisible())
            out << wizard;
    }
    return out;
}

// Works on the list returned by openWizards(), so closing a window cannot disturb the iteration.
void closeAllWizards()
{
    for (OrvelDeviceDetectWidget *w : openWizards())
        w->close();
    // deleteLater() normally waits for control to return to the event loop. Sending the pending
    // deletions here frees the closed wizards before the caller goes on, so none lives on into the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Each test that has a _data partner runs once per row of it, and init() and cleanup() run around
// every single row, so rows cannot build on each other.
class tst_devicecontroller : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modelKeysAndCurrentDevice();
    void deviceChange_data();
    void deviceChange();
    void currentDevice_data();
    void currentDevice();
    void listsFollowTheEngineInOrder();
    void unknownDeviceTypeIsIgnored();
    void deviceSetting_data();
    void deviceSetting();
    void noDeviceOpensTheWizardWhichLetsGoWhenClosed();
    void warningBoxIsNeverShownTwice();
    void showDeviceWidget_data();
    void showDeviceWidget();
    void showDeviceWidgetParentGoneBeforeTheTimer();
    void showDeviceWidgetParentGoneDuringExec();
    void testSoundPathByLanguage_data();
    void testSoundPathByLanguage();
    void choiceSelectsOnlyWhenTheEngineDiffers_data();
    void choiceSelectsOnlyWhenTheEngineDiffers();
    void testsReachTheEngine();
    void levelsReachTheBoundViewOnly();
    void listsComeFromTheNewEngineAfterASwitch();

private:
    // Shared by all the tests, but replaced in init(), so what one test recorded is not seen by
    // the next.
    DeviceFixture f;
};

void tst_devicecontroller::init()
{
    // The assignment drops the whole previous state, including a whileWarningUp hook:
    // warningBoxIsNeverShownTwice() sets one that captures a local variable by reference, which
    // must not be called after that test has returned.
    f = DeviceFixture();
    f.setUp();
}

void tst_devicecontroller::cleanup()
{
    // QCOMPARE and QVERIFY leave a test function at the first failure, so wizards may still be
    // open here. They go first because a closing wizard lets go of the controller, which has to
    // exist at that moment.
    closeAllWizards();
    f.tearDown();
}

void tst_devicecontroller::modelKeysAndCurrentDevice()
{
    QCOMPARE(OrvelDeviceModel::deviceKey(3), QStringLiteral("devices/camera"));
    QCOMPARE(OrvelDeviceModel::deviceKey(1), QStringLiteral("devices/micphone"));
    QCOMPARE(OrvelDeviceModel::deviceKey(2), QStringLiteral("devices/audio"));
    // A type outside the three known ones, here 7, falls through to the speaker's key instead of
    // giving an empty one.
    QCOMPARE(OrvelDeviceModel::deviceKey(7), QStringLiteral("devices/audio"));

    OrvelDeviceModel &m = *f.model;
    m.clearDevices();
    QVERIFY(m.getDevices(3).isEmpty());
    m.addDevice({"Cam A", "c1", 3});
    m.addDevice({"Cam B", "c2", 3});
    m.setCurDeviceId(3, QString()); // nothing chosen: no current device, even with devices listed
    QCOMPARE(m.getCurDevice(3), OrvelDeviceInfo());
    m.setCurDeviceId(3, "c2");
    // The choice is written through to the settings under deviceKey(3), not merely kept in the
    // model.
    QCOMPARE(OrvelIniValue::getNormalValue("devices/camera").toString(), QStringLiteral("c2"));
    QCOMPARE(m.getCurDevice(3), (OrvelDeviceInfo{"Cam B", "c2", 3}));
    // An id that matches no listed device gives a default-constructed entry; the earlier match c2
    // must not linger as the current device.
    m.setCurDeviceId(3, "gone");
    QCOMPARE(m.getCurDevice(3), OrvelDeviceInfo());
}

void tst_devicecontroller::deviceChange_data()
{
    QTest::addColumn<OvLiveDeviceMap>("before");
    QTest::addColumn<StoredIds>("stored");
    QTest::addColumn<OvLiveDeviceMap>("after");
    QTest::addColumn<QStringList>("events");

    // devmap() takes the ids in type order: microphones, speakers, cameras. The rows below differ
    // from this full set by a device or two, and the chosen ids are the first of each type.
    const OvLiveDeviceMap full = devmap({"m1", "m2"}, {"s1", "s2"}, {"c1", "c2"});
    const StoredIds chosen{{1, "m1"}, {2, "s1"}, {3, "c1"}};
    const QString in = OrvelEvents::DEVICE_INSERT_EVENT;
    const QString out = OrvelEvents::DEVICE_OUT_EVENT;
    QTest::newRow("first update only fills") << OvLiveDeviceMap() << StoredIds{} << full << QStringList();
    QTest::newRow("chosen camera out") << full << chosen << devmap({"m1", "m2"}, {"s1", "s2"}, {"c2"}) << QStringList{out};
    QTest::newRow("chosen camera back") << devmap({"m1", "m2"}, {"s1", "s2"}, {"c2"}) << chosen << full << QStringList{in};
    QTest::newRow("another camera in") << devmap({"m1", "m2"}, {"s1", "s2"}, {"c1"}) << chosen << full << QStringList();
    QTest::newRow("another speaker out") << full << chosen << devmap({"m1", "m2"}, {"s1"}, {"c1", "c2"}) << QStringList();
    QTest::newRow("microphone and camera gone at once: one event")
        << full << chosen << devmap({"m2"}, {"s1", "s2"}, {"c2"}) << QStringList{out};
    // Type 2 is looked at before type 3: s1 returning raises the insert event, and the loss of c1
    // in the same update then raises nothing more.
    QTest::newRow("speaker back while camera gone: the earlier type decides")
        << devmap({"m1"}, {"s2"}, {"c1"}) << chosen << devmap({"m1"}, {"s1", "s2"}, {}) << QStringList{in};
    // Within a type the additions are looked at before the removals. Here s3 arrives and is not
    // the chosen speaker, which settles type 2 without an event, although the chosen s1 went in
    // the same update.
    QTest::newRow("new one in and chosen one out in one type: the addition decides")
        << full << chosen << devmap({"m1", "m2"}, {"s2", "s3"}, {"c1", "c2"}) << QStringList();
    // The same rule with the other outcome: m1 is the addition and also the chosen microphone, so
    // the insert event is raised and the loss of m3 does not matter.
    QTest::newRow("chosen one back and another out in one type")
        << devmap({"m2", "m3"}, {"s1"}, {"c1"}) << chosen << devmap({"m1", "m2"}, {"s1"}, {"c1"}) << QStringList{in};
    // Lists are compared by id. Both cameras get new names while c1 and c2 stay, so nothing counts
    // as added or removed.
    QTest::newRow("renamed device is no change")
        << full << chosen << OvLiveDeviceMap{{1, devs({"m1", "m2"})}, {2, devs({"s1", "s2"})}, {3, {{"Renamed", "c1"}, {"x", "c2"}}}}
        << QStringList();
}

void tst_devicecontroller::deviceChange()
{
    QFETCH(OvLiveDeviceMap, before);
    QFETCH(StoredIds, stored);
    QFETCH(OvLiveDeviceMap, after);
    QFETCH(QStringList, events);
    // This first update sets the starting lists. The choices are stored after it because an update
    // with nothing stored writes the first device of each type as the choice, and the row's own
    // ids must win.
    f.update(before);
    for (auto it = stored.begin(); it != stored.end(); ++it)
        f.store(it.key(), it.value());
    // Drops whatever the setup raised, so the comparison below sees the events of the second
    // update alone.
    f.events.clear();
    QSignalSpy updated(f.model, &OrvelDeviceModel::onDeviceUpdated);

    f.update(after);
    QCOMPARE(f.events, events);
    // One signal per update, however many types changed and even when no event was raised; views
    // can refill once per update.
    QCOMPARE(updated.count(), 1);
    // The model holds the engine's lists afterwards, whatever was raised.
    for (int type : {1, 2, 3}) {
        QStringList ids;
        for (const OrvelDeviceInfo &d : f.model->getDevices(type))
            ids << d.id;
        QStringList expected;
        for (const OvLiveDevice &d : after.value(type))
            expected << d.second;
        // Compared as lists, so a changed order fails as well as a missing or extra id.
        QCOMPARE(ids, expected);
    }
    // A chosen device that went stays chosen.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        QCOMPARE(f.stored(it.key()), it.value());
}

void tst_devicecontroller::currentDevice_data()
{
    QTest::addColumn<StoredIds>("stored");
    QTest::addColumn<StoredIds>("engineCurrent");
    QTest::addColumn<StoredIds>("storedAfter");
    QTest::addColumn<QStringList>("selections");

    // The expected calls are compared in order, and that order is speaker, camera, microphone, not
    // the numeric order of the types.
    QTest::newRow("nothing stored: the first of each, handed to the engine")
        << StoredIds{} << StoredIds{} << StoredIds{{1, "m1"}, {2, "s1"}, {3, "c1"}}
        << QStringList{"selectSpeaker(s1)", "selectCamera(c1)", "selectMicphone(m1)"};
    QTest::newRow("stored choices are handed over")
        << StoredIds{{1, "m2"}, {2, "s2"}, {3, "c2"}} << StoredIds{} << StoredIds{{1, "m2"}, {2, "s2"}, {3, "c2"}}
        << QStringList{"selectSpeaker(s2)", "selectCamera(c2)", "selectMicphone(m2)"};
    // The engine already reports s1 and c1, so neither is replaced although s2 and c2 are stored,
    // and the stored ids are not overwritten either. Store and engine may therefore differ after
    // an update. The microphone has no current device in the engine, so m2 is handed over.
    QTest::newRow("an engine with a device keeps it")
        << StoredIds{{1, "m2"}, {2, "s2"}, {3, "c2"}} << StoredIds{{2, "s1"}, {3, "c1"}}
        << StoredIds{{1, "m2"}, {2, "s2"}, {3, "c2"}} << QStringList{"selectMicphone(m2)"};
    // The fallback to the first device applies where nothing is stored. The camera id "gone" is in
    // no list, yet it is kept and even passed to the engine, while the microphone and speaker take
    // m1 and s1.
    QTest::newRow("a stored device that is gone stays stored")
        << StoredIds{{3, "gone"}} << StoredIds{} << StoredIds{{1, "m1"}, {2, "s1"}, {3, "gone"}}
        << QStringList{"selectSpeaker(s1)", "selectCamera(gone)", "selectMicphone(m1)"};
}

void tst_devicecontroller::currentDevice()
{
    QFETCH(StoredIds, stored);
    QFETCH(StoredIds, engineCurrent);
    QFETCH(StoredIds, storedAfter);
    QFETCH(QStringList, selections);
    for (auto it = stored.begin(); it != stored.end(); ++it)
        f.store(it.key(), it.value());
    const OvLiveDeviceMap map = devmap({"m1", "m2"}, {"s1", "s2"}, {"c1", "c2"});
    f.devices()->setDeviceMap(map);
    for (auto it = engineCurrent.begin(); it != engineCurrent.end(); ++it)
        f.devices()->setCurrent(it.key(), {"Device " + it.value(), it.value()});
    // Cleared after the engine has been prepared, so selections() reports just what the update
    // causes.
    f.engine->clearCalls();
    f.update(map);
    for (int type : {1, 2, 3})
        QCOMPARE(f.stored(type), storedAfter.value(type));
    QCOMPARE(f.selections(), selections);
}

void tst_devicecontroller::listsFollowTheEngineInOrder()
{
    f.update(devmap({"m2", "m1"}, {"s1"}, {"c3", "c1", "c2"}));
    QCOMPARE(f.model->getDevices(3).size(), 3);
    QCOMPARE(f.model->getDevices(3).at(0), (OrvelDeviceInfo{"Device c3", "c3", 3}));
    // The engine listed m2 before m1, so m1 must be at index 1; sorting by id or name would put it
    // at 0.
    QCOMPARE(f.model->getDevices(1).at(1), (OrvelDeviceInfo{"Device m1", "m1", 1}));
    // Each update refills rather than adds.
    f.update(devmap({"m1"}, {"s1"}, {"c1"}));
    QCOMPARE(f.model->getDevices(3).size(), 1);
}

void tst_devicecontroller::unknownDeviceTypeIsIgnored()
{
    OvLiveDeviceMap map = devmap({"m1"}, {"s1"}, {"c1"});
    map.insert(9, devs({"x1", "x2"}));
    // The text must match exactly, and QTest fails the test if the message does not arrive, so
    // this line also checks that the warning is logged with the right type and entry count.
    QTest::ignoreMessage(QtWarningMsg, "device list of unknown type 9 ignored, 2 entries");
    f.update(map);
    QVERIFY(!f.model->deviceMap().contains(9));
    QCOMPARE(f.model->getDevices(1).size(), 1);
}

void tst_devicecontroller::deviceSetting_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<OvLiveDeviceMap>("map");
    QTest::addColumn<bool>("viewBound");
    QTest::addColumn<QString>("warning"); // empty: no box

    const QString student = QString::fromUtf8("您的音视频设备有变动，建议您重新进行设备测试！");
    const QString teacher = QStringLiteral("It sees that your device have changed, you'd better detecting again!");
    const OvLiveDeviceMap noSpeaker = devmap({"m1"}, {}, {"c1"});
    const OvLiveDeviceMap full = devmap({"m1"}, {"s1"}, {"c1"});
    // A missing key is not the same as an empty list. noSpeaker has type 2 with no entries and
    // leads to the box; this map lacks type 2 altogether, counts as incomplete and leads to a
    // logged error without a box.
    const OvLiveDeviceMap twoTypes{{1, devs({"m1"})}, {3, devs({"c1"})}};
    QTest::newRow("student, no speaker") << OrvelRole::STUDENT << false << noSpeaker << false << student;
    QTest::newRow("teacher, no speaker") << OrvelRole::TEACHER << false << noSpeaker << false << teacher;
    QTest::newRow("student, no camera") << OrvelRole::STUDENT << false << devmap({"m1"}, {"s1"}, {}) << false << student;
    QTest::newRow("administrator") << OrvelRole::ADMIN << false << noSpeaker << false << QString();
    QTest::newRow("in class") << OrvelRole::STUDENT << true << noSpeaker << false << QString();
    QTest::newRow("every kind present") << OrvelRole::STUDENT << false << full << false << QString();
    QTest::newRow("only two types in the map") << OrvelRole::STUDENT << false << twoTypes << false << QString();
    QTest::newRow("a device view is bound") << OrvelRole::STUDENT << false << noSpeaker << true << QString();
}

void tst_devicecontroller::deviceSetting()
{
    QFETCH(int, role);
    QFETCH(bool, inClass);
    QFETCH(OvLiveDeviceMap, map);
    QFETCH(bool, viewBound);
    QFETCH(QString, warning);
    OrvelHelper::setRoleTypeForTesting(role);
    OrvelSessionData::instance().setInClass(inClass);
    f.update(devmap({"m1"}, {"s1"}, {"c1"})); // something is stored, so no wizard opens by itself
    std::unique_ptr<OrvelDeviceDetectWidget> bound;
    // Constructing the wizard is enough to bind it to the controller. It is never shown, so
    // openWizards() still has to be empty afterwards.
    if (viewBound)
        bound = std::make_unique<OrvelDeviceDetectWidget>();
    // Must be registered before the update that logs it. The match is exact, including the two
    // spaces, and for the two-type map the number is 2.
    if (map.size() < 3)
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("deviceMap size is:  %1").arg(map.size())));

    f.update(map);
    if (warning.isEmpty()) {
        QVERIFY(f.warnings.isEmpty());
        QCOMPARE(openWizards().size(), 0);
        return;
    }
    QCOMPARE(f.warnings.size(), 1);
    QCOMPARE(f.warnings.first().title, QStringLiteral("tarvo"));
    QCOMPARE(f.warnings.first().text, warning);
    // The flag has to be down again once the box is answered, or it would hold back the box of a
    // later update.
    QVERIFY(!f.controller->isWarningShown());
    // OK opened the wizard: without owner, not modal, and it is the bound view now.
    const QList<OrvelDeviceDetectWidget *> wizards = openWizards();
    QCOMPARE(wizards.size(), 1);
    QVERIFY(!wizards.first()->parentWidget());
    QVERIFY(!wizards.first()->isModal());
    QCOMPARE(f.controller->boundDeviceView(), static_cast<OrvelDeviceView *>(wizards.first()));
    // That wizard never leads to a completion, whatever it ends with.
    QTest::mousePress(wizards.first()->findChild<QWidget *>("btnStartUpClose"), Qt::LeftButton);
    // Carries out the wizard's deletion before the check, so an event raised while it is being
    // destroyed would be caught too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.events.contains(OrvelEvents::DEVICE_DETECT_COMPLETE));
}

void tst_devicecontroller::noDeviceOpensTheWizardWhichLetsGoWhenClosed()
{
    // No device anywhere and nothing stored: the wizard opens by itself, in class and for an
    // administrator too.
    OrvelHelper::setRoleTypeForTesting(OrvelRole::ADMIN);
    OrvelSessionData::instance().setInClass(true);
    // With no first device to fall back on, this update stores no choice, which keeps the
    // condition "nothing stored" true for the updates that follow.
    f.update(devmap({}, {}, {}));
    QList<OrvelDeviceDetectWidget *> wizards = openWizards();
    QCOMPARE(wizards.size(), 1);
    // The QPointer turns null when the wizard is deleted, which is how the test can tell freed
    // from merely hidden.
    QPointer<OrvelDeviceDetectWidget> first = wizards.first();
    QVERIFY(!first->isModal());
    QVERIFY(f.warnings.isEmpty());

    // While it is open no second one comes.
    f.update(devmap({}, {}, {}));
    QCOMPARE(openWizards().size(), 1);

    // Closed, it is freed and lets go of the controller, so a later update may prompt again.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(f.controller->boundDeviceView(), nullptr);
    // The lists are the same empty ones as before, so what allows the new wizard is that no view
    // is bound any more, not a change of devices.
    f.update(devmap({}, {}, {}));
    QCOMPARE(openWizards().size(), 1);
}

void tst_devicecontroller::warningBoxIsNeverShownTwice()
{
    f.update(devmap({"m1"}, {"s1"}, {"c1"}));
    int nested = 0;
    // Runs from inside the outer update, while its box is still up. The counter limits it to one
    // nested update; without it, a second box would call the hook again and the test would recurse
    // without end instead of failing.
    f.whileWarningUp = [this, &nested]() {
        // Another update arrives while the box is up: no second box.
        if (nested++ == 0) {
            QVERIFY(f.controller->isWarningShown());
            f.update(devmap({"m1"}, {}, {"c1"}));
        }
    };
    f.update(devmap({"m1"}, {}, {"c1"}));
    // One box and one wizard for both updates together: the nested one is absorbed and not queued
    // for later.
    QCOMPARE(f.warnings.size(), 1);
    QCOMPARE(openWizards().size(), 1);
}

void tst_devicecontroller::showDeviceWidget_data()
{
    // Holds the object name of the button to press, or one of the words "esc" and "close", which
    // showDeviceWidget() handles separately.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("complete");
    QTest::newRow("Confirm") << "btnDetectFinish" << true;
    QTest::newRow("close button") << "btnStartUpClose" << true;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("closed by the system") << "close" << false;
}

void tst_devicecontroller::showDeviceWidget()
{
    QFETCH(QString, how);
    QFETCH(bool, complete);
    f.update(devmap({"m1"}, {"s1"}, {"c1"}));
    QWidget settings;
    settings.resize(900, 600);
    settings.show();
    QPointer<OrvelDeviceDetectWidget> seen;
    bool opened = false;
    bool modal = false;
    // The modal wizard runs its own event loop inside exec(), so the test can reach it only from
    // something that loop delivers, here a timer.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&]() {
        auto *wizard = qobject_cast<OrvelDeviceDetectWidget *>(QApplication::activeModalWidget());
        // The timer keeps firing every 5 ms and may find the same wizard again, so the action is
        // limited to the first time.
        if (!wizard || opened)
            return;
        opened = true;
        seen = wizard;
        // Noted while the wizard is alive and checked after the loop; a QVERIFY in the lambda
        // would leave the lambda alone and not the test.
        modal = wizard->isModal() && wizard->parentWidget() == &settings;
        if (how == "esc")
            QTest::keyClick(wizard, Qt::Key_Escape);
        else if (how == "close")
            wizard->close();
        else
            QTest::mousePress(wizard->findChild<QWidget *>(how), Qt::LeftButton);
    });
    poll.start(5);
    // If the wizard's exec() ran inside the dispatch, its loop would fire the poll timer and set
    // opened before this call returned, which the check below would notice.
    OrvelEvents::dispatch(OrvelEvents::SHOW_DEVICE_WIDGET, static_cast<QWidget *>(&settings));
    // The dispatch returns before the wizard opens.
    QVERIFY(!opened);
    QTRY_VERIFY(opened);
    QTRY_VERIFY(!seen); // destroyed when exec returned
    QVERIFY(modal);
    QCOMPARE(f.events.contains(OrvelEvents::DEVICE_DETECT_COMPLETE), complete);
    // The view must be released on every way out, or the controller would keep a pointer to the
    // destroyed wizard.
    QCOMPARE(f.controller->boundDeviceView(), nullptr);
}

void tst_devicecontroller::showDeviceWidgetParentGoneBeforeTheTimer()
{
    auto *settings = new QWidget;
    OrvelEvents::dispatch(OrvelEvents::SHOW_DEVICE_WIDGET, settings);
    // Deleted between the dispatch and the delayed opening, so the controller is left with a
    // request whose owner no longer exists.
    delete settings;
    // Gives the delayed opening time to run. The request must then be dropped altogether: no modal
    // wizard and none without an owner.
    QTest::qWait(20);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(openWizards().size(), 0);
}

void tst_devicecontroller::showDeviceWidgetParentGoneDuringExec()
{
    f.update(devmap({"m1"}, {"s1"}, {"c1"}));
    QPointer<QWidget> settings = new QWidget;
    settings->show();
    QPointer<OrvelDeviceDetectWidget> seen;
    bool opened = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&]() {
        if (auto *wizard = qobject_cast<OrvelDeviceDetectWidget *>(QApplication::activeModalWidget()); wizard && !opened) {
            opened = true;
            seen = wizard;
            // Start the microphone test, then the settings window goes, taking the wizard with it.
            QTest::mousePress(wizard->findChild<QWidget *>("btnStartDeviceDetect"), Qt::LeftButton);
            QTest::mousePress(wizard->findChild<QWidget *>("btnHear"), Qt::LeftButton);
            // Deferred, so the deletion happens in the wizard's own loop after this handler
            // returns. The parent then destroys its child dialog while exec() is still on the
            // stack, which is the case under test: the controller must not touch the wizard when
            // exec() returns.
            settings->deleteLater();
        }
    });
    poll.start(5);
    OrvelEvents::dispatch(OrvelEvents::SHOW_DEVICE_WIDGET, static_cast<QWidget *>(settings.data()));
    QTRY_VERIFY(opened);
    QTRY_VERIFY(!settings);
    QVERIFY(!seen);
    QVERIFY(!f.events.contains(OrvelEvents::DEVICE_DETECT_COMPLETE));
    // The microphone test it started ended with it.
    const auto micTests = f.engine->callsNamed("devices.enableMicphoneTest");
    // The first call is the start made on entering the microphone step. The second must be the
    // stop, made although nobody answered that step, or the engine would go on measuring for a
    // wizard that is gone.
    QCOMPARE(micTests.size(), 2);
    QCOMPARE(micTests.last().args, QVariantList{false});
}

void tst_devicecontroller::testSoundPathByLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "EN_US" << "/audioTest/teacherPlayerTest.mp3";
    QTest::newRow("Chinese") << "ZH_CN" << "/audioTest/studentPlayerTest.mp3";
    QTest::newRow("not set") << "" << "/audioTest/studentPlayerTest.mp3";
}

void tst_devicecontroller::testSoundPathByLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    // The controller already exists at this point, so the new language must take effect without
    // building another one.
    OrvelIniValue::setNormalValue("app/language", language);
    f.engine->clearCalls();
    f.controller->playTestSound(true);
    f.controller->playTestSound(false);
    const QString path = QCoreApplication::applicationDirPath() + file;
    const auto calls = f.engine->callsNamed("devices.playTestAudio");
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).args, (QVariantList{path, true}));
    QCOMPARE(calls.at(1).args, (QVariantList{path, false})); // the path goes with a stop too
}

void tst_devicecontroller::choiceSelectsOnlyWhenTheEngineDiffers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("engineCurrent");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("selections");
    QTest::newRow("speaker differs") << 2 << "s1" << "s2" << QStringList{"selectSpeaker(s2)"};
    QTest::newRow("speaker same") << 2 << "s2" << "s2" << QStringList();
    QTest::newRow("camera differs") << 3 << "c1" << "c2" << QStringList{"selectCamera(c2)"};
    QTest::newRow("camera same") << 3 << "c2" << "c2" << QStringList();
    QTest::newRow("microphone differs") << 1 << "m1" << "m2" << QStringList{"selectMicphone(m2)"};
    QTest::newRow("microphone same") << 1 << "m2" << "m2" << QStringList();
}

void tst_devicecontroller::choiceSelectsOnlyWhenTheEngineDiffers()
{
    QFETCH(int, type);
    QFETCH(QString, engineCurrent);
    QFETCH(QString, chosen);
    QFETCH(QStringList, selections);
    f.update(devmap({"m1", "m2"}, {"s1", "s2"}, {"c1", "c2"}));
    // Set after the update, which has stored the first device of the type and may have selected
    // it. In the row "speaker same" the store holds s1 and the engine s2, so choosing s2 changes
    // the store but needs no selectSpeaker call: the comparison is with the engine, not with the
    // stored id.
    f.devices()->setCurrent(type, {"x", engineCurrent});
    f.engine->clearCalls();
    if (type == 1)
        f.controller->setCurMicId(chosen);
    else if (type == 2)
        f.controller->setCurAudioId(chosen);
    else
        f.controller->setCurCameraId(chosen);
    // The choice is stored in every row, including those where the engine is left alone.
    QCOMPARE(f.stored(type), chosen);
    QCOMPARE(f.selections(), selections);
    QCOMPARE(type == 1 ? f.controller->getCurMicId() : type == 2 ? f.controller->getCurAudioId() : f.controller->getCurCameraId(),
             chosen);
}

void tst_devicecontroller::testsReachTheEngine()
{
    OvCpuVideoRender render;
    f.engine->clearCalls();
    f.controller->setCameraTest(&render, true);
    f.controller->setMicphoneTest(true);
    f.controller->setMicphoneTest(false);
    f.controller->setCameraTest(&render, false);
    f.controller->switchDownloadLine(true);
    f.controller->switchDownloadLine(false);
    const QList<OvRecordedCall> calls = f.engine->calls();
    QStringList names;
    for (const OvRecordedCall &c : calls) {
        // Queries are skipped, so the controller may ask the engine things without upsetting the
        // expected list. The first argument is added as text; a view pointer has no text form,
        // hence the empty parentheses of setupLocalVideo() below.
        if (!c.query)
            names << c.name + (c.args.isEmpty() ? QString() : "(" + c.args.first().toString() + ")");
    }
    // The view is handed over before the camera test starts, so the first picture has somewhere to
    // go, and it is taken away before the test stops.
    QCOMPARE(names, (QStringList{"setupLocalVideo()", "devices.enableCameraTest(true)", "devices.enableMicphoneTest(true)",
                                 "devices.enableMicphoneTest(false)", "setupLocalVideo()", "devices.enableCameraTest(false)"}));
    QCOMPARE(f.engine->callsNamed("setupLocalVideo").at(0).args.first().value<IOvLiveVideoView *>(),
             static_cast<IOvLiveVideoView *>(&render));
    // Stopping passes a null view even though the caller gave &render again, so the engine does
    // not hold on to a widget that may soon be destroyed.
    QCOMPARE(f.engine->callsNamed("setupLocalVideo").at(1).args.first().value<IOvLiveVideoView *>(), nullptr);
    // The download line is switched through an event; the list of engine calls above holds no
    // trace of it.
    QCOMPARE(f.events, (QStringList{"SWITCH_DOWNLOAD_LINE(main)", "SWITCH_DOWNLOAD_LINE(backup)"}));
}

void tst_devicecontroller::levelsReachTheBoundViewOnly()
{
    f.update(devmap({"m1"}, {"s1"}, {"c1"}));
    // Without a view a level goes nowhere (and nothing breaks).
    f.engine->post(&OvLiveObject::onLiveVolumeChange, QStringLiteral("someone"), 40);
    // Delivers the level of 40 now, while no view exists, so that it cannot reach the wizard built
    // next.
    QCoreApplication::processEvents();
    // Bound by its constructor and never shown: levels reach the bar whether or not the window is
    // visible.
    OrvelDeviceDetectWidget wizard;
    auto *bar = wizard.findChild<QProgressBar *>("micphoneVolumeProgress");
    QVERIFY(bar);
    f.engine->post(&OvLiveObject::onLiveVolumeChange, QString(), 73);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 73);
}

void tst_devicecontroller::listsComeFromTheNewEngineAfterASwitch()
{
    f.update(devmap({"m1"}, {"s1"}, {"c1"}));
    OvRecordingLiveEngine *old = f.engine;
    // The facade lets go before the switch and connects again after it, when the manager already
    // hands out the new engine.
    OrvelAppFacade::instance().disconnectLiveEngine();
    QVERIFY(OvLiveEngineManager::instance().switchLiveEngine(1));
    // The fixture must follow the switch, because update() and the call checks below go through
    // f.engine.
    f.engine = OvRecordingLiveEngine::current();
    QVERIFY(f.engine != old);
    OrvelAppFacade::instance().connectLiveEngine();
    // The new engine is asked for its devices at once.
    QCOMPARE(f.engine->callsNamed("devices.refreshDevices").size(), 1);
    f.update(devmap({"m9"}, {"s9"}, {"c9"}));
    QCOMPARE(f.model->getDevices(3).first().id, QStringLiteral("c9"));
    // The old engine is not listened to any more.
    old->liveObject()->blockSignals(false);
    old->recordingDevices()->setDeviceMap(devmap({"m1"}, {"s1"}, {"c1"}));
    old->post(&OvLiveObject::onLiveDeviceUpdate);
    QCoreApplication::processEvents();
    QCOMPARE(f.model->getDevices(3).first().id, QStringLiteral("c9"));
}

// Creates the QApplication that the widgets need. The include after it is required because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_devicecontroller)
#include "tst_devicecontroller.moc"
