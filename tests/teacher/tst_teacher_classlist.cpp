// The teacher's class list over an injected clock: which row is chosen after a refill, what a
// selection announces, the badges, Beijing start times and the "over" rule. Runs in several zones.
#include "TeacherTestSupport.h"

#include "view/schedule/teacher/OrvelTeaClassListDelegate.h"
#include "view/schedule/teacher/OrvelTeaClassListItem.h"
#include "view/schedule/teacher/OrvelTeaScheduleForm.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

namespace {
// 2026-03-04 10:00:00 UTC.
const qint64 kNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC).toSecsSinceEpoch();
// Badge colours as written in the style sheets. The tests search for them as substrings, so
// spacing and number format must match exactly.
const QString kActive = QStringLiteral("rgba(198, 76, 59, 0.9)");
const QString kPink = QStringLiteral("rgba(255, 123, 172, 1)");
const QString kGreen = QStringLiteral("rgba(33, 181, 115, 1)");
const QString kGrey = QStringLiteral("#bec8c8");

// Builds a class whose start is given in seconds relative to kNow, negative for one that has
// begun. With the default 25 minutes (1500 s), an offset of -1499 leaves one second to run and
// -1501 means it ended a second ago.
OrvelTeaClassInfo row(const QString &id, int status, qint64 beginOffset, int minutes = 25)
{
    OrvelTeaClassInfo info;
    info.id = id;
    info.status = status;
    info.beginTime = QString::number(kNow + beginOffset);
    info.classDuration = minutes;
    return info;
}

// Gives the list a type of its own that can be declared as a metatype, which addColumn() and
// QFETCH need to carry it.
struct Rows
{
    QVector<OrvelTeaClassInfo> list;
};
} // namespace
// Stands at global scope because the macro specialises a Qt template, which cannot be done from
// inside the unnamed namespace.
Q_DECLARE_METATYPE(Rows)

class tst_teacher_classlist : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choice_data();
    void choice();
    void lateRunningClassTurnsGreyAtTheNextRefill_data();
    void lateRunningClassTurnsGreyAtTheNextRefill();
    void closedRowAnnouncesEmptyId();
    void activeBadgeAndRestore();
    void startTimeIsBeijingTime();
    void overAfterTheEnd();
    void refillDropsAHandSelection();

private:
    // Looks the row's widget up afresh on each call, so the tests hold no pointer across a refill.
    // Gives null when the row's widget is of another type.
    OrvelTeaClassListItem *item(int index) const
    {
        return qobject_cast<OrvelTeaClassListItem *>(form.classListWidget->itemWidget(form.classListWidget->item(index)));
    }

    std::unique_ptr<QWidget> window;
    OrvelTeaScheduleForm form;
    OrvelTeaClassListDelegate *delegate = nullptr;
};

void tst_teacher_classlist::init()
{
    TeacherTestSupport::setNowSecs(kNow);
    window = std::make_unique<QWidget>();
    // The old form still points at widgets of the previous test's window, so it starts over before
    // setupUi() fills it again.
    form = OrvelTeaScheduleForm();
    form.setupUi(window.get());
    delegate = new OrvelTeaClassListDelegate(&form, window.get());
}

void tst_teacher_classlist::cleanup()
{
    window.reset();
    // The clock override is global; left in place, it would reach whatever runs next. QtTest calls
    // cleanup() after a failed test too.
    TeacherTestSupport::resetClock();
}

void tst_teacher_classlist::choice_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("announced");

    // Row "a" is passed over for its status 3. Both "b" and "c" could be chosen, and list order
    // decides: "b" wins although "c" is already running.
    QTest::newRow("3, 1, 2: the second")
        << Rows{{row("a", 3, -7200), row("b", 1, 3600), row("c", 2, -60)}} << 1 << "b";
    QTest::newRow("running status 2 before a booked one")
        << Rows{{row("a", 2, -1400), row("b", 1, 3600)}} << 0 << "a";
    QTest::newRow("status 2 late but not ended is still chosen")
        << Rows{{row("a", 2, -1499)}} << 0 << "a";
    // Row "e" began exactly 1500 s ago, its full length, and already counts as ended for the
    // choice. No row is left, so nothing is selected.
    QTest::newRow("only ended status-2 rows and 0, -1, 3")
        << Rows{{row("a", 2, -1501), row("b", 0, 600), row("c", -1, 600), row("d", 3, -3600), row("e", 2, -1500)}}
        << -1 << "";
    QTest::newRow("empty list") << Rows{} << -1 << "";
}

void tst_teacher_classlist::choice()
{
    QFETCH(Rows, rows);
    QFETCH(int, chosen);
    QFETCH(QString, announced);
    QSignalSpy spy(delegate, &OrvelTeaClassListDelegate::onClassSelected);
    delegate->setClassList(rows.list);
    QCOMPARE(form.classListWidget->count(), rows.list.size());
    QCOMPARE(form.classListWidget->currentRow(), chosen);
    if (chosen < 0) {
        // A refill without a choice is silent; it does not announce an empty id.
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), announced);
        QVERIFY(item(chosen)->isActive());
    }
    // The empty id expected when nothing is chosen holds because init() made a new delegate. After
    // an earlier selection the old id would stay, as refillDropsAHandSelection() shows.
    QCOMPARE(delegate->getSelectedClassId(), announced);
    for (int i = 0; i < rows.list.size(); ++i)
        QCOMPARE(item(i)->getClassInfo().id, rows.list.at(i).id);
}

void tst_teacher_classlist::lateRunningClassTurnsGreyAtTheNextRefill_data()
{
    QTest::addColumn<qint64>("startedAgo");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("rowColour");
    QTest::newRow("600 s in") << qint64(600) << kPink << "color: #2f3244;";
    // The last second before the change: a running class turns grey from 1200 s after its start,
    // although a 25-minute one still has 300 s to go.
    QTest::newRow("1199 s in") << qint64(1199) << kPink << "color: #2f3244;";
    QTest::newRow("1200 s in") << qint64(1200) << kGrey << "color: #999999;";
    QTest::newRow("1300 s in, still running") << qint64(1300) << kGrey << "color: #999999;";
}

void tst_teacher_classlist::lateRunningClassTurnsGreyAtTheNextRefill()
{
    QFETCH(qint64, startedAgo);
    QFETCH(QString, badge);
    QFETCH(QString, rowColour);
    // A booked row first, so that the running one is not the current row.
    delegate->setClassList({row("a", 1, 3600), row("b", 2, -startedAgo), row("c", 0, 7200), row("d", -1, 9000)});
    QCOMPARE(form.classListWidget->currentRow(), 0);
    QVERIFY(item(1)->badge()->styleSheet().contains(badge));
    QCOMPARE(item(1)->styleSheet(), rowColour);
    // Only the colours follow the lateness; the text of a status 2 row stays the same, grey or
    // pink.
    QCOMPARE(item(1)->badge()->text(), QStringLiteral("Booked"));
    QVERIFY(item(2)->badge()->styleSheet().contains(kGreen));
    QCOMPARE(item(2)->badge()->text(), QStringLiteral("Opened"));
    QVERIFY(item(3)->badge()->styleSheet().contains(kGrey));
    QCOMPARE(item(3)->badge()->text(), QStringLiteral("Closed"));
    QCOMPARE(item(3)->styleSheet(), QStringLiteral("color: #999999;"));

    // The badge is not restyled by the passing time itself, only by the next refill.
    if (badge == kPink) {
        // Moves both pink cases well past the 1200 s mark: 600 becomes 1900 s and 1199 becomes
        // 2499 s. The rows' start times stay put, since row() counts from kNow and not from the
        // set clock.
        TeacherTestSupport::setNowSecs(kNow + 1300);
        QVERIFY(item(1)->badge()->styleSheet().contains(kPink));
        delegate->setClassList({row("a", 1, 3600), row("b", 2, -startedAgo)});
        QVERIFY(item(1)->badge()->styleSheet().contains(kGrey));
    }
}

// Selecting a row of status -1 still emits the signal, but with an empty id, and the delegate then
// reports no selected class. The "Closed" text alone does not cause this: status 4 shows the same
// text and announces its id.
void tst_teacher_classlist::closedRowAnnouncesEmptyId()
{
    delegate->setClassList({row("a", 1, 3600), row("b", -1, 7200), row("c", 4, 9000)});
    // Created after the refill, so the automatic choice of row "a" is not counted.
    QSignalSpy spy(delegate, &OrvelTeaClassListDelegate::onClassSelected);
    form.classListWidget->setCurrentRow(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().toString(), QString());
    QCOMPARE(delegate->getSelectedClassId(), QString());
    QCOMPARE(item(2)->badge()->text(), QStringLiteral("Closed")); // any other state
    form.classListWidget->setCurrentRow(2);
    QCOMPARE(spy.last().first().toString(), QStringLiteral("c"));
}

void tst_teacher_classlist::activeBadgeAndRestore()
{
    delegate->setClassList({row("a", 1, 3600), row("b", 1, 7200)});
    QVERIFY(item(0)->badge()->styleSheet().contains(kActive));
    QVERIFY(item(1)->badge()->styleSheet().contains(kPink));
    // Item views take mouse events on their viewport, and visualItemRect() gives viewport
    // coordinates, so the click lands in the middle of the second row.
    QTest::mouseClick(form.classListWidget->viewport(), Qt::LeftButton, {},
                      form.classListWidget->visualItemRect(form.classListWidget->item(1)).center());
    QCOMPARE(delegate->getSelectedClassId(), QStringLiteral("b"));
    QVERIFY(item(1)->badge()->styleSheet().contains(kActive));
    // The row that loses the selection gets back the colour of its status, not a neutral one.
    QVERIFY(item(0)->badge()->styleSheet().contains(kPink));
    QVERIFY(!item(0)->isActive());
}

// Beijing is eight hours ahead of UTC, so 22:13 UTC shows as 06:13 of the next day. The expected
// text is fixed and must hold in whatever zone the test runs.
void tst_teacher_classlist::startTimeIsBeijingTime()
{
    const qint64 utc2213 = QDateTime(QDate(2026, 3, 4), QTime(22, 13), Qt::UTC).toSecsSinceEpoch();
    OrvelTeaClassInfo info = row("a", 1, 0);
    info.beginTime = QString::number(utc2213);
    delegate->setClassList({info});
    QCOMPARE(item(0)->timeLabel()->text(), QStringLiteral("06:13"));
}

void tst_teacher_classlist::overAfterTheEnd()
{
    // Began at 10:00 (now), lasts 30 minutes.
    delegate->setClassList({row("a", 1, 0, 30)});
    QCOMPARE(form.classListWidget->currentRow(), 0);
    TeacherTestSupport::setNowSecs(kNow + 1800);
    // At the exact end, 30 * 60 = 1800 s after the start, the class is not over yet; one second
    // later it is. This differs from the choice after a refill, where a running class is already
    // passed over at its exact end. The clock is read at the call, so no refill is needed.
    QVERIFY(!delegate->isSelectedClassOver());
    TeacherTestSupport::setNowSecs(kNow + 1801);
    QVERIFY(delegate->isSelectedClassOver());
    form.classListWidget->setCurrentRow(-1);
    QVERIFY(!delegate->isSelectedClassOver()); // no current row
}

// The choice is made anew on each refill: even with an identical list the selection goes from "b"
// back to "a", and this is announced once.
void tst_teacher_classlist::refillDropsAHandSelection()
{
    delegate->setClassList({row("a", 1, 3600), row("b", 1, 7200)});
    form.classListWidget->setCurrentRow(1);
    QSignalSpy spy(delegate, &OrvelTeaClassListDelegate::onClassSelected);
    delegate->setClassList({row("a", 1, 3600), row("b", 1, 7200)});
    QCOMPARE(form.classListWidget->currentRow(), 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("a"));

    // A refill that chooses nothing announces nothing and keeps the selected id.
    delegate->setClassList({row("x", 3, -7200)});
    QCOMPARE(spy.count(), 1);
    // The kept id no longer belongs to a row in the list, so callers cannot take it as proof that
    // the class is still shown.
    QCOMPARE(delegate->getSelectedClassId(), QStringLiteral("a"));
}

QTEST_MAIN(tst_teacher_classlist)
#include "tst_teacher_classlist.moc"
