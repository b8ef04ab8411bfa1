// Screenshots of the schedule's windows (saved when TARVO_SCREENSHOT_DIR is set): the home window
// in both languages, the notice popup and a notice, the current-notice dialog, the quit dialog and
// the administrator window. Without the variable the same windows are still built and checked.
#include "ScreenshotSupport.h"
#include "ScheduleTestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelViewManager.h"
#include "utils/OrvelTranslator.h"
#include "view/common/OrvelQuitWidget.h"
#include "view/schedule/OrvelAdminScheduleWdiget.h"
#include "view/schedule/student/OrvelBannerLabel.h"
#include "view/schedule/student/OrvelClassDetailWidget.h"
#include "view/schedule/student/OrvelMaxNoticeView.h"
#include "view/schedule/student/OrvelNotice.h"
#include "view/schedule/student/OrvelNoticeItem.h"
#include "view/schedule/student/OrvelStuScheduleForm.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"

#include "OvLiveEngineManager.h"
#include "utils/OrvelViewIds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Runs `act` on the modal dialog of type T once it is open, inside the dialog's own loop.
template <typename T>
void whenModal(std::function<void(T *)> act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(50);
}
} // namespace

class tst_screens_schedule : public QObject
{
    Q_OBJECT
private slots:
    void screens();
};

void tst_screens_schedule::screens()
{
    StandInService standin;
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(ScheduleTestSupport::deploy(standin));
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelApp app;
    app.registerModels();
    app.registerControllers();
    OrvelTranslator::install(QStringLiteral("ZH_CN"));
    QVERIFY(ScheduleTestSupport::signInStudent());

    OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, OrvelViewIds::STU_SCHEDULE);
    auto *home = qobject_cast<OrvelStuScheduleWidget *>(app.viewManager()->currentWindow());
    QVERIFY(home);
    QVERIFY(QTest::qWaitForWindowExposed(home));
    QTRY_COMPARE(home->classCardsForTesting()->bookedCards().size(), 5);
    QTRY_VERIFY(home->bannerForTesting()->currentSlide());
    QTRY_COMPARE(home->noticeForTesting()->rows().size(), 4);
    QTRY_VERIFY(!home->formForTesting()->labelUserHead->pixmap(Qt::ReturnByValue).isNull());
    QTest::qWait(300);
    saveScreenshot(home, QStringLiteral("schedule_home_zh"));

    OrvelTranslator::install(QStringLiteral("EN_US"));
    QTRY_COMPARE(home->formForTesting()->btnClass->text(), QStringLiteral("My Schedule"));
    saveScreenshot(home, QStringLiteral("schedule_home_en"));

    // The notice popup over the window, then one notice in full.
    QTest::mouseClick(home->formForTesting()->btnMsg, Qt::LeftButton);
    QVERIFY(home->noticeForTesting()->isVisible());
    saveScreenshot(home, QStringLiteral("schedule_notice_list"));
    QTest::mouseClick(home->noticeForTesting()->rows().at(1)->watchButton(), Qt::LeftButton);
    saveScreenshot(home, QStringLiteral("schedule_notice_detail"));
    QTest::mouseClick(home->noticeForTesting()->backButton(), Qt::LeftButton);
    QTest::mouseClick(home->formForTesting()->btnMsg, Qt::LeftButton);

    // The current notice, shown modally by the controller.
    bool noticeShot = false;
    whenModal<OrvelMaxNoticeView>([&](OrvelMaxNoticeView *dialog) {
        saveScreenshot(dialog, QStringLiteral("schedule_current_notice"));
        noticeShot = true;
        dialog->accept();
    });
    OrvelEvents::dispatch(OrvelEvents::SHOW_CURRENT_NOTICE);
    QTRY_VERIFY(noticeShot);

    // The quit dialog, cancelled.
    bool quitShot = false;
    whenModal<OrvelQuitWidget>([&](OrvelQuitWidget *dialog) {
        saveScreenshot(dialog, QStringLiteral("schedule_quit_dialog"));
        quitShot = true;
        dialog->reject();
    });
    QTest::mouseClick(home->formForTesting()->btnClose, Qt::LeftButton);
    QVERIFY(quitShot);
    QVERIFY(app.viewManager()->currentWindow() == home);

    OrvelAdminScheduleWdiget admin;
    admin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&admin));
    saveScreenshot(&admin, QStringLiteral("schedule_admin_empty"));
    QTest::keyClicks(admin.classIdEdit(), QStringLiteral("5000501"));
    saveScreenshot(&admin, QStringLiteral("schedule_admin_typed"));
}

QTEST_MAIN(tst_screens_schedule)
#include "tst_screens_schedule.moc"
