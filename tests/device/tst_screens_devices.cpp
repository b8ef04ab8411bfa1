// Screenshots of the device test and the in-class popup in both languages (saved when
// TARVO_SCREENSHOT_DIR is set), on the private sound server with the test camera, so the pages show
// a moving level and the test picture. Without the variable the same pages are still built and checked.
#include "ScreenshotSupport.h"
#include "TestSupport.h"

#include "app/OrvelAppFacade.h"
#include "controller/OrvelDeviceController.h"
#include "model/OrvelDeviceModel.h"
#include "utils/OrvelTranslator.h"
#include "utils/OrvelViewIds.h"
#include "view/device/OrvelDeviceDetectWidget.h"
#include "view/device/OrvelDeviceSettingWidget.h"

#include "OvCpuVideoRender.h"
#include "OvLiveEngineManager.h"
#include "OvTestCamera.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {
// Finds the button by object name and clicks its centre. A missing button fails the test but
// returns only from this helper.
void press(QWidget *root, const char *name)
{
    auto *b = root->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

// The model, controller and engine are set up once and shared by both language rows; the widgets
// are built anew for each row.
class tst_screens_devices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void screens_data();
    void screens();
};

void tst_screens_devices::initTestCase()
{
    // The camera is plugged in first, so it is already there when the engine and the model look
    // for devices.
    OvTestCamera::setPlugged(true);
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelAppFacade::instance().registerModel(new OrvelDeviceModel(QString::fromLatin1(OrvelViewIds::DEVICE)));
    auto *controller = new OrvelDeviceController(QString::fromLatin1(OrvelViewIds::DEVICE));
    OrvelAppFacade::instance().registerController(controller);
    // getModel() returns a type that is cast across to QObject first; qobject_cast can then find
    // the concrete model.
    auto *model = qobject_cast<OrvelDeviceModel *>(dynamic_cast<QObject *>(OrvelAppFacade::instance().getModel("orvel_device")));
    // The device list may arrive later, so this waits until a camera (kind 3) is listed. The
    // camera step needs one.
    QTRY_VERIFY(!model->getDevices(3).isEmpty());
}

void tst_screens_devices::cleanupTestCase()
{
    // The model and the controller go before the engine they work with is released.
    OrvelAppFacade::instance().destroy();
    OvLiveEngineManager::instance().releaseLiveEngine();
}

// The suffix keeps the pictures of the two languages apart, as in device_wizard_start_zh. The
// start text shows that the language really took effect.
void tst_screens_devices::screens_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("startText");
    QTest::newRow("Chinese") << "ZH_CN" << "zh" << QString::fromUtf8("开始");
    QTest::newRow("English") << "EN_US" << "en" << "Start";
}

void tst_screens_devices::screens()
{
    QFETCH(QString, language);
    QFETCH(QString, suffix);
    QFETCH(QString, startText);
    // Installed before the wizard is built, so its texts are created in this language.
    OrvelTranslator::install(language);
    OrvelDeviceDetectWidget wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.findChild<QPushButton *>("btnStartDeviceDetect")->text(), startText);
    saveScreenshot(&wizard, "device_wizard_start_" + suffix);

    press(&wizard, "btnStartDeviceDetect");
    saveScreenshot(&wizard, "device_wizard_speaker_" + suffix);
    press(&wizard, "btnHear");
    // Real sound needs time: wait up to ten seconds for a level above 20, so the picture shows a
    // visibly filled bar.
    QTRY_VERIFY_WITH_TIMEOUT(wizard.findChild<QProgressBar *>("micphoneVolumeProgress")->value() > 20, 10000);
    saveScreenshot(&wizard, "device_wizard_microphone_" + suffix);
    press(&wizard, "btnSeeAudio");
    // Wait for the first camera frame, then let events run for 150 ms more so that it can be
    // painted.
    QTRY_VERIFY(!wizard.renderView()->currentFrame().isNull());
    QTest::qWait(150);
    saveScreenshot(&wizard, "device_wizard_camera_" + suffix);
    // Answered as not seen, so the report page shows a Fault beside two Good results.
    press(&wizard, "btnNotSeeCamera");
    saveScreenshot(&wizard, "device_wizard_report_" + suffix);
    press(&wizard, "btnDetectFinish");
    QVERIFY(!wizard.isVisible());

    QWidget classWindow;
    classWindow.resize(420, 380);
    // A dark class window behind the popup (a palette, so nothing cascades into the popup's style).
    QPalette dark = classWindow.palette();
    dark.setColor(QPalette::Window, QColor(0x2f, 0x32, 0x44));
    classWindow.setPalette(dark);
    classWindow.setAutoFillBackground(true);
    auto *popup = new OrvelDeviceSettingWidget(&classWindow);
    popup->move(40, 35);
    classWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&classWindow));
    // The speakers come from the running sound server, so only their presence is checked, not
    // their ids.
    QVERIFY(popup->findChild<QComboBox *>("audioBox")->count() >= 1);
    saveScreenshot(popup, "device_popup_" + suffix);
}

QTEST_MAIN(tst_screens_devices)
#include "tst_screens_devices.moc"
