// The detection wizard and the in-class popup, real widgets offscreen against the recording engine:
// steps and report, one test at a time in the engine's call order, every test ending with the
// wizard, box fills that never reach the controller, choices that do.
#include "DeviceFixture.h"

#include "view/device/OrvelDeviceDetectWidget.h"
#include "view/device/OrvelDeviceSettingWidget.h"

#include "OvCpuVideoRender.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {
// Looks the button up by object name anywhere below root. A missing button fails the test, but
// QVERIFY2 returns only from this helper, so the caller's next lines still run.
void press(QWidget *root, const char *button)
{
    auto *b = root->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY2(b, button);
    // Both events go straight to the button, at its centre by default, so this also works on the
    // wizards that a test never shows.
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
}

// The test calls the engine received, in order: "mic on", "camera on", "sound off", ...
QStringList testCalls(const OvRecordingLiveEngine *engine)
{
    QStringList out;
    // Calls with other names are skipped, so a comparison of the whole list checks just the starts
    // and stops and their order.
    for (const OvRecordedCall &c : engine->calls()) {
        // The on/off flag is argument 0 for the microphone and the camera but argument 1 for the
        // sound. value() gives an invalid QVariant for a missing argument, which reads as "off".
        if (c.name == QLatin1String("devices.enableMicphoneTest"))
            out << QStringLiteral("mic ") + (c.args.value(0).toBool() ? "on" : "off");
        else if (c.name == QLatin1String("devices.enableCameraTest"))
            out << QStringLiteral("camera ") + (c.args.value(0).toBool() ? "on" : "off");
        else if (c.name == QLatin1String("devices.playTestAudio"))
            out << QStringLiteral("sound ") + (c.args.value(1).toBool() ? "on" : "off");
    }
    return out;
}

// Gives the ids behind the items and the current one in a single string: items s1 and s2 with s2
// current read "s1,s2 @s2". An empty box reads " @", so a lost selection shows up in the
// comparison too.
QString boxIds(QComboBox *box)
{
    QStringList ids;
    for (int i = 0; i < box->count(); ++i)
        ids << box->itemData(i).toString();
    return ids.join(',') + " @" + box->currentData().toString();
}

// The label's "result" property has three states: not set gives "none", true gives "Good" and
// false gives "Fault". The label must exist under the given name.
QString resultOf(OrvelDeviceDetectWidget &w, const char *label)
{
    const QVariant r = w.findChild<QLabel *>(QLatin1String(label))->property("result");
    return r.isValid() ? (r.toBool() ? "Good" : "Fault") : "none";
}
} // namespace

// QtTest runs the private slots in the order declared, with init() and cleanup() around every test
// and around every row of a _data slot. Each row therefore starts from the same devices, choices
// and empty call list.
class tst_devicewidgets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wizardFillsItsBoxesWithoutChoosing();
    void wizardAbsentStoredCameraShowsTheFirst();
    void wizardChoiceReachesTheController();
    void wizardStepsAndReport_data();
    void wizardStepsAndReport();
    void wizardPlayTwice();
    void wizardQuickSecondPressCounts();
    void wizardTestAgainKeepsResults();
    void wizardEndStopsItsTest_data();
    void wizardEndStopsItsTest();
    void wizardLevelBar();
    void popupFirstFillSendsNothing();
    void popupChoices();
    void popupRefillSendsNothing();
    void popupCloseUnbinds();

private:
    // Shared by all tests, but replaced by a new fixture in init(), so recorded events and
    // settings do not carry over.
    DeviceFixture f;
};

// Kinds are numbered 1 microphone, 2 speaker, 3 camera. The second device of each kind is the
// stored one, so a box that just shows its first item fails the comparisons.
void tst_devicewidgets::init()
{
    f = DeviceFixture();
    f.setUp();
    f.update(devmap({"m1", "m2"}, {"s1", "s2"}, {"c1", "c2"}));
    f.store(1, "m2");
    f.store(2, "s2");
    f.store(3, "c2");
    // The engine uses the stored devices, as after a start with these choices.
    f.devices()->setCurrent(1, {"Device m2", "m2"});
    f.devices()->setCurrent(2, {"Device s2", "s2"});
    f.devices()->setCurrent(3, {"Device c2", "c2"});
    // Must come last: the tests compare whole call lists, and calls recorded during the setup
    // would appear in them.
    f.engine->clearCalls();
}

// Runs once the test function has returned, when wizards and class windows on its stack are
// already destroyed, so the fixture outlives the views bound to its controller.
void tst_devicewidgets::cleanup()
{
    f.tearDown();
}

void tst_devicewidgets::wizardFillsItsBoxesWithoutChoosing()
{
    OrvelDeviceDetectWidget w;
    // Construction alone binds the wizard; show() is not needed. The cast gives QCOMPARE the same
    // pointer type on both sides.
    QCOMPARE(f.controller->boundDeviceView(), static_cast<OrvelDeviceView *>(&w));
    QCOMPARE(boxIds(w.findChild<QComboBox *>("audioCombox")), QStringLiteral("s1,s2 @s2"));
    QCOMPARE(boxIds(w.findChild<QComboBox *>("micCombox")), QStringLiteral("m1,m2 @m2"));
    QCOMPARE(boxIds(w.findChild<QComboBox *>("camCombox")), QStringLiteral("c1,c2 @c2"));
    QCOMPARE(w.findChild<QComboBox *>("camCombox")->currentText(), QStringLiteral("Device c2"));
    // A refill from a device update neither: the stored choice and the engine stay where they are.
    f.update(devmap({"m1", "m2", "m3"}, {"s1", "s2"}, {"c1", "c2"}));
    QCOMPARE(boxIds(w.findChild<QComboBox *>("micCombox")), QStringLiteral("m1,m2,m3 @m2"));
    // Two mistakes of a refill are ruled out here: choosing the first item, "(m1)", and sending
    // the empty id of a cleared box, "()". filter() matches plain substrings, so the brackets are
    // literal, and other selections would not fail these checks.
    QVERIFY(f.selections().filter("(m1)").isEmpty());
    QVERIFY(f.selections().filter("()").isEmpty());
    QCOMPARE(f.stored(1), QStringLiteral("m2"));
    QCOMPARE(w.step(), 0);
    QCOMPARE(w.findChild<QStackedWidget *>("mainStakeWidget")->currentWidget()->objectName(), QStringLiteral("widgetStartUp"));
}

void tst_devicewidgets::wizardAbsentStoredCameraShowsTheFirst()
{
    // Stored before the wizard is built, because the constructor fills the boxes. The id is in no
    // device list, so the box falls back to c1 while the setting keeps the absent id for when that
    // camera returns.
    f.store(3, "unplugged");
    OrvelDeviceDetectWidget w;
    QCOMPARE(boxIds(w.findChild<QComboBox *>("camCombox")), QStringLiteral("c1,c2 @c1"));
    QCOMPARE(f.stored(3), QStringLiteral("unplugged"));
}

void tst_devicewidgets::wizardChoiceReachesTheController()
{
    OrvelDeviceDetectWidget w;
    f.engine->clearCalls();
    // The boxes start at index 1, the stored devices, so index 0 is a real change. Setting the
    // index a box already has would emit no signal and test nothing.
    w.findChild<QComboBox *>("micCombox")->setCurrentIndex(0);
    w.findChild<QComboBox *>("camCombox")->setCurrentIndex(0);
    w.findChild<QComboBox *>("audioCombox")->setCurrentIndex(0);
    QCOMPARE(f.stored(1), QStringLiteral("m1"));
    QCOMPARE(f.stored(3), QStringLiteral("c1"));
    QCOMPARE(f.stored(2), QStringLiteral("s1"));
    // One selection per change, in the order the boxes were changed. A box that sent its choice
    // twice would fail here.
    QCOMPARE(f.selections(), (QStringList{"selectMicphone(m1)", "selectCamera(c1)", "selectSpeaker(s1)"}));
}

// Both lists follow the steps: speaker, microphone, camera. The mixed first row would reveal an
// answer written to the neighbouring label, which the two uniform rows cannot.
void tst_devicewidgets::wizardStepsAndReport_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("report");
    QTest::newRow("heard, no level, picture")
        << QStringList{"btnHear", "btnNotSeeAudio", "btnSeeCamera"} << QStringList{"Good", "Fault", "Good"};
    QTest::newRow("nothing works") << QStringList{"btnNoHear", "btnNotSeeAudio", "btnNotSeeCamera"}
                                   << QStringList{"Fault", "Fault", "Fault"};
    QTest::newRow("everything works") << QStringList{"btnHear", "btnSeeAudio", "btnSeeCamera"}
                                      << QStringList{"Good", "Good", "Good"};
}

void tst_devicewidgets::wizardStepsAndReport()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, report);
    OrvelDeviceDetectWidget w;
    // The stacks are nested: mainStakeWidget switches between the start page and the detection
    // page, and this one switches the steps within the detection page.
    auto *inner = w.findChild<QStackedWidget *>("stackDeviceWidget");
    press(&w, "btnStartDeviceDetect");
    QCOMPARE(w.step(), 1);
    QCOMPARE(inner->currentWidget()->objectName(), QStringLiteral("itemAudio"));
    QVERIFY(w.findChild<QLabel *>("labelAudio")->isEnabled());
    QVERIFY(!w.findChild<QLabel *>("labelMicphone")->isEnabled());
    // The speaker step starts nothing by itself; its sound waits for the play button. The
    // microphone and camera tests start on entering their steps.
    QVERIFY(testCalls(f.engine).isEmpty());

    press(&w, qPrintable(answers.at(0)));
    QCOMPARE(inner->currentWidget()->objectName(), QStringLiteral("itemMicphone"));
    QVERIFY(w.findChild<QLabel *>("labelMicphone")->isEnabled());
    QCOMPARE(testCalls(f.engine), QStringList{"mic on"});

    press(&w, qPrintable(answers.at(1)));
    QCOMPARE(inner->currentWidget()->objectName(), QStringLiteral("itemCamera"));
    // The microphone test must stop before the camera test starts, so the order in this list
    // matters as much as its content.
    QCOMPARE(testCalls(f.engine), (QStringList{"mic on", "mic off", "camera on"}));
    // The last setupLocalVideo call tells where the camera picture goes. The view was recorded as
    // an interface pointer, so the wizard's render view is cast to that type for the comparison.
    QCOMPARE(f.engine->callsNamed("setupLocalVideo").last().args.first().value<IOvLiveVideoView *>(),
             static_cast<IOvLiveVideoView *>(w.renderView()));

    press(&w, qPrintable(answers.at(2)));
    QCOMPARE(inner->currentWidget()->objectName(), QStringLiteral("itemReport"));
    QVERIFY(w.findChild<QLabel *>("labelReport")->isEnabled());
    QCOMPARE(testCalls(f.engine), (QStringList{"mic on", "mic off", "camera on", "camera off"}));
    QVERIFY(!w.isTestCamera());
    // Answers reach the report in step order: btnHear, btnNotSeeAudio, btnSeeCamera must read
    // Good, Fault, Good.
    QCOMPARE((QStringList{resultOf(w, "labelAudioResult"), resultOf(w, "labelMicphoneResult"), resultOf(w, "labelCameraResult")}),
             report);
    // The result is also drawn as a picture, apart from the property. Qt::ReturnByValue selects
    // the overload that returns a pixmap instead of a pointer.
    QVERIFY(!w.findChild<QLabel *>("labelAudioResult")->pixmap(Qt::ReturnByValue).isNull());

    press(&w, "btnDetectFinish");
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(testCalls(f.engine).size(), 4); // nothing was left to stop
}

void tst_devicewidgets::wizardPlayTwice()
{
    OrvelDeviceDetectWidget w;
    // Needed for the hint checks: isVisible() is false for every child of a window that is not
    // shown.
    w.show();
    press(&w, "btnStartDeviceDetect");
    QWidget *hint = w.findChild<QWidget *>("playAudioTitle");
    auto *play = w.findChild<QPushButton *>("btnPlayAudio");
    QVERIFY(hint->isVisible());
    press(&w, "btnPlayAudio");
    QVERIFY(w.isPlayingAudio());
    QVERIFY(!hint->isVisible());
    QVERIFY(play->styleSheet().contains("SpeakerPause.png"));
    // The same button stops the sound, and the hint and the button picture return to their idle
    // state.
    press(&w, "btnPlayAudio");
    QVERIFY(!w.isPlayingAudio());
    QVERIFY(hint->isVisible());
    QVERIFY(play->styleSheet().contains("speakerOn.png"));
    QCOMPARE(testCalls(f.engine), (QStringList{"sound on", "sound off"}));

    // Playing and answering: the sound stops as the microphone test starts.
    press(&w, "btnPlayAudio");
    press(&w, "btnHear");
    // The list holds all calls since init(), so the first on/off pair is still in front. The new
    // part is "sound on", "sound off", "mic on": the answer stops the sound before the next test
    // begins.
    QCOMPARE(testCalls(f.engine), (QStringList{"sound on", "sound off", "sound on", "sound off", "mic on"}));
    QVERIFY(!w.isPlayingAudio());
}

void tst_devicewidgets::wizardQuickSecondPressCounts()
{
    // "Hear Sound" and "I can see" share their place: a quick second press there comes as a double click.
    OrvelDeviceDetectWidget w;
    press(&w, "btnStartDeviceDetect");
    press(&w, "btnHear");
    QCOMPARE(w.step(), 2);
    auto *see = w.findChild<QPushButton *>("btnSeeAudio");
    // Built by hand because press() sends only ordinary press and release events. No release
    // follows, so the step has to advance on the double click itself.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, see->rect().center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(see, &doubleClick);
    QCOMPARE(w.step(), 3);
}

void tst_devicewidgets::wizardTestAgainKeepsResults()
{
    OrvelDeviceDetectWidget w;
    // A full first pass up to the report, with the speaker heard, no level and the camera seen.
    for (const char *b : {"btnStartDeviceDetect", "btnHear", "btnNotSeeAudio", "btnSeeCamera"})
        press(&w, b);
    press(&w, "btnDetectAgain");
    // Testing again goes straight to the speaker step, step 1, and not back to the start page,
    // step 0.
    QCOMPARE(w.step(), 1);
    QCOMPARE(w.findChild<QStackedWidget *>("stackDeviceWidget")->currentWidget()->objectName(), QStringLiteral("itemAudio"));
    QCOMPARE(w.findChild<QStackedWidget *>("mainStakeWidget")->currentWidget()->objectName(),
             QStringLiteral("widgetDeviceDetect"));
    // Second pass changes only the speaker.
    for (const char *b : {"btnNoHear", "btnNotSeeAudio", "btnSeeCamera"})
        press(&w, b);
    // The speaker was Good after the first pass, so Fault shows that the newer answer replaced it.
    // The camera got the same answer twice and stays Good.
    QCOMPARE(resultOf(w, "labelAudioResult"), QStringLiteral("Fault"));
    QCOMPARE(resultOf(w, "labelCameraResult"), QStringLiteral("Good"));
}

void tst_devicewidgets::wizardEndStopsItsTest_data()
{
    QTest::addColumn<QStringList>("before");  // presses that reach the step
    QTest::addColumn<QString>("end");         // how the wizard ends
    QTest::addColumn<QStringList>("stops");   // what the engine is told at the end
    // The dialog result expected at the end, or -1 where the wizard is deleted without ending and
    // has no result to compare.
    QTest::addColumn<int>("result");
    // This path presses play as well, since the speaker step alone has no running test that could
    // be stopped.
    const QStringList toSpeaker{"btnStartDeviceDetect", "btnPlayAudio"};
    const QStringList toMicphone{"btnStartDeviceDetect", "btnHear"};
    const QStringList toCamera{"btnStartDeviceDetect", "btnHear", "btnSeeAudio"};
    // "esc", "close" and "delete" are handled by name in the test; any other text in the end
    // column is pressed as a button. The wizard's own close button accepts the dialog, while Esc
    // and a system close reject it.
    QTest::newRow("close button on the camera step") << toCamera << "btnDeviceDetectClose" << QStringList{"camera off"}
                                                     << int(QDialog::Accepted);
    QTest::newRow("close button on the microphone step") << toMicphone << "btnDeviceDetectClose" << QStringList{"mic off"}
                                                         << int(QDialog::Accepted);
    QTest::newRow("close button while the sound plays") << toSpeaker << "btnDeviceDetectClose" << QStringList{"sound off"}
                                                         << int(QDialog::Accepted);
    QTest::newRow("Esc on the microphone step") << toMicphone << "esc" << QStringList{"mic off"} << int(QDialog::Rejected);
    QTest::newRow("Esc on the camera step") << toCamera << "esc" << QStringList{"camera off"} << int(QDialog::Rejected);
    QTest::newRow("Esc while the sound plays") << toSpeaker << "esc" << QStringList{"sound off"} << int(QDialog::Rejected);
    QTest::newRow("closed by the system on the camera step") << toCamera << "close" << QStringList{"camera off"}
                                                             << int(QDialog::Rejected);
    QTest::newRow("closed by the system on the microphone step") << toMicphone << "close" << QStringList{"mic off"}
                                                                 << int(QDialog::Rejected);
    QTest::newRow("destroyed on the microphone step") << toMicphone << "delete" << QStringList{"mic off"} << -1;
    QTest::newRow("destroyed on the camera step") << toCamera << "delete" << QStringList{"camera off"} << -1;
}

void tst_devicewidgets::wizardEndStopsItsTest()
{
    QFETCH(QStringList, before);
    QFETCH(QString, end);
    QFETCH(QStringList, stops);
    QFETCH(int, result);
    // On the heap because the test deletes it midway and then checks what the engine and the
    // controller still hold.
    auto *w = new OrvelDeviceDetectWidget;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (const QString &b : before)
        press(w, qPrintable(b));
    // Calls made on the way to the step are cut off later with mid(). The camera path has made
    // three, "mic on", "mic off" and "camera on", so mid(3) leaves just the stops.
    const int already = testCalls(f.engine).size();
    if (end == "esc")
        QTest::keyClick(w, Qt::Key_Escape);
    else if (end == "close")
        w->close();
    else if (end != "delete")
        press(w, qPrintable(end));
    if (result >= 0) {
        // Ended, not yet destroyed: the test has stopped already.
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), result);
        QCOMPARE(testCalls(f.engine).mid(already), stops);
    }
    delete w;
    // The same list again after destruction: a wizard that has ended must not stop its test a
    // second time, and one deleted while testing must stop it from its destructor.
    QCOMPARE(testCalls(f.engine).mid(already), stops);
    // The engine must also drop the picture's view, which is destroyed with the wizard. The last
    // setupLocalVideo call therefore has to carry a null view.
    if (stops.contains("camera off"))
        QCOMPARE(f.engine->callsNamed("setupLocalVideo").last().args.first().value<IOvLiveVideoView *>(), nullptr);
    QCOMPARE(f.controller->boundDeviceView(), nullptr);
}

void tst_devicewidgets::wizardLevelBar()
{
    OrvelDeviceDetectWidget w;
    auto *bar = w.findChild<QProgressBar *>("micphoneVolumeProgress");
    QCOMPARE(bar->maximum(), 100);
    // The level goes to the bar unscaled, on its range up to 100, and here without any step having
    // been started.
    w.setMicphoneLevel(55);
    QCOMPARE(bar->value(), 55);
}

void tst_devicewidgets::popupFirstFillSendsNothing()
{
    QWidget classWindow;
    // The class window owns the popup and deletes it at the end of the test.
    auto *popup = new OrvelDeviceSettingWidget(&classWindow);
    QCOMPARE(f.controller->boundDeviceView(), static_cast<OrvelDeviceView *>(popup));
    QCOMPARE(boxIds(popup->findChild<QComboBox *>("cameraBox")), QStringLiteral("c1,c2 @c2"));
    QCOMPARE(boxIds(popup->findChild<QComboBox *>("micphoneBox")), QStringLiteral("m1,m2 @m2"));
    QCOMPARE(boxIds(popup->findChild<QComboBox *>("audioBox")), QStringLiteral("s1,s2 @s2"));
    // Stricter than for the wizard: filling the boxes may send no selection at all.
    QVERIFY(f.selections().isEmpty());
    // isHidden() and not isVisible(): the class window is never shown, so isVisible() would be
    // false for every child. For a child widget, isHidden() tells that it was hidden explicitly.
    QVERIFY(popup->findChild<QComboBox *>("downloadLineBox")->isHidden());
    QVERIFY(popup->findChild<QLabel *>("labelDownloadLine")->isHidden());
    QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(popup->parentWidget(), &classWindow);
    QVERIFY(!popup->isWindow());
    // Levels reach it and are ignored.
    f.engine->post(&OvLiveObject::onLiveVolumeChange, QString(), 50);
    // Runs queued events while the popup is still alive. No value is compared; the check is that
    // handling the level does no harm.
    QCoreApplication::processEvents();
}

void tst_devicewidgets::popupChoices()
{
    QWidget classWindow;
    auto *popup = new OrvelDeviceSettingWidget(&classWindow);
    auto *mic = popup->findChild<QComboBox *>("micphoneBox");
    mic->setCurrentIndex(0);
    QCOMPARE(f.stored(1), QStringLiteral("m1"));
    QCOMPARE(f.selections(), QStringList{"selectMicphone(m1)"});
    // The item that is already the kept choice sends nothing.
    f.engine->clearCalls();
    f.store(1, "m2"); // the popup compares with its own kept id, not with the setting
    // The kept id is m1 at this point and the setting says m2. A comparison with the setting would
    // drop this choice, so the expected "selectMicphone(m2)" proves which one is used.
    mic->setCurrentIndex(1);
    mic->setCurrentIndex(0);
    QCOMPARE(f.selections(), (QStringList{"selectMicphone(m2)", "selectMicphone(m1)"}));
    f.engine->clearCalls();
    popup->findChild<QComboBox *>("cameraBox")->setCurrentIndex(0);
    popup->findChild<QComboBox *>("audioBox")->setCurrentIndex(0);
    QCOMPARE(f.selections(), (QStringList{"selectCamera(c1)", "selectSpeaker(s1)"}));
}

void tst_devicewidgets::popupRefillSendsNothing()
{
    QWidget classWindow;
    auto *popup = new OrvelDeviceSettingWidget(&classWindow);
    f.engine->clearCalls();
    // The chosen speaker goes: the box follows, and nothing is chosen for the user.
    f.update(devmap({"m1", "m2"}, {"s1"}, {"c1", "c2"}));
    QCOMPARE(f.events, QStringList{OrvelEvents::DEVICE_OUT_EVENT});
    QCOMPARE(boxIds(popup->findChild<QComboBox *>("audioBox")), QStringLiteral("s1 @s1"));
    // The box shows s1, but the stored choice stays s2, so the user's speaker is not lost while it
    // is unplugged.
    QCOMPARE(f.stored(2), QStringLiteral("s2"));
    QVERIFY(f.selections().filter("selectSpeaker(s1)").isEmpty());
    QVERIFY(f.selections().filter("()").isEmpty());
    // It comes back: the box shows it again.
    f.update(devmap({"m1", "m2"}, {"s1", "s2"}, {"c1", "c2"}));
    // Events add up over both updates, so the removal is still first in the list.
    QCOMPARE(f.events, (QStringList{OrvelEvents::DEVICE_OUT_EVENT, OrvelEvents::DEVICE_INSERT_EVENT}));
    QCOMPARE(boxIds(popup->findChild<QComboBox *>("audioBox")), QStringLiteral("s1,s2 @s2"));
}

void tst_devicewidgets::popupCloseUnbinds()
{
    QWidget classWindow;
    // QPointer turns null when the popup is destroyed, which makes the deletion below checkable.
    QPointer<OrvelDeviceSettingWidget> popup = new OrvelDeviceSettingWidget(&classWindow);
    classWindow.show();
    QSignalSpy closed(popup.data(), &OrvelDeviceSettingWidget::onDeviceSettingClosed);
    QTest::mouseClick(popup->findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    // Closing a WA_DeleteOnClose widget only schedules its deletion. No event loop runs here, so
    // the deferred delete is delivered by hand; without it the popup would still exist in the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popup);
    QCOMPARE(f.controller->boundDeviceView(), nullptr);
}

// Creates the QApplication that widgets need and runs the slots. The .moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_devicewidgets)
#include "tst_devicewidgets.moc"
