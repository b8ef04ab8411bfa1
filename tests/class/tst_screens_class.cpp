// Screenshots of the class window and its boxes (saved when TARVO_SCREENSHOT_DIR is set), in
// Chinese and English: the window as the class controller opens it after a join, its toast, the
// close question (plain and with the exit test), the leave notice and the join failure boxes.
// The boxes are the presenter's real ones. Without the variable the same windows are still built
// and checked.
#include "ScreenshotSupport.h"
#include "ClassFixture.h"

#include "utils/OrvelRole.h"
#include "utils/OrvelTranslator.h"
#include "view/class/OrvelLiveClassWidget.h"
#include "view/component/MMessageToast.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
struct SeenBox
{
    QString title;
    QString text;
    QStringList buttons;
};

// Runs `open` (which shows a real modal box, at once or a little later) and, from inside the box's
// loop, saves the box under `name` and closes it with its last button (No for a question).
SeenBox shootBox(const std::function<void()> &open, const QString &name)
{
    SeenBox seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        QTest::qWait(100); // the box's layout follows its texts
        saveScreenshot(box, name);
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        QAbstractButton *no = box->button(QMessageBox::No);
        (no ? no : box->buttons().last())->click();
    });
    poll.start();
    open();
    if (!QTest::qWaitFor([&] { return !poll.isActive(); }, 15000))
        qWarning() << "no box came up for" << name;
    return seen;
}
} // namespace

class tst_screens_class : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void screens_data();
    void screens();

private:
    ClassFixture f;
};

void tst_screens_class::initTestCase()
{
    QString error;
    QVERIFY2(f.startService(&error), qPrintable(error));
}

void tst_screens_class::cleanup()
{
    MMessageToast::setTimingForTesting(MMessageToast::kFadeMs, MMessageToast::kVisibleMs);
    f.tearDown();
}

void tst_screens_class::screens_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tips");
    QTest::newRow("zh_cn") << "ZH_CN" << QString::fromUtf8("\u63d0\u793a");
    QTest::newRow("en_us") << "EN_US" << "Tips";
}

void tst_screens_class::screens()
{
    QFETCH(QString, language);
    QFETCH(QString, tips);
    const QString suffix = language.toLower();
    OrvelTranslator::install(language);
    QVERIFY(f.standin.setClassesBeganAgo(120));
    QVERIFY(f.signIn(OrvelRole::STUDENT));
    f.build();
    // The real boxes from here on.
    OrvelMessagePresenter::setHandlerForTesting({});
    OrvelMessagePresenter::setQuestionHandlerForTesting({});

    // The window as a join opens it.
    f.controller->checkTimer()->stop();
    QVERIFY(f.joinAndWait(QStringLiteral("5000502")));
    OrvelLiveClassWidget *window = f.controller->classWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1120, 652));
    QTest::qWait(200);
    saveScreenshot(window, "class_window_" + suffix);

    // A toast over it, held at full strength.
    MMessageToast::setTimingForTesting(1, 60000);
    window->showToast(QCoreApplication::translate("OrvelLiveClassController", "This class will start at : %1").arg("10:30"));
    MMessageToast *toast = window->findChild<MMessageToast *>();
    QVERIFY(toast);
    QTRY_COMPARE(toast->opacity(), 1.0);
    saveScreenshot(toast, "class_toast_" + suffix);
    delete toast;

    // The close question: 5000502 has an exit test, so the student is told where it goes.
    auto *close = window->findChild<QPushButton *>(QStringLiteral("btnClose"));
    SeenBox box = shootBox([&] { close->click(); }, "class_close_question_exit_test_" + suffix);
    QCOMPARE(box.title, tips);
    QCOMPARE(box.text, QString::fromUtf8("即将离开课堂，进入出门测~"));
    QCOMPARE(box.buttons.size(), 2);
    OrvelBaseClassInfo plain = OrvelSessionData::instance().getBaseClassInfo();
    plain.hasCmc = false;
    OrvelSessionData::instance().setBaseClassInfo(plain);
    box = shootBox([&] { close->click(); }, "class_close_question_" + suffix);
    QCOMPARE(box.text, QCoreApplication::translate("OrvelLiveClassWidget", "Are you sure to leave the classroom?"));
    QVERIFY(f.controller->classWidget()); // No keeps the class

    // The leave notice, with its own button.
    box = shootBox([&] { window->showLeaveNotice(QStringLiteral("The class is over, thank you!")); },
                   "class_leave_notice_" + suffix);
    QCOMPARE(box.buttons, QStringList{QCoreApplication::translate("OrvelLiveClassWidget", "Leave the classroom")});
    QTRY_VERIFY(!f.controller->classWidget()); // the notice always leaves

    // Joins that fail: the class was cancelled, and any other failure.
    QVERIFY(f.standin.setFault({{"path", ClassFixture::apiPath("/PcClass/classInfo")}, {"errorCode", 420},
                                {"errorMsg", "cancelled"}, {"count", 1}}));
    box = shootBox([&] { f.join(QStringLiteral("5000501")); }, "class_join_cancelled_" + suffix);
    QCOMPARE(box.text, QCoreApplication::translate("OrvelLiveClassController",
                                                   "This class has been canceled,Please refresh the schedule"));
    QCOMPARE(box.buttons, QStringList{QCoreApplication::translate("OrvelLiveClassController", "refresh")});
}

QTEST_MAIN(tst_screens_class)
#include "tst_screens_class.moc"
