// The class tools under the courseware on real widgets: the bottom tool bar per role, the volume
// popup, the pens popup, the colour popup and the teaching-mask size bar.
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/bottom/OrvelLiveBottomTool.h"
#include "view/class/normal/bottom/OrvelLiveVolume.h"
#include "view/class/normal/bottom/OrvelPaintBoardTool.h"
#include "view/class/normal/bottom/OrvelPensView.h"
#include "view/class/normal/courseware/OrvelMaskControlWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {
// The order here matters: barControlsByRole appends the visible names in this order and compares
// them as one string, so an entry moved here must also move in the strings of
// barControlsByRole_data. btnSwitchClass sits right after btnCancel for that reason.
const char *const kBarButtons[] = {"btnTips", "btnMask", "btnPen", "btnText", "btnClear", "btnColor", "btnTeachPlan",
                                   "btnVoice", "btnVideo", "btnCancel", "btnSwitchClass", "btnAudio", "btnSetting",
                                   "btnBeauty"};

// Puts the role in both places before a widget is built: the helper's role type and the self user
// of the session. The widgets take no constructor arguments in shown(), so a test that depends on
// a role has to call this first.
void signIn(int role)
{
    // An earlier self user goes first, so that the user added below is the one left in the session
    // even if a test signs in twice.
    OrvelSessionData::instance().removeSelfUser();
    OrvelHelper::setRoleTypeForTesting(role);
    OrvelUserInfo self;
    self.uid = QStringLiteral("300");
    self.isSelf = true;
    self.role = role;
    OrvelSessionData::instance().addUser(self);
}

// Builds a widget with its default constructor and waits until its window is exposed, because
// isVisible() and simulated input need a window that is really on screen. On a timeout it returns
// null instead of asserting: QVERIFY leaves a function with a plain return, which does not fit one
// that returns a value. Callers therefore check the pointer themselves. The unique_ptr destroys
// the widget even when a failed check ends the test early.
template <typename T> std::unique_ptr<T> shown()
{
    auto w = std::make_unique<T>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}
} // namespace

// Qt Test calls the private slots by name through the meta-object. A slot ending in _data supplies
// the rows for the slot with the same stem and is not a test itself, and cleanup is the hook that
// runs after each test function and each data row. Renaming a test without its _data partner would
// leave its QFETCH calls without data.
class tst_bottomtools : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void barControlsByRole_data();
    void barControlsByRole();
    void barButtonsEmit_data();
    void barButtonsEmit();
    void penHoverOnlyWhileEnabled();
    void paintToolsDisabledAndBack();
    void modeIndexEmitsOnChange();
    void volumeSliderAndLevel();
    void pensCheckOneAndEmit();
    void coloursStartByRole_data();
    void coloursStartByRole();
    void colourAndSizeChoice();
    void maskSlider_data();
    void maskSlider();
};

// Runs after a failed test too, so the self user added by signIn does not carry over into the
// tests that never sign in, such as the volume, pens and mask ones.
void tst_bottomtools::cleanup()
{
    OrvelSessionData::instance().removeSelfUser();
}

void tst_bottomtools::barControlsByRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("switchShown"); // after the class view asks for the next-class switch
    QTest::addColumn<QString>("visible");

    const QString common = QStringLiteral("btnPen btnText btnClear btnColor btnCancel btnAudio btnSetting");
    const QString teacher = QStringLiteral("classModeCombox btnTips btnMask btnPen btnText btnClear btnColor "
                                           "btnTeachPlan btnVoice btnVideo btnCancel btnAudio btnSetting btnBeauty");
    QTest::newRow("teacher") << int(OrvelRole::TEACHER) << false << teacher;
    // QString(teacher) makes a copy because replace() edits in place and teacher is const. The
    // result reads "... btnVideo btnCancel btnSwitchClass btnAudio ...", which matches the order
    // of kBarButtons.
    QTest::newRow("teacher, switch shown") << int(OrvelRole::TEACHER) << true
                                           << QString(teacher).replace("btnCancel", "btnCancel btnSwitchClass");
    QTest::newRow("student") << int(OrvelRole::STUDENT) << false << common;
    // Asking for the switch has no effect for this role: the expected list is the same as in the
    // row above. The administrator row expects the same.
    QTest::newRow("student, switch asked") << int(OrvelRole::STUDENT) << true << common;
    QTest::newRow("administrator") << int(OrvelRole::ADMIN) << true << common;
}

void tst_bottomtools::barControlsByRole()
{
    QFETCH(int, role);
    QFETCH(bool, switchShown);
    QFETCH(QString, visible);

    signIn(role);
    auto bar = shown<OrvelLiveBottomTool>();
    QVERIFY(bar);
    if (switchShown)
        bar->setSwitchClassVisible(true);
    QStringList seen;
    // The combo box is no QPushButton in kBarButtons, so it is looked up by object name and put
    // first, where the teacher string has it.
    if (bar->findChild<QComboBox *>(QStringLiteral("classModeCombox"))->isVisible())
        seen << QStringLiteral("classModeCombox");
    for (const char *name : kBarButtons) {
        if (bar->button(name)->isVisible())
            seen << QLatin1String(name);
    }
    // Comparing the whole list at once catches a control that shows up unexpectedly as well as one
    // that stays hidden, and a failure prints both lists.
    QCOMPARE(seen.join(QLatin1Char(' ')), visible);
}

void tst_bottomtools::barButtonsEmit_data()
{
    QTest::addColumn<QString>("button");
    // The column holds the text made by SIGNAL(), including the code character that macro puts in
    // front, since the string form of QSignalSpy needs it. A bare signature such as
    // "switchClass()" would not be accepted.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("tip");

    // Wraps a tip in the exact markup the button is expected to carry, because toolTip() returns
    // the raw text and is compared literally. Rows with an empty QString expect no tip, and the
    // device settings row expects plain text without the markup.
    auto rich = [](const char *t) { return QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(QLatin1String(t)); };
    QTest::newRow("tips") << "btnTips" << QByteArray(SIGNAL(sigTipsClicked())) << QString();
    QTest::newRow("mask") << "btnMask" << QByteArray(SIGNAL(sigMaskClicked())) << QString();
    QTest::newRow("pen") << "btnPen" << QByteArray(SIGNAL(onPenClicked())) << rich("Pen");
    QTest::newRow("text") << "btnText" << QByteArray(SIGNAL(onTextClicked())) << rich("Text");
    QTest::newRow("clear") << "btnClear" << QByteArray(SIGNAL(onClearClicked())) << rich("Clear");
    QTest::newRow("colour") << "btnColor" << QByteArray(SIGNAL(onColorClicked())) << rich("Colors");
    QTest::newRow("teaching plan") << "btnTeachPlan" << QByteArray(SIGNAL(onTeachPlanClicked())) << rich("Teaching Plan");
    QTest::newRow("voice list") << "btnVoice" << QByteArray(SIGNAL(onVioceClicked())) << rich("Audio List");
    QTest::newRow("video list") << "btnVideo" << QByteArray(SIGNAL(sigVideoClicked())) << QString();
    QTest::newRow("undo") << "btnCancel" << QByteArray(SIGNAL(onCancelClicked())) << rich("Undo");
    QTest::newRow("next class") << "btnSwitchClass" << QByteArray(SIGNAL(switchClass())) << rich("Switch Class");
    QTest::newRow("volume") << "btnAudio" << QByteArray(SIGNAL(onVolumeClicked())) << QString();
    QTest::newRow("device settings") << "btnSetting" << QByteArray(SIGNAL(onSettingClicked())) << "Device Setting";
    QTest::newRow("beauty") << "btnBeauty" << QByteArray(SIGNAL(sigBeautyClicked())) << QString();
}

void tst_bottomtools::barButtonsEmit()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, signal);
    QFETCH(QString, tip);

    signIn(OrvelRole::TEACHER);
    auto bar = shown<OrvelLiveBottomTool>();
    QVERIFY(bar);
    // Together with the teacher role this brings btnSwitchClass on screen, so the next class row
    // has a visible button to click.
    bar->setSwitchClassVisible(true);
    QList<QSignalSpy *> spies;
    QSignalSpy wanted(bar.get(), signal.constData());
    QStringList others;
    for (const char *s : {SIGNAL(onColorClicked()), SIGNAL(onClearClicked()), SIGNAL(onCancelClicked()),
                          SIGNAL(onPenClicked()), SIGNAL(onTextClicked()), SIGNAL(onVioceClicked()),
                          SIGNAL(onTeachPlanClicked()), SIGNAL(onSettingClicked()), SIGNAL(onVolumeClicked()),
                          SIGNAL(switchClass()), SIGNAL(sigBeautyClicked()), SIGNAL(sigVideoClicked()),
                          SIGNAL(sigMaskClicked()), SIGNAL(sigTipsClicked())}) {
        // The expected signal already has its own spy, so it is left out here. The remaining
        // thirteen spies must stay at zero, which shows that a click does not set off a second
        // signal of the bar.
        if (QByteArray(s) != signal)
            spies << new QSignalSpy(bar.get(), s);
    }
    QPushButton *b = bar->button(qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(wanted.count(), 1);
    int stray = 0;
    for (QSignalSpy *spy : spies)
        stray += spy->count();
    // The sum is taken before the spies are deleted, and the comparison comes after, because a
    // failing QCOMPARE returns at once and would skip the deletion.
    qDeleteAll(spies);
    QCOMPARE(stray, 0);
    QCOMPARE(b->toolTip(), tip);
}

void tst_bottomtools::penHoverOnlyWhileEnabled()
{
    signIn(OrvelRole::STUDENT);
    auto bar = shown<OrvelLiveBottomTool>();
    QVERIFY(bar);
    QPushButton *pen = bar->button("btnPen");
    QSignalSpy hover(bar.get(), &OrvelLiveBottomTool::sigPenHoverChanged);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // sendEvent delivers synchronously, so the spy can be read right after it without an event
    // loop. It does not take ownership either, which allows the same two stack events to be sent
    // again below.
    QCoreApplication::sendEvent(pen, &enter);
    QCoreApplication::sendEvent(pen, &leave);
    QCOMPARE(hover.count(), 2);
    QCOMPARE(hover.at(0).first().toBool(), true);
    QCOMPARE(hover.at(1).first().toBool(), false);

    bar->setPaintToolsDisabled(true);
    QCoreApplication::sendEvent(pen, &enter);
    QCoreApplication::sendEvent(pen, &leave);
    // The count stays at the 2 from before: neither the enter nor the leave is reported while the
    // paint tools are disabled.
    QCOMPARE(hover.count(), 2);
}

void tst_bottomtools::paintToolsDisabledAndBack()
{
    signIn(OrvelRole::TEACHER);
    auto bar = shown<OrvelLiveBottomTool>();
    QVERIFY(bar);
    // The check marks are set first so that the later checks can tell a cleared mark from one that
    // was never there.
    bar->setPenChecked(true);
    bar->setTextChecked(true);
    bar->setColorChecked(true);
    bar->setMaskChecked(true);
    bar->setPaintToolsDisabled(true);
    for (const char *name : {"btnText", "btnPen", "btnClear", "btnCancel", "btnColor", "btnMask"})
        QVERIFY2(!bar->button(name)->isEnabled(), name);
    // These four are not paint tools and have to stay usable while the others are off.
    for (const char *name : {"btnTeachPlan", "btnVoice", "btnAudio", "btnSetting"})
        QVERIFY2(bar->button(name)->isEnabled(), name);
    bar->setPaintToolsDisabled(false);
    for (const char *name : {"btnPen", "btnText", "btnColor"}) {
        QPushButton *b = bar->button(name);
        // Being enabled again is not enough: the marks set before must be gone and the buttons
        // still checkable. A button left non-checkable would ignore the click below and fail the
        // last check.
        QVERIFY2(b->isEnabled() && !b->isChecked() && b->isCheckable(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY2(b->isChecked(), name);
    }
    // The mask keeps its own check mark: the class view clears it when it leaves the mode.
    QVERIFY(bar->button("btnMask")->isChecked());

    bar->setTipsEnabled(false);
    QVERIFY(!bar->button("btnTips")->isEnabled());
    bar->setMaskButtonHidden(true);
    QVERIFY(!bar->button("btnMask")->isVisible());
    bar->setBeautyButtonVisible(false);
    QVERIFY(!bar->button("btnBeauty")->isVisible());
}

void tst_bottomtools::modeIndexEmitsOnChange()
{
    signIn(OrvelRole::TEACHER);
    auto bar = shown<OrvelLiveBottomTool>();
    QVERIFY(bar);
    auto *combo = bar->findChild<QComboBox *>(QStringLiteral("classModeCombox"));
    QCOMPARE(combo->itemText(0), QStringLiteral("Class Mode"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Full Mode"));
    QSignalSpy modes(bar.get(), &OrvelLiveBottomTool::onClassModeComboboxChange);
    // Index 0 is already current, so nothing is emitted. Of the four calls, just the first
    // setModeIndex(1) counts: the repeat changes nothing and 7 is out of range, which gives one
    // signal with the value 1.
    bar->setModeIndex(0);
    QCOMPARE(modes.count(), 0);
    bar->setModeIndex(1);
    bar->setModeIndex(1);
    bar->setModeIndex(7); // no such mode: the combo keeps its item
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.first().first().toInt(), 1);
    // A user's choice is reported the same way.
    combo->setCurrentIndex(2);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.last().first().toInt(), 2);
}

void tst_bottomtools::volumeSliderAndLevel()
{
    auto volume = shown<OrvelLiveVolume>();
    QVERIFY(volume);
    QCOMPARE(volume->size(), QSize(40, 220));
    auto *label = volume->findChild<QLabel *>();
    auto *slider = volume->findChild<QSlider *>(QStringLiteral("volumeSlider"));
    QCOMPARE(label->text(), QStringLiteral("x1"));
    QSignalSpy changes(volume.get(), &OrvelLiveVolume::onVolumeChange);

    // The user moves the slider up two steps with the keyboard.
    slider->setFocus();
    // Each key press is one step and one signal, so x1 becomes x3 with two signals. Page Up then
    // takes 3 to the top value 4 as a third signal, and pressing it again adds none.
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Up);
    QCOMPARE(label->text(), QStringLiteral("x3"));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.last().first().toInt(), 3);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QTest::keyClick(slider, Qt::Key_PageUp); // already at the top: nothing
    QCOMPARE(changes.count(), 3);
    QCOMPARE(label->text(), QStringLiteral("x4"));

    changes.clear();
    slider->setValue(1);
    // Moving the slider from 4 back to 1 emits as well. This second clear drops that signal, so
    // the count of 1 below belongs to setVolumeLevel(3) alone.
    changes.clear();
    volume->setVolumeLevel(3);
    QCOMPARE(label->text(), QStringLiteral("x3"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toInt(), 3);
    volume->setVolumeLevel(3);
    QCOMPARE(changes.count(), 1);

    // A stored level out of range shows and reports the level the slider holds.
    volume->setVolumeLevel(9);
    QCOMPARE(label->text(), QStringLiteral("x4"));
    QCOMPARE(volume->volumeLevel(), 4);
    QCOMPARE(changes.last().first().toInt(), 4);
}

void tst_bottomtools::pensCheckOneAndEmit()
{
    auto pens = shown<OrvelPensView>();
    QVERIFY(pens);
    QCOMPARE(pens->size(), QSize(188, 188));
    QSignalSpy modes(pens.get(), &OrvelPensView::sigSeclectPenMode);
    const QList<QPushButton *> buttons = pens->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 8);
    // Joins the names of all checked buttons. Comparing the result with a single name therefore
    // proves both that this button is checked and that no other one is.
    auto checked = [&] {
        QStringList on;
        for (QPushButton *b : buttons) {
            if (b->isChecked())
                on << b->objectName();
        }
        return on.join(QLatin1Char(' '));
    };
    // The mode numbers do not follow the order of the rows and leave out 7, so they are spelled
    // out rather than derived from an index.
    const QList<QPair<QString, int>> table{{"btnCurve", 1}, {"btnLine", 2}, {"btnRect", 4}, {"btnSquare", 5},
                                           {"btnEllipse", 6}, {"btnCirc", 3}, {"btnArrow", 8}, {"btnWhite", 9}};
    for (const auto &row : table) {
        QTest::mouseClick(pens->findChild<QPushButton *>(row.first), Qt::LeftButton);
        QCOMPARE(modes.last().first().toInt(), row.second);
        QCOMPARE(pens->getPenMode(), row.second);
        QCOMPARE(checked(), row.first);
    }
    // Choosing the curve twice reports it twice and leaves it checked.
    modes.clear();
    // The loop above ended on btnWhite, so the first click here really changes the choice while
    // the second hits a button that is already checked. Both must be reported.
    QPushButton *curve = pens->findChild<QPushButton *>(QStringLiteral("btnCurve"));
    QTest::mouseClick(curve, Qt::LeftButton);
    QTest::mouseClick(curve, Qt::LeftButton);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.at(1).first().toInt(), 1);
    QCOMPARE(checked(), QStringLiteral("btnCurve"));
    // A mode the popup does not offer checks nothing.
    pens->setPenMode(100);
    QCOMPARE(checked(), QString());
    // The number is still passed on through the signal although no button stands for it.
    QCOMPARE(modes.last().first().toInt(), 100);

    QSignalSpy in(pens.get(), &OrvelPensView::sigMouseIn);
    QSignalSpy out(pens.get(), &OrvelPensView::sigMouseOut);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(pens.get(), &enter);
    QCoreApplication::sendEvent(pens.get(), &leave);
    QCOMPARE(in.count(), 1);
    QCOMPARE(out.count(), 1);
}

void tst_bottomtools::coloursStartByRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("style");
    // fromRgba reads the value as alpha, red, green, blue and keeps the alpha byte, here ff. The
    // style is compared character by character: the teacher's has no space before border-radius,
    // while the other two rows have one.
    QTest::newRow("teacher") << int(OrvelRole::TEACHER) << QColor::fromRgba(0xfff54330)
                             << "QLabel#lblCurColor{background-color: #fff54330;border-radius: 6px;border: 2px solid #cccccc;}";
    QTest::newRow("student") << int(OrvelRole::STUDENT) << QColor::fromRgba(0xff1e65f2)
                             << "QLabel#lblCurColor{background-color: #ff1e65f2; border-radius: 6px;border: 2px solid #cccccc;}";
    QTest::newRow("administrator") << int(OrvelRole::ADMIN) << QColor::fromRgba(0xff1e65f2)
                                   << "QLabel#lblCurColor{background-color: #ff1e65f2; border-radius: 6px;border: 2px solid #cccccc;}";
}

void tst_bottomtools::coloursStartByRole()
{
    QFETCH(int, role);
    QFETCH(QColor, colour);
    QFETCH(QString, style);
    signIn(role);
    auto tool = shown<OrvelPaintBoardTool>();
    QVERIFY(tool);
    QCOMPARE(tool->getCurColor(), colour);
    QCOMPARE(tool->getFontSize(), 20);
    QCOMPARE(tool->findChild<QLabel *>(QStringLiteral("lblCurColor"))->styleSheet(), style);
    QCOMPARE(tool->findChild<QComboBox *>(QStringLiteral("cbFontSize"))->currentText(), QStringLiteral("20"));
}

void tst_bottomtools::colourAndSizeChoice()
{
    signIn(OrvelRole::STUDENT);
    auto tool = shown<OrvelPaintBoardTool>();
    QVERIFY(tool);
    QSignalSpy colours(tool.get(), &OrvelPaintBoardTool::sigColorSelected);
    QSignalSpy sizes(tool.get(), &OrvelPaintBoardTool::sigFontSizeSelected);
    const QStringList values{"fff54330", "ffbe4614", "ffff7812", "ffffde16", "ffbe6ee6", "ff1e65f2",
                             "ff1edab4", "ff67e81f", "fffa8cbe", "ff000000", "ff777777", "ffffffff"};
    auto *label = tool->findChild<QLabel *>(QStringLiteral("lblCurColor"));
    for (int i = 0; i < values.size(); ++i) {
        // The buttons are numbered from 1 and the list from 0, so color_1 belongs to values.at(0)
        // and color_12 to the last entry.
        QTest::mouseClick(tool->findChild<QPushButton *>(QStringLiteral("color_%1").arg(i + 1)), Qt::LeftButton);
        QCOMPARE(colours.count(), i + 1);
        // The hex text is parsed as an unsigned number, since a value such as ff1e65f2 does not
        // fit a signed 32-bit int.
        QCOMPARE(colours.last().first().value<QColor>().rgba(), values.at(i).toUInt(nullptr, 16));
        QCOMPARE(label->styleSheet(),
                 QStringLiteral("QLabel#lblCurColor{background-color: #%1; border-radius: 6px;border: 2px solid #cccccc;}")
                     .arg(values.at(i)));
    }
    // The last click chose ffffffff, yet getCurColor() still returns the student's starting
    // colour. The clicked colour is reported by sigColorSelected and shown in the label.
    QCOMPARE(tool->getCurColor(), QColor::fromRgba(0xff1e65f2));

    auto *combo = tool->findChild<QComboBox *>(QStringLiteral("cbFontSize"));
    QCOMPARE(combo->count(), 12);
    QCOMPARE(combo->itemText(11), QStringLiteral("36"));
    // 20 is the starting size, so selecting it again is no change and emits nothing. 24 is the
    // first real change.
    combo->setCurrentText(QStringLiteral("20"));
    QCOMPARE(sizes.count(), 0);
    combo->setCurrentText(QStringLiteral("24"));
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.first().first().toInt(), 24);
    QCOMPARE(tool->getFontSize(), 24);
}

void tst_bottomtools::maskSlider_data()
{
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::newRow("1200 px view") << 1200 << 400 << 100 << 5;
    QTest::newRow("900 px view") << 900 << 300 << 100 << 4;
    // A third of 270 is 90, below the usual start of 100, so the slider starts at its maximum of
    // 90. The step also gets smaller with the range: 5 for 400, 4 for 300 and 1 for 90.
    QTest::newRow("270 px view: start clamped") << 270 << 90 << 90 << 1;
}

void tst_bottomtools::maskSlider()
{
    QFETCH(int, viewWidth);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(int, step);

    auto bar = shown<OrvelMaskControlWidget>();
    QVERIFY(bar);
    QCOMPARE(bar->size(), QSize(300, 36));
    QSignalSpy sizes(bar.get(), &OrvelMaskControlWidget::sigMaskChange);
    // The maximum is set before the reset because the starting size is limited by it.
    bar->setSliderMaximum(viewWidth / 3);
    bar->resetSlider();
    QCOMPARE(bar->sliderMaximum(), maximum);
    QCOMPARE(bar->sliderValue(), start);
    QCOMPARE(sizes.last().first().toInt(), start);
    auto *minus = bar->findChild<QPushButton *>(QStringLiteral("btnDecrease"));
    auto *plus = bar->findChild<QPushButton *>(QStringLiteral("btnIncrease"));
    // In the 270 px row start and maximum are both 90, so the plus button must be disabled from
    // the beginning.
    QCOMPARE(plus->isEnabled(), start != maximum);

    QTest::mouseClick(minus, Qt::LeftButton);
    QCOMPARE(sizes.last().first().toInt(), start - step);
    // Down to the minimum: the minus button gives up there.
    while (minus->isEnabled())
        QTest::mouseClick(minus, Qt::LeftButton);
    // The minimum must be hit exactly even when the step does not divide the distance. In steps of
    // 4, 100 comes down to 52, and the next click has to stop at 50 instead of 48.
    QCOMPARE(bar->sliderValue(), 50);
    QVERIFY(plus->isEnabled());
    // Both click loops end when the button disables itself at its limit, so they depend on that
    // state being updated with each click.
    while (plus->isEnabled())
        QTest::mouseClick(plus, Qt::LeftButton);
    QCOMPARE(bar->sliderValue(), maximum);
    QVERIFY(minus->isEnabled());
    QCOMPARE(sizes.last().first().toInt(), maximum);

    // A second reset starts at the same size with the buttons to match.
    bar->resetSlider();
    QCOMPARE(bar->sliderValue(), start);
    QCOMPARE(plus->isEnabled(), start != maximum);
    // Each row starts above 50, so there is always room to go down after a reset.
    QVERIFY(minus->isEnabled());
}

// Creates the application object the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_bottomtools)
#include "tst_bottomtools.moc"
