// The class window against a real class controller: its pages, the mode switch with the combo
// echo, the close question and the leave notice, the maximise and restore sizes, and the media
// player closing with it.
#include "ClassFixture.h"

#include "utils/OrvelRole.h"
#include "view/class/OrvelLiveClassWidget.h"
#include "view/class/full/OrvelLiveFullView.h"
#include "view/class/normal/OrvelNormalLiveView.h"
#include "view/class/prize/OrvelLiveStuPrizeView.h"
#include "view/class/prize/OrvelLiveTeaPrizeView.h"

#include <QPushButton>
#include <QStackedWidget>

// Runs a real class window on a fixture that signs a member in, builds the controller and records
// messages, questions and notice boxes. open() prepares the session and hands over a new window;
// the tests then inspect it or drive it through its methods, buttons and signals, and compare
// pages, sizes, recorded messages and close signals. The fixture and the media list are shared by
// all tests, so cleanup() resets them after each data row. The windows belong to the test
// functions and are gone by the time cleanup() runs.
class tst_classwidget : public QObject
{
    Q_OBJECT
public:
    // Appends one entry for each call, even when the payload is an empty string, so the length of
    // the list counts the events.
    void onShowMedia(const QString &, const NxAny &data) { media << nxAnyValue<QString>(data); }

private slots:
    void initTestCase();
    void cleanup();
    void pagesAndTheFirstMode_data();
    void pagesAndTheFirstMode();
    void classModeSwitchesPages_data();
    void classModeSwitchesPages();
    void receivedModeIsEchoedOnce();
    void closeQuestion_data();
    void closeQuestion();
    void leaveNoticeAlwaysLeaves();
    void restoreGoesBackToTheStoredSize();
    void deletingTheWindowClosesTheMediaPlayer();

private:
    // The caller owns the returned window. The result is null when the sign-in fails.
    OrvelLiveClassWidget *open(int role, bool withCmc = false);
    QList<int> sentModes() const;

    ClassFixture f;
    QStringList media;
};

void tst_classwidget::initTestCase()
{
    // A failure here makes Qt Test skip every test function of the class.
    QString error;
    QVERIFY2(f.startService(&error), qPrintable(error));
}

void tst_classwidget::cleanup()
{
    f.tearDown();
    media.clear();
}

OrvelLiveClassWidget *tst_classwidget::open(int role, bool withCmc)
{
    if (!f.signIn(role))
        return nullptr;
    // The controller and the session must be ready before the window is constructed at the end:
    // opening it already sends mode 0, and that send is recorded only while the session is in
    // class.
    f.build();
    OrvelSessionData::instance().setInClass(true); // so that the recorder takes the sends
    OrvelSessionData::instance().setClassId(QStringLiteral("7700"));
    OrvelBaseClassInfo info;
    info.classId = QStringLiteral("7700");
    // The flag and the link change together, so a class without an exit test has neither.
    info.hasCmc = withCmc;
    info.cmc = withCmc ? QStringLiteral("https://exit.test/7700") : QString();
    OrvelSessionData::instance().setBaseClassInfo(info);
    return new OrvelLiveClassWidget();
}

QList<int> tst_classwidget::sentModes() const
{
    // Keeps the recorded order and repeats, so a comparison with the result checks the sequence
    // and the number of sends at once.
    QList<int> modes;
    for (const SentMessage &m : f.messenger->ofType(410))
        modes << m.data.value("type").toInt();
    return modes;
}

void tst_classwidget::pagesAndTheFirstMode_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("awardView");
    QTest::newRow("teacher") << int(OrvelRole::TEACHER) << "OrvelLiveTeaPrizeView";
    QTest::newRow("student") << int(OrvelRole::STUDENT) << "OrvelLiveStuPrizeView";
}

void tst_classwidget::pagesAndTheFirstMode()
{
    QFETCH(int, role);
    QFETCH(QString, awardView);
    std::unique_ptr<OrvelLiveClassWidget> window(open(role));
    QVERIFY(window);
    auto *pages = window->findChild<QStackedWidget *>(QStringLiteral("classPages"));
    QVERIFY(pages);
    QCOMPARE(pages->count(), 3);
    // QCOMPARE wants both sides to have the same type, so the page pointers are cast to QWidget.
    QCOMPARE(pages->widget(0), static_cast<QWidget *>(window->fullView()));
    QCOMPARE(pages->widget(1), static_cast<QWidget *>(window->normalView()));
    // The class of the award page depends on the role, so this page is recognised by its object
    // name and not by a pointer.
    QCOMPARE(pages->widget(2)->objectName(), awardView);
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(window->normalView()));
    QVERIFY(window->normalView()->isActive());
    // Every member announces mode 0 once when its window opens, and is bound to the controller.
    QCOMPARE(sentModes(), QList<int>{0});
    // The cast turns the window's address into that of its IOrvelView part, which is the pointer
    // the controller holds.
    QCOMPARE(f.controller->boundView(), static_cast<IOrvelView *>(window.get()));
    QCOMPARE(window->size(), QSize(1120, 652));
    QCOMPARE(window->windowTitle(), QStringLiteral("Class Room"));
    // The name doubles as the failure message, so a failing run tells which button is missing, has
    // the wrong size or carries text.
    for (const char *name : {"btnMinSize", "btnMaxsize", "btnClose"}) {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button && button->size() == QSize(20, 20) && button->text().isEmpty(), name);
    }
    QCOMPARE(window->titleBarWidget()->objectName(), QStringLiteral("liveClassTitleWidget"));
    QVERIFY(window->isResizeable());
}

void tst_classwidget::classModeSwitchesPages_data()
{
    // The modes are applied one after the other to a single window; the page is the one expected
    // after the last of them.
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<QString>("page");
    QTest::newRow("award") << QList<int>{1} << "award";
    QTest::newRow("full") << QList<int>{2} << "full";
    QTest::newRow("back to normal") << QList<int>{2, 0} << "normal";
    // Mode 2 comes first so that the page left showing differs from the opening one; a fall back
    // to normal would then be noticed.
    QTest::newRow("unknown mode keeps the page") << QList<int>{2, 7} << "full";
}

void tst_classwidget::classModeSwitchesPages()
{
    QFETCH(QList<int>, modes);
    QFETCH(QString, page);
    std::unique_ptr<OrvelLiveClassWidget> window(open(OrvelRole::STUDENT));
    for (int mode : modes)
        window->setClassMode(mode);
    // The branches have different widget types, and the conditional operator needs a common one,
    // hence the casts. Anything but "award" or "full" means the normal page.
    QWidget *expected = page == "award" ? static_cast<QWidget *>(window->prizeView())
        : page == "full"               ? static_cast<QWidget *>(window->fullView())
                                       : static_cast<QWidget *>(window->normalView());
    QCOMPARE(window->currentPage(), expected);
    // Together these three checks demand that exactly the shown page is active, so a page that was
    // left must have been switched off.
    QCOMPARE(window->normalView()->isActive(), page == "normal");
    QCOMPARE(window->fullView()->isActive(), page == "full");
    QCOMPARE(window->prizeView()->isActive(), page == "award");
    // The bottom combo follows every known mode; an unknown one leaves it where it was.
    int known = 0;
    // Works out the last valid mode, starting from the opening mode 0. For {2, 7} it becomes 2 and
    // stays 2, as 7 is out of range; for {2, 0} it ends at 0.
    for (int mode : modes)
        known = mode >= 0 && mode <= 2 ? mode : known;
    QCOMPARE(window->normalView()->modeIndex(), known);
}

void tst_classwidget::receivedModeIsEchoedOnce()
{
    std::unique_ptr<OrvelLiveClassWidget> window(open(OrvelRole::STUDENT));
    f.controller->setupView(window.get());
    // Opening the window has already recorded a mode 0. Dropping it lets the comparisons below
    // start from an empty list.
    f.messenger->sent.clear();
    // The controller hands a received 410 to its window; the window's combo moves and echoes it.
    window->setClassMode(1);
    QCOMPARE(sentModes(), QList<int>{1});
    QCOMPARE(OrvelSessionData::instance().getClassMode(), 1);
    window->setClassMode(1); // the same mode again: the combo does not move, nothing is sent
    QCOMPARE(sentModes(), QList<int>{1});
    // The user's own change in the full view's back button: one message, back to normal.
    emit window->fullView()->backToClassMode();
    // The parentheses around the braces keep the commas away from the preprocessor, which would
    // otherwise split the list into several macro arguments.
    QCOMPARE(sentModes(), QList<int>({1, 0, 0}));
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(window->normalView()));
}

void tst_classwidget::closeQuestion_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("cmc");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("text");
    const QString plain = QStringLiteral("Are you sure to leave the classroom?");
    const QString exitTest = QStringLiteral("即将离开课堂，进入出门测~");
    QTest::newRow("student with an exit test, yes") << int(OrvelRole::STUDENT) << true << true << exitTest;
    QTest::newRow("student without, yes") << int(OrvelRole::STUDENT) << false << true << plain;
    // The exit test alone does not change the wording: the role must be student as well.
    QTest::newRow("teacher with an exit test, yes") << int(OrvelRole::TEACHER) << true << true << plain;
    QTest::newRow("no keeps the class") << int(OrvelRole::STUDENT) << true << false << exitTest;
}

void tst_classwidget::closeQuestion()
{
    QFETCH(int, role);
    QFETCH(bool, cmc);
    QFETCH(bool, yes);
    QFETCH(QString, text);
    std::unique_ptr<OrvelLiveClassWidget> window(open(role, cmc));
    // The spy has to be connected before the click, since a signal sent earlier would not be
    // counted.
    QSignalSpy closed(window.get(), &OrvelLiveClassWidget::onClassWidgetClosed);
    // The answer is chosen before the click because the question is asked and answered while
    // click() runs; the checks follow without any waiting.
    f.answerYes = yes;
    window->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    QCOMPARE(f.questions.size(), 1);
    QCOMPARE(f.questions.first().title, QStringLiteral("Tips"));
    QCOMPARE(f.questions.first().text, text);
    // Refusing must still have asked the question once, but must not send the close signal.
    QCOMPARE(closed.count(), yes ? 1 : 0);
}

void tst_classwidget::leaveNoticeAlwaysLeaves()
{
    // No answer is set here, unlike in closeQuestion(): one box with the unchanged text is
    // expected, and the close signal follows whatever the fixture would reply.
    std::unique_ptr<OrvelLiveClassWidget> window(open(OrvelRole::STUDENT));
    QSignalSpy closed(window.get(), &OrvelLiveClassWidget::onClassWidgetClosed);
    window->showLeaveNotice(QStringLiteral("<b>Please leave</b>"));
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.first().text, QStringLiteral("<b>Please leave</b>"));
    QCOMPARE(closed.count(), 1);
}

void tst_classwidget::restoreGoesBackToTheStoredSize()
{
    std::unique_ptr<OrvelLiveClassWidget> window(open(OrvelRole::STUDENT));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Maximised by other means: restoring gives the stored size, 1120 x 699 when none was stored.
    window->showMaximized();
    // The window system may apply the new state later, so the test polls for it instead of
    // checking at once.
    QTRY_VERIFY(window->isMaximized());
    // The same slot restores a maximised window and maximises a normal one, so the calls below
    // alternate between the two.
    window->onBtnMaxSizeClicked();
    QTRY_VERIFY(!window->isMaximized());
    // The window opened at 1120 x 652, so a height of 699 shows that the fallback size was used
    // and not the size before maximising.
    QCOMPARE(window->size(), QSize(1120, 699));
    // Maximise by the button stores the size it had.
    window->setFixedSize(1200, 700);
    // 1200 x 700 differs from both the opening and the fallback size, so getting it back proves
    // that this click stored it.
    window->onBtnMaxSizeClicked();
    QTRY_VERIFY(window->isMaximized());
    window->onBtnMaxSizeClicked();
    QTRY_VERIFY(!window->isMaximized());
    QCOMPARE(window->size(), QSize(1200, 700));
    // A double click on the caption does the same as the button.
    QEvent doubleClick(QEvent::NonClientAreaMouseButtonDblClick);
    // sendEvent() delivers at once and does not take ownership, so the event can live on the
    // stack. Its result must be true as well, meaning the event was handled.
    QVERIFY(QApplication::sendEvent(window.get(), &doubleClick));
    QTRY_VERIFY(window->isMaximized());
}

void tst_classwidget::deletingTheWindowClosesTheMediaPlayer()
{
    NxEventDispatcher::instance().registEventHandle(QString::fromLatin1(OrvelEvents::SHOW_MEDIA),
                                                    &tst_classwidget::onShowMedia, this);
    // Deleting directly runs the destructor before the next line, while the handler is still
    // registered.
    delete open(OrvelRole::STUDENT);
    // Removed before the comparison: a failing QCOMPARE returns from the function, and the handler
    // would then stay registered with this object.
    NxEventDispatcher::instance().removeEventHandle(QString::fromLatin1(OrvelEvents::SHOW_MEDIA),
                                                    &tst_classwidget::onShowMedia, this);
    // The expected list has one entry, an empty string. An empty list would mean that no event
    // came at all.
    QCOMPARE(media, QStringList{QString()});
}

QTEST_MAIN(tst_classwidget)
#include "tst_classwidget.moc"
