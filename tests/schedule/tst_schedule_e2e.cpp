// End to end under a real X server: start the program's frame, sign in through the real sign-in
// window against the stand-in, see the sample week on the home window and join a class from a card.
#include "EventRecorder.h"
#include "ScheduleTestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelStartup.h"
#include "app/OrvelViewManager.h"
#include "view/login/OrvelLoginWidget.h"
#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/student/OrvelBannerLabel.h"
#include "view/schedule/student/OrvelClassDetailItem.h"
#include "view/schedule/student/OrvelClassDetailWidget.h"
#include "view/schedule/student/OrvelNotice.h"
#include "view/schedule/student/OrvelStuScheduleForm.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"
#include "view/schedule/student/OrvelTimeLabel.h"
#include "view/schedule/student/OrvelTimeLabelList.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include "view/common/OrvelMessagePresenter.h"

#include <QDialog>
#include <QtTest>


class tst_schedule_e2e : public QObject
{
    Q_OBJECT
private slots:
    void signInAndJoin();
};

void tst_schedule_e2e::signInAndJoin()
{
    // After the sign-in the update check finds nothing and asks for the current notice: its dialog
    // would wait for a person here.
    OrvelMessagePresenter::setDialogHandlerForTesting([](QDialog *) { return int(QDialog::Rejected); });
    StandInService standin;
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(ScheduleTestSupport::deploy(standin));

    OrvelApp app;
    OrvelStartup::start(app);
    auto *login = qobject_cast<OrvelLoginWidget *>(app.viewManager()->currentWindow());
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowExposed(login));

    const StandInService::Account student = StandInService::student();
    auto *name = login->findChild<QLineEdit *>("editMobile");
    auto *password = login->findChild<QLineEdit *>("editPassword");
    auto *button = login->findChild<QPushButton *>("btnLogin");
    QVERIFY(name && password && button);
    QTest::keyClicks(name, student.username);
    QTest::keyClicks(password, student.password);
    QTest::mouseClick(button, Qt::LeftButton);

    // The view manager replaces the sign-in window with the student's home window.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<OrvelStuScheduleWidget *>(app.viewManager()->currentWindow()), 15000);
    auto *home = qobject_cast<OrvelStuScheduleWidget *>(app.viewManager()->currentWindow());
    QVERIFY(QTest::qWaitForWindowExposed(home));
    QCOMPARE(home->size(), QSize(1056, 682));

    // The sample week: seven days, today selected, and today's six classes.
    OrvelTimeLabelList *week = home->weekStripForTesting();
    QTRY_COMPARE(week->cellCount(), 7);
    QTRY_COMPARE(week->getSelectedTime(), uint(OrvelScheduleClock::todayMidnightSecs()));
    bool todayShown = false;
    for (int i = 0; i < week->cellCount(); ++i)
        todayShown = todayShown || (week->cellAt(i)->isSelected() && week->cellAt(i)->dayText().endsWith(QCoreApplication::translate("OrvelTimeLabel", "Today")));
    QVERIFY(todayShown);
    OrvelClassDetailWidget *cards = home->classCardsForTesting();
    QTRY_COMPARE(cards->bookedCards().size(), 5);
    QCOMPARE(cards->completedCards().size(), 1);
    QTRY_COMPARE(home->noticeForTesting()->rows().size(), 4);
    QTRY_VERIFY(home->bannerForTesting()->currentSlide());
    QCOMPARE(home->bannerForTesting()->dots().size(), 3);
    QCOMPARE(home->formForTesting()->labelUserName->toolTip(), OrvelSessionData::instance().getSelfUser()->nickname);

    // Join from the card of the 10:30 class.
    EventRecorder join(OrvelEvents::JOIN_CLASS);
    OrvelClassDetailItem *card = nullptr;
    for (OrvelClassDetailItem *c : cards->bookedCards())
        card = c->getData().id == QLatin1String("5000501") ? c : card;
    QVERIFY(card);
    QTest::mouseClick(card->joinButton(), Qt::LeftButton);
    QCOMPARE(join.payloads(), QStringList{"5000501"});

    OrvelEvents::dispatch(OrvelEvents::APP_QUIT_EVENT);
}

QTEST_MAIN(tst_schedule_e2e)
#include "tst_schedule_e2e.moc"
