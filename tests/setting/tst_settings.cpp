// The settings window and its controller: what each role sees, options stored at once, the language
// applied to the whole program, opening rules, and the cache page on real files.
#include "SettingTestSupport.h"
#include "TestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "controller/OrvelSettingController.h"
#include "log/OrvelLogger.h"
#include "model/OrvelDeviceModel.h"
#include "model/OrvelSettingModel.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelViewIds.h"
#include "view/setting/OrvelSettingWidget.h"

#include "AutoStartEntry.h"
#include "NxEventDispatcher.h"
#include "OvLiveEngineManager.h"
#include "OvTestCamera.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

using namespace SettingTestSupport;

// QDesktopServices::setUrlHandler() calls a slot by its name, so the receiver has to be a QObject
// with a slot taking one QUrl. The URLs are kept as a list, so a folder opened twice would show up
// as two entries.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// One OrvelApp serves all the tests, so the language, the capture mode and the auto-start entry
// carry over from one test to the next. Qt Test runs the slots in the order they are declared;
// firstStartIsChinese() depends on coming before the tests that call changeLanguage().
class TestSettings : public QObject
{
    Q_OBJECT
    std::unique_ptr<OrvelApp> app;
    // Looked up through the facade in initTestCase() and not deleted here.
    OrvelSettingController *controller = nullptr;
    Boxes boxes;
    // Parent of the windows under test. Those built on the stack are destroyed before it and leave
    // its list of children by themselves, so nothing is deleted twice.
    QWidget parent;

    // Gives null unless a child has both this object name and the type T. The callers use the
    // result without a check, so a widget renamed in the window has to be renamed here too.
    template <typename T>
    T *child(QWidget *window, const char *name)
    {
        return window->findChild<T *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        // A first start: no settings file yet.
        QVERIFY(!QFile::exists(OrvelIniValue::getNormalConfig()));
        OvLiveEngineManager::instance().setLiveEngineType(2);
        app = std::make_unique<OrvelApp>();
        app->registerModels();
        app->registerControllers();
        // The cast gives null for an unregistered controller and for one of another class alike. A
        // QVERIFY that fails in initTestCase() keeps Qt Test from running the test functions, so
        // they can use the pointer unchecked.
        controller = dynamic_cast<OrvelSettingController *>(OrvelAppFacade::instance().getController(OrvelViewIds::SETTING));
        QVERIFY(controller);
    }
    // Runs before each test function and before each row of a data-driven one. A test that needs
    // another role, as whatEachRoleSees() does, signs in again on top of this.
    void init()
    {
        // A new Boxes drops the texts, the questions and the chosen answer of the test before.
        boxes = Boxes();
        boxes.install();
        OrvelSessionData::instance().setInClass(false);
        signInAs(OrvelRole::STUDENT);
    }
    void cleanup() { Boxes::uninstall(); }
    // Without this the app would outlive parent, since members are destroyed in reverse order of
    // declaration.
    void cleanupTestCase() { app.reset(); }

    void firstStartIsChinese()
    {
        // The controller applied the saved language before any window: the default is Chinese.
        QCOMPARE(OrvelIniValue::getNormalValue(QStringLiteral("app/language")).toString(), QStringLiteral("ZH_CN"));
        // translate() gives back the source text when no installed translator knows it, so the
        // Chinese word proves that the translator is in place and not only that the setting was
        // saved.
        QCOMPARE(QCoreApplication::translate("OrvelSettingWidget", "Device"), QString::fromUtf8("设备"));
    }

    void whatEachRoleSees_data()
    {
        // The column names and types have to match the QFETCH lines of whatEachRoleSees().
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("sticker");
        // The teacher is the odd one out: no Chinese choice, but the face sticker option. The
        // other two rows expect the reverse.
        QTest::newRow("teacher") << OrvelRole::TEACHER << false << true;
        QTest::newRow("student") << OrvelRole::STUDENT << true << false;
        QTest::newRow("administrator") << OrvelRole::ADMIN << true << false;
    }
    void whatEachRoleSees()
    {
        QFETCH(int, role);
        QFETCH(bool, chinese);
        QFETCH(bool, sticker);
        // The window is given no role, so the sign-in has to come before it is built.
        signInAs(role);
        OrvelSettingWidget window(&parent);
        QCOMPARE(window.size(), QSize(804, 600));
        // The window is never shown here, so isVisible() would be false for all its children.
        // isHidden() tells whether the widget itself was hidden. The ! binds tighter than ==, so
        // this compares "not hidden" with the expected value.
        QVERIFY(!child<QRadioButton>(&window, "lanZH_CN")->isHidden() == chinese);
        QVERIFY(!child<QRadioButton>(&window, "lanEN_US")->isHidden());
        QCOMPARE(!child<QCheckBox>(&window, "cbxFaceSticker")->isHidden(), sticker);
        QCOMPARE(!child<QLabel>(&window, "labFaceSticker")->isHidden(), sticker);
        // The Device page comes first, its menu button checked.
        QCOMPARE(child<QStackedWidget>(&window, "stackedWidget")->currentWidget()->objectName(), QStringLiteral("itemDevice"));
        QVERIFY(child<QPushButton>(&window, "btnDevice")->isChecked());
    }

    void chineseIsStoredAndAppliedAtOnce()
    {
        // Starting from English makes the later click a real change, as a click on a radio button
        // that is already checked switches nothing.
        controller->changeLanguage(QStringLiteral("EN_US"));
        auto *devices = dynamic_cast<OrvelDeviceModel *>(OrvelAppFacade::instance().getModel(OrvelViewIds::DEVICE));
        QVERIFY(devices);
        // The generated test camera, chosen: the engine lists it, so list updates keep it.
        OvTestCamera::setPlugged(true);
        // The list takes up the plugged camera some time later, so this runs the event loop until
        // it is there. Choosing the device before that would pick one the list does not know.
        QTRY_VERIFY(!devices->getDevices(3).isEmpty());
        devices->setCurDeviceId(3, OvTestCamera::deviceId());
        OrvelSettingWidget window(&parent);
        QCOMPARE(child<QLabel>(&window, "labelCamera")->text(), OvTestCamera::deviceName());
        const QString camera = child<QLabel>(&window, "labelCamera")->text();
        // The speaker depends on the machine, so the test remembers whatever is shown instead of
        // expecting a fixed name.
        const QString speaker = child<QLabel>(&window, "labelAudio")->text();
        QCOMPARE(child<QPushButton>(&window, "btnDevice")->text(), QStringLiteral("Device"));
        QVERIFY(child<QRadioButton>(&window, "lanEN_US")->isChecked());

        QTest::mouseClick(child<QRadioButton>(&window, "lanZH_CN"), Qt::LeftButton);
        QCOMPARE(OrvelHelper::getLanguage(), QStringLiteral("ZH_CN"));
        // The stored language must be right straight after the click, but the texts may need a
        // turn of the event loop, hence the retrying compare here and the plain one before it.
        QTRY_COMPARE(child<QPushButton>(&window, "btnDevice")->text(), QString::fromUtf8("设备"));
        QVERIFY(child<QRadioButton>(&window, "lanZH_CN")->isChecked());
        QCOMPARE(child<QLabel>(&window, "labelVersion")->text(), QString::fromUtf8("版本 : 2.0.4.0"));
        // These stay English in both languages.
        QCOMPARE(child<QLabel>(&window, "label_6")->text(), QStringLiteral("Capture mode:"));
        // Re-translating empties the device names; the controller fills them in again.
        QCOMPARE(child<QLabel>(&window, "labelCamera")->text(), camera);
        QCOMPARE(child<QLabel>(&window, "labelAudio")->text(), speaker);
    }

    void oneTranslatorAfterSwitching()
    {
        controller->changeLanguage(QStringLiteral("EN_US"));
        QCOMPARE(QCoreApplication::translate("OrvelSettingWidget", "Device"), QStringLiteral("Device"));
        // The round trip Chinese, then English, is the point: each switch has to take away the
        // translator of the one before it.
        controller->changeLanguage(QStringLiteral("ZH_CN"));
        controller->changeLanguage(QStringLiteral("EN_US"));
        // A Chinese translator left installed would still translate.
        QCOMPARE(QCoreApplication::translate("OrvelSettingWidget", "Device"), QStringLiteral("Device"));
        // Also leaves the program in Chinese, the language it started with, for the tests that
        // follow.
        controller->changeLanguage(QStringLiteral("ZH_CN"));
        QCOMPARE(QCoreApplication::translate("OrvelSettingWidget", "Device"), QString::fromUtf8("设备"));
    }

    void captureModeIsStoredAndShownAgain()
    {
        {
            // The inner scope destroys this window before the next one is built, so the second can
            // show the mode only by reading what was stored.
            OrvelSettingWidget window(&parent);
            QTest::mouseClick(child<QRadioButton>(&window, "captureRadio_2"), Qt::LeftButton);
            // The stored number is not the button's suffix: captureRadio_2 stands for 3, and
            // captureRadio_1 further down for 0.
            QCOMPARE(OrvelHelper::getCaptureMode(), 3);
        }
        OrvelSettingWidget window(&parent);
        QVERIFY(child<QRadioButton>(&window, "captureRadio_2")->isChecked());
        QVERIFY(!child<QRadioButton>(&window, "captureRadio_1")->isChecked());
        QTest::mouseClick(child<QRadioButton>(&window, "captureRadio_1"), Qt::LeftButton);
        QCOMPARE(OrvelHelper::getCaptureMode(), 0);
    }

    void autoRunFollowsTheBox()
    {
        // An entry left by an earlier run would make the box start checked.
        AutoStartEntry::remove(OrvelHelper::getAutoRunName());
        OrvelSettingWidget window(&parent);
        auto *box = child<QCheckBox>(&window, "autoRunCheckbox");
        QVERIFY(!box->isChecked());
        // setChecked() emits toggled() and stateChanged() but not clicked(), so the option has to
        // be stored from one of the first two for this test to pass.
        box->setChecked(true);
        // Not an installed layout: the entry starts this program.
        QCOMPARE(AutoStartEntry::readProgram(QStringLiteral("Orvel")), QCoreApplication::applicationFilePath());
        QVERIFY(dynamic_cast<OrvelSettingModel *>(controller->getModel())->isAutoRun());
        // A second window built while the first still exists: its box has to come from the stored
        // entry, not from the other window. Unchecking it then removes the entry file, so the test
        // leaves no auto-start behind.
        OrvelSettingWidget again(&parent);
        QVERIFY(child<QCheckBox>(&again, "autoRunCheckbox")->isChecked());
        child<QCheckBox>(&again, "autoRunCheckbox")->setChecked(false);
        QVERIFY(!QFile::exists(AutoStartEntry::entryPath(QStringLiteral("Orvel"))));
    }

    void openingRules()
    {
        // In class: the box, no window.
        OrvelSessionData::instance().setInClass(true);
        OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, static_cast<QWidget *>(&parent));
        // Compared without waiting, so the refusal has to be given inside dispatch() itself.
        QCOMPARE(boxes.texts, QStringList{QString::fromUtf8("上课中不能打开设置！")});
        // An accepted request opens its window from a timer, so checking at once would pass even
        // if the window were on its way. The short wait gives a wrong window time to appear.
        QTest::qWait(20);
        QVERIFY(!activeModal<OrvelSettingWidget>());
        OrvelSessionData::instance().setInClass(false);

        // A null parent opens nothing.
        OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, static_cast<QWidget *>(nullptr));
        QTest::qWait(20);
        QVERIFY(!activeModal<OrvelSettingWidget>());

        // A parent gone before the timer fires opens nothing.
        auto *gone = new QWidget;
        // The parent is valid when the request is made and gone before the event loop runs again,
        // so the pending request has to notice the deletion and not keep a bare pointer.
        OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, gone);
        delete gone;
        QTest::qWait(20);
        QVERIFY(!activeModal<OrvelSettingWidget>());

        // One window at a time: a second request while it is open is ignored.
        int opened = 0;
        // Armed before the request, because the window runs its own modal loop and the code below
        // gets no turn until that ends. A QVERIFY failing in here leaves only the lambda; opened
        // then stays 0 and the compare after the dispatch reports it.
        QTimer::singleShot(30, this, [&] {
            auto *window = activeModal<OrvelSettingWidget>();
            QVERIFY(window);
            ++opened;
            OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, static_cast<QWidget *>(&parent));
            // The window is the timer's context object, so the callback is dropped if the window
            // goes away first.
            QTimer::singleShot(30, window, [&, window] {
                // The same pointer as before means the second request put no other window on top.
                QCOMPARE(activeModal<OrvelSettingWidget>(), window);
                QTest::mouseClick(child<QPushButton>(window, "btnClose"), Qt::LeftButton);
            });
        });
        OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, static_cast<QWidget *>(&parent));
        QTRY_COMPARE(opened, 1);
        QTRY_VERIFY(!activeModal<OrvelSettingWidget>());
        QVERIFY(!controller->boundView());
        // A second request that was queued instead of ignored would open its window now, after the
        // first has closed.
        QTest::qWait(20);
        QVERIFY(!activeModal<OrvelSettingWidget>());
    }

    void parentDeletedDuringTheWindow()
    {
        // A sign-out deletes the schedule window, and the settings window with it, inside exec().
        auto *schedule = new QWidget;
        // Fires while the window's modal loop is still on the stack, so the window dies as a child
        // of schedule and the code after exec() has to cope with that.
        QTimer::singleShot(30, this, [&] {
            QVERIFY(activeModal<OrvelSettingWidget>());
            delete schedule;
        });
        OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, schedule);
        // The controller has to let go of its view even though the view was destroyed by its
        // parent and not closed.
        QTRY_VERIFY(!controller->boundView());
        QTest::qWait(50); // no second delete, no crash
    }

    void deviceTestAsksForTheWizardOverTheWindow()
    {
        QWidget *asked = nullptr;
        // The dispatcher takes a member function and an object, so a small local type is enough to
        // catch the event. The payload has to be read as QWidget*, the type it was sent as.
        struct Catcher {
            QWidget **into;
            void on(const QString &, const NxAny &data) { *into = nxAnyValue<QWidget *>(data); }
        } catcher{&asked};
        NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_DEVICE_WIDGET, &Catcher::on, &catcher);
        OrvelSettingWidget window(&parent);
        QTest::mouseClick(child<QPushButton>(&window, "btnDeviceDetect"), Qt::LeftButton);
        // Removed before the compare, since a failing QCOMPARE returns at once and would leave the
        // dispatcher holding a pointer to a dead local.
        NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_DEVICE_WIDGET, &Catcher::on, &catcher);
        QCOMPARE(asked, static_cast<QWidget *>(&window));
    }

    void clearDeletesWritableFilesOnly()
    {
        const QString cache = OrvelHelper::getCachePath();
        const QString log = OrvelLogger::instance().getLogDir();
        // One file directly in a subfolder, one several levels down and one loose in the cache
        // root, so the clearing has to walk the whole tree. The cache path ends in a slash, as the
        // names are simply appended.
        const QStringList removed = {cache + "temp/a.png", cache + "materials/x/y/z.pdf", cache + "loose.bin"};
        const QStringList kept = {cache + "materials/.hidden", cache + "temp/readonly.txt"};
        for (const QString &path : removed + kept)
            QVERIFY(!TestSupport::writeFile(path, "data").isEmpty());
        // On Unix, deleting a file needs write permission on its folder, not on the file. A plain
        // remove would therefore succeed here, so the clearing has to look at the file's own
        // permissions.
        QFile::setPermissions(cache + "temp/readonly.txt", QFileDevice::ReadOwner);
        // Without a log folder there is nothing to guard, and the check at the end is left out.
        const QString current = log.isEmpty() ? QString() : TestSupport::writeFile(log + "/running.log", "open");

        OrvelSettingWidget window(&parent);
        QCOMPARE(child<QLineEdit>(&window, "labelDownLoadUrl")->text(), cache);
        // First the user says no: one question is asked and all five files must still be there.
        boxes.answer = false;
        QTest::mouseClick(child<QPushButton>(&window, "btnClearFile"), Qt::LeftButton);
        QCOMPARE(boxes.questions.size(), 1);
        for (const QString &path : removed + kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));

        boxes.answer = true;
        QTest::mouseClick(child<QPushButton>(&window, "btnClearFile"), Qt::LeftButton);
        for (const QString &path : removed)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString &path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        // z.pdf was the only file in this folder. Clearing removes files and leaves the emptied
        // folders standing.
        QVERIFY(QDir(cache + "materials/x/y").exists());
        if (!current.isEmpty())
            QVERIFY(QFile::exists(current));
    }

    void openShowsTheCacheFolder()
    {
        UrlSink sink;
        // The last argument is the bare name of the slot, looked up at run time, so renaming
        // UrlSink::open() would break this without a compile error.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
        OrvelSettingWidget window(&parent);
        QTest::mouseClick(child<QPushButton>(&window, "btnOpenFile"), Qt::LeftButton);
        // Unset before the compare, which may return early, because the handler points at a local
        // object.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(sink.urls, QList<QUrl>{QUrl::fromLocalFile(OrvelHelper::getCachePath())});
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
