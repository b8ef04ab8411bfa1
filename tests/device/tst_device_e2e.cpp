// End to end under a real X server with the private sound server and the test camera: sign in at
// the stand-in, open the device test over the home window, walk its four steps (the sound reaches
// the speaker, the level follows the sine microphone, the test picture shows), confirm; then, with
// the in-class popup open, unplug and replug the chosen speaker.
#include "DeployStandIn.h"
#include "StandInService.h"
#include "TestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "app/OrvelStartup.h"
#include "app/OrvelViewManager.h"
#include "controller/OrvelDeviceController.h"
#include "model/OrvelDeviceModel.h"
#include "view/device/OrvelDeviceDetectWidget.h"
#include "view/device/OrvelDeviceSettingWidget.h"
#include "view/login/OrvelLoginWidget.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"

#include "NxEventDispatcher.h"
#include "OvCpuVideoRender.h"
#include "OvLiveEngineManager.h"
#include "OvLocalDeviceManager.h"
#include "OvMicLevelMeter.h"
#include "OvTestCamera.h"
#include "OvTestSoundPlayer.h"

#include <QAudioDeviceInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include "view/common/OrvelMessagePresenter.h"

#include <QDialog>
#include <QtTest>

namespace {
QString pactl(const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    const bool done = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
}

// The module index of the null sink that makes the named speaker.
QString sinkModule(const QString &sink)
{
    for (const QString &line : pactl({"list", "short", "modules"}).split('\n')) {
        const QStringList cols = line.split('\t');
        if (cols.size() >= 3 && cols.at(1) == "module-null-sink" && cols.at(2).contains("sink_name=" + sink))
            return cols.at(0);
    }
    return QString();
}

void click(QWidget *root, const char *name)
{
    auto *b = root->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b && b->isVisible(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

class tst_device_e2e : public QObject
{
    Q_OBJECT
private slots:
    void deviceTestAndPopup();

private:
    void walkWizard(OrvelDeviceDetectWidget *wizard);
    QStringList events;
    bool walked = false;
};

void tst_device_e2e::walkWizard(OrvelDeviceDetectWidget *wizard)
{
    auto *devices = static_cast<OvLocalDeviceManager *>(OvLiveEngineManager::instance().getLiveEngine()->deviceManager());
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    click(wizard, "btnStartDeviceDetect");
    QTRY_COMPARE(wizard->step(), 1);

    // Speaker: the tune plays on the null sink, and the sink's monitor hears it.
    OvMicLevelMeter monitor;
    QList<int> heard;
    connect(&monitor, &OvMicLevelMeter::levelMeasured, this, [&heard](int level) { heard << level; });
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (info.deviceName() == QLatin1String("tarvo_speaker.monitor"))
            QVERIFY(monitor.start(info.deviceName()));
    }
    QVERIFY(monitor.isRunning());
    QCOMPARE(wizard->findChild<QComboBox *>("audioCombox")->currentData().toString(), QStringLiteral("tarvo_speaker"));
    click(wizard, "btnPlayAudio");
    QTRY_VERIFY(wizard->isPlayingAudio());
    QTRY_VERIFY_WITH_TIMEOUT(devices->testSoundPlayer() && devices->testSoundPlayer()->processedUSecs() > 200000, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty() && *std::max_element(heard.begin(), heard.end()) > 10, 10000);
    click(wizard, "btnHear");
    QTRY_COMPARE(wizard->step(), 2);
    QVERIFY(!devices->testSoundPlayer()->isActive());

    // Microphone: the bar follows the sine source, the default microphone.
    auto *bar = wizard->findChild<QProgressBar *>("micphoneVolumeProgress");
    QCOMPARE(wizard->findChild<QComboBox *>("micCombox")->currentData().toString(), QStringLiteral("tarvo_sine_mic"));
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 20, 10000);
    click(wizard, "btnSeeAudio");
    QTRY_COMPARE(wizard->step(), 3);
    QVERIFY(!devices->micphoneMeter());

    // Camera: the test picture in videoPanel, moving.
    auto *render = wizard->findChild<OvCpuVideoRender *>();
    QVERIFY(render && render->parentWidget()->objectName() == QLatin1String("videoPanel"));
    QCOMPARE(wizard->findChild<QComboBox *>("camCombox")->currentData().toString(), OvTestCamera::deviceId());
    QTRY_VERIFY(!render->currentFrame().isNull());
    const QImage first = render->currentFrame();
    QTRY_VERIFY(render->currentFrame() != first);
    click(wizard, "btnSeeCamera");
    QTRY_COMPARE(wizard->step(), 4);
    QVERIFY(!devices->cameraTestCapture());

    // The report shows the answers; Confirm ends it.
    for (const char *label : {"labelAudioResult", "labelMicphoneResult", "labelCameraResult"})
        QCOMPARE(wizard->findChild<QLabel *>(QLatin1String(label))->property("result").toBool(), true);
    walked = true;
    click(wizard, "btnDetectFinish");
    QTRY_VERIFY(!wizard->isVisible());
}

void tst_device_e2e::deviceTestAndPopup()
{
    // After the sign-in the update check finds nothing and asks for the current notice: its dialog
    // would wait for a person here.
    OrvelMessagePresenter::setDialogHandlerForTesting([](QDialog *) { return int(QDialog::Rejected); });
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("needs the private sound server (run_isolated.sh xvfb)");
    StandInService standin;
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    const QString deploy = TestSupport::testTmpDir() + QStringLiteral("/tarvo-deploy.ini");
    QVERIFY(DeployStandIn::writeFile(standin, deploy));
    QVERIFY(DeployStandIn::load(deploy));
    for (const char *event : {OrvelEvents::DEVICE_INSERT_EVENT, OrvelEvents::DEVICE_OUT_EVENT, OrvelEvents::DEVICE_DETECT_COMPLETE}) {
        const QString name = QString::fromLatin1(event);
        NxEventDispatcher::instance().registEventHandle(
            name, NxEventHandle{QStringLiteral("device-e2e"), [this, name](const QString &, const NxAny &) { events << name; }});
    }

    OrvelApp app;
    OrvelStartup::start(app);
    auto *login = qobject_cast<OrvelLoginWidget *>(app.viewManager()->currentWindow());
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowExposed(login));
    const StandInService::Account student = StandInService::student();
    QTest::keyClicks(login->findChild<QLineEdit *>("editMobile"), student.username);
    QTest::keyClicks(login->findChild<QLineEdit *>("editPassword"), student.password);
    QTest::mouseClick(login->findChild<QPushButton *>("btnLogin"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<OrvelStuScheduleWidget *>(app.viewManager()->currentWindow()), 15000);
    QWidget *home = app.viewManager()->currentWindow();
    QVERIFY(QTest::qWaitForWindowExposed(home));

    // The devices of this machine reached the model, the first of each kind chosen.
    auto *model = qobject_cast<OrvelDeviceModel *>(dynamic_cast<QObject *>(OrvelAppFacade::instance().getModel("orvel_device")));
    QVERIFY(model);
    QTRY_COMPARE(model->getCurDeviceId(2), QStringLiteral("tarvo_speaker"));
    QCOMPARE(model->getCurDeviceId(3), OvTestCamera::deviceId());
    QVERIFY(events.isEmpty());

    // The wizard, modal over the home window, walked by a timer inside its own loop.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&]() {
        auto *wizard = qobject_cast<OrvelDeviceDetectWidget *>(QApplication::activeModalWidget());
        if (!wizard || !wizard->isVisible())
            return;
        poll.stop();
        QCOMPARE(wizard->parentWidget(), home);
        walkWizard(wizard);
        if (wizard->isVisible())
            wizard->reject(); // a failed step must not leave the test waiting on the dialog
    });
    poll.start(20);
    OrvelEvents::dispatch(OrvelEvents::SHOW_DEVICE_WIDGET, home);
    QTRY_VERIFY_WITH_TIMEOUT(walked, 60000);
    QTRY_COMPARE(events, QStringList{OrvelEvents::DEVICE_DETECT_COMPLETE});

    // The popup: the chosen speaker unplugged and plugged again.
    auto *devices = static_cast<OvLocalDeviceManager *>(OvLiveEngineManager::instance().getLiveEngine()->deviceManager());
    devices->setPollInterval(50);
    auto *popup = new OrvelDeviceSettingWidget(home);
    popup->move(600, 300);
    popup->show();
    auto *speakers = popup->findChild<QComboBox *>("audioBox");
    QCOMPARE(speakers->currentData().toString(), QStringLiteral("tarvo_speaker"));
    events.clear();
    const QString module = sinkModule("tarvo_speaker");
    QVERIFY(!module.isEmpty());
    bool ok = false;
    pactl({"unload-module", module}, &ok);
    QVERIFY(ok);
    QTRY_COMPARE_WITH_TIMEOUT(events, QStringList{OrvelEvents::DEVICE_OUT_EVENT}, 10000);
    QCOMPARE(speakers->findData(QStringLiteral("tarvo_speaker")), -1);
    QVERIFY(!pactl({"load-module", "module-null-sink", "sink_name=tarvo_speaker"}).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(events, (QStringList{OrvelEvents::DEVICE_OUT_EVENT, OrvelEvents::DEVICE_INSERT_EVENT}), 10000);
    QCOMPARE(speakers->currentData().toString(), QStringLiteral("tarvo_speaker"));
    QCOMPARE(model->getCurDeviceId(2), QStringLiteral("tarvo_speaker"));

    QPointer<OrvelDeviceSettingWidget> gone = popup;
    click(popup, "btnClose");
    QTRY_VERIFY(!gone);
    for (const char *event : {OrvelEvents::DEVICE_INSERT_EVENT, OrvelEvents::DEVICE_OUT_EVENT, OrvelEvents::DEVICE_DETECT_COMPLETE})
        NxEventDispatcher::instance().removeEventHandle(QString::fromLatin1(event), NxEventHandle{QStringLiteral("device-e2e"), {}});
    OrvelEvents::dispatch(OrvelEvents::APP_QUIT_EVENT);
}

QTEST_MAIN(tst_device_e2e)
#include "tst_device_e2e.moc"
