// Screenshots of the teacher's home window (saved when TARVO_SCREENSHOT_DIR is set): the class
// list and the selected class's details, before and after clock-in, in Chinese and English.
// Without the variable the same window is still built and checked.
#include "ScreenshotSupport.h"
#include "TeacherTestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelViewManager.h"
#include "controller/OrvelTeaScheduleController.h"
#include "model/OrvelTeaScheduleModel.h"
#include "utils/OrvelTranslator.h"
#include "utils/OrvelViewIds.h"
#include "view/schedule/teacher/OrvelTeaScheduleForm.h"
#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include "OvLiveEngineManager.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

class tst_screens_teacher : public QObject
{
    Q_OBJECT
private slots:
    void screens();
};

void tst_screens_teacher::screens()
{
    StandInService standin;
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(DeployStandIn::use(standin));
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelApp app;
    app.registerModels();
    app.registerControllers();
    QVERIFY(TeacherTestSupport::signInTeacher());
    auto *controller = dynamic_cast<OrvelTeaScheduleController *>(OrvelAppFacade::instance().getController(OrvelViewIds::TEA_SCHEDULE));
    auto *model = dynamic_cast<OrvelTeaScheduleModel *>(OrvelAppFacade::instance().getModel(OrvelViewIds::TEA_SCHEDULE));
    QVERIFY(controller && model);

    const QList<QPair<QString, QString>> languages{{"ZH_CN", QString::fromUtf8("\u8fdb\u5165\u8bfe\u5802")},
                                                   {"EN_US", "Start Class"}};
    for (const auto &language : languages) {
        // Each language starts before clock-in.
        QVERIFY(standin.reset());
        // The model is shared by both rounds, and the first one ends clocked in; without this the
        // second would not start from the "Clock" state checked below.
        model->setClockStatus(2);
        // Installed before the view change, so that the window is built with its texts in this
        // language.
        OrvelTranslator::install(language.first);

        OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, OrvelViewIds::TEA_SCHEDULE);
        auto *home = qobject_cast<OrvelTeaScheduleWidget *>(app.viewManager()->currentWindow());
        QVERIFY(home);
        QVERIFY(QTest::qWaitForWindowExposed(home));
        OrvelTeaScheduleForm *form = home->formForTesting();
        QTRY_COMPARE(form->classListWidget->count(), 6);
        QTRY_COMPARE(form->classId->text(), QStringLiteral("5000501"));
        // The list and the class id can be there while requests are still running; a picture taken
        // then could show a half-filled pane.
        QTRY_VERIFY(!controller->isClockCheckPending() && !controller->isClassDetailPending());
        QTRY_VERIFY(!form->labelAvatar->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(form->btnJoinClass->text(), language.second);
        // The property holds the same value in both languages, unlike the button's text.
        QCOMPARE(form->btnClock->property("status").toString(), QStringLiteral("Clock"));
        QTest::qWait(200); // the pane's layout follows its new texts
        const QString suffix = language.first.toLower();
        saveScreenshot(home, "teacher_home_" + suffix);
        // Everything of the pane fits: nothing to scroll.
        QVERIFY(!form->detailScrollerArea->verticalScrollBar()->isVisible());

        QTest::mouseClick(form->btnClock, Qt::LeftButton);
        QTRY_COMPARE(form->btnClock->property("status").toString(), QStringLiteral("Attendence"));
        QTest::qWait(50);
        saveScreenshot(home, "teacher_home_clocked_in_" + suffix);
        // Ends the round's window, and with it the form's widgets, so that the next language
        // starts with a new one.
        delete home;
    }
}

QTEST_MAIN(tst_screens_teacher)
#include "tst_screens_teacher.moc"
