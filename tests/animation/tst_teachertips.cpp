#include "view/class/normal/courseware/OrvelTeacherCourseTips.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"

#include "../class/ClassFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

// Lets addColumn and QFETCH carry the list as a test data column; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(QList<OrvelTeachcherTip>)

namespace {

// Builds one tip. Type 1 is a teacher's tip and any other value an own note; flag tells two kinds
// of note apart, and replaceOwnNotes with 0 touches only those of flag 0.
OrvelTeachcherTip tip(int type, const QString &text, int flag = 0)
{
    OrvelTeachcherTip t;
    t.type = type;
    t.flag = flag;
    t.text = text;
    return t;
}

} // namespace

class TestTeacherTips : public QObject
{
    Q_OBJECT

private slots:
    void showsTipsOfAPage_data();
    void showsTipsOfAPage();
    void buttonsFollowTheEdit();
    void leavingTheEditSaves();
    void deleteSendsAnEmptyNote();
    void labelShowsMarkupAsText();
    void savedNotesReplaceThePagesNotes_data();
    void savedNotesReplaceThePagesNotes();
    void openAndLeaveKeepsTwoNotes();
    void ownNoteIsKeptAtTheService();
};

// The clear button is expected to be enabled exactly in the rows where the edit has text.
void TestTeacherTips::showsTipsOfAPage_data()
{
    QTest::addColumn<QList<OrvelTeachcherTip>>("tips");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("clearEnabled");

    QTest::newRow("no tips") << QList<OrvelTeachcherTip>() << "No tips" << "" << false;
    QTest::newRow("teacher, note, teacher")
        << QList<OrvelTeachcherTip> { tip(1, "A"), tip(2, "B"), tip(1, "C") } << "A\nC" << "B" << true;
    // Type 0 counts as an own note just like type 2, and the teacher's tip between them does not
    // break the join: the edit gets "first\nsecond", the label only "T".
    QTest::newRow("two notes")
        << QList<OrvelTeachcherTip> { tip(2, "first"), tip(1, "T"), tip(0, "second") } << "T" << "first\nsecond" << true;
    QTest::newRow("only teachers' tips") << QList<OrvelTeachcherTip> { tip(1, "X"), tip(1, "Y") } << "X\nY" << "" << false;
    QTest::newRow("only a note") << QList<OrvelTeachcherTip> { tip(2, "mine") } << "No tips" << "mine" << true;
}

void TestTeacherTips::showsTipsOfAPage()
{
    QFETCH(QList<OrvelTeachcherTip>, tips);
    QFETCH(QString, label);
    QFETCH(QString, edit);
    QFETCH(bool, clearEnabled);

    OrvelTeacherCourseTips pane;
    pane.setTipsInfo(tips, 3);
    QCOMPARE(pane.page(), 3);
    QCOMPARE(pane.labTips()->text(), label);
    QCOMPARE(pane.addTipsEdit()->toPlainText(), edit);
    QCOMPARE(pane.btnClear()->isEnabled(), clearEnabled);
    QVERIFY(!pane.btnSave()->isEnabled()); // nothing changed yet
}

// Walks the buttons through typing, saving and emptying. Save needs text that is both changed and
// not empty, while clear needs only some text, so it stays enabled after a save.
void TestTeacherTips::buttonsFollowTheEdit()
{
    OrvelTeacherCourseTips pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setTipsInfo({ tip(1, "T") }, 1);
    QSignalSpy saved(&pane, &OrvelTeacherCourseTips::sigSaveTips);

    pane.addTipsEdit()->setFocus();
    QTest::keyClicks(pane.addTipsEdit(), "hello");
    QVERIFY(pane.btnSave()->isEnabled());
    QVERIFY(pane.btnClear()->isEnabled());

    QTest::mouseClick(pane.btnSave(), Qt::LeftButton);
    // One click gives exactly one signal, with the text as first argument and the page as second.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), QString("hello"));
    QCOMPARE(saved.at(0).at(1).toInt(), 1);
    QVERIFY(!pane.btnSave()->isEnabled()); // until the next change
    QVERIFY(pane.btnClear()->isEnabled());

    // Emptying the edit is a change too, but save stays off: an empty note is sent by the clear
    // button or by leaving the edit.
    pane.addTipsEdit()->clear();
    QVERIFY(!pane.btnSave()->isEnabled());
    QVERIFY(!pane.btnClear()->isEnabled());
}

// Focus only moves inside an active window, so the pane shares a window with a line edit that can
// take the focus from it. Both are children of the window and are deleted with it.
void TestTeacherTips::leavingTheEditSaves()
{
    QWidget window;
    auto *pane = new OrvelTeacherCourseTips(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 300);
    window.resize(1000, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    pane->setTipsInfo({ tip(2, "kept") }, 2);
    QSignalSpy saved(pane, &OrvelTeacherCourseTips::sigSaveTips);

    // Unchanged, then empty: each focus-out saves what the edit holds.
    pane->addTipsEdit()->setFocus();
    QTRY_VERIFY(pane->addTipsEdit()->hasFocus());
    other->setFocus();
    // The pane signals even when the text is unchanged. Telling a real change from a repeat is
    // left to the result of replaceOwnNotes.
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), QString("kept"));
    QCOMPARE(saved.at(0).at(1).toInt(), 2);

    pane->addTipsEdit()->clear();
    pane->addTipsEdit()->setFocus();
    QTRY_VERIFY(pane->addTipsEdit()->hasFocus());
    other->setFocus();
    QTRY_COMPARE(saved.count(), 2);
    QCOMPARE(saved.at(1).at(0).toString(), QString());
}

// Deleting has no signal of its own: the clear button empties the edit and emits sigSaveTips with
// an empty text for the page, here 4.
void TestTeacherTips::deleteSendsAnEmptyNote()
{
    OrvelTeacherCourseTips pane;
    pane.setTipsInfo({ tip(2, "old note") }, 4);
    QSignalSpy saved(&pane, &OrvelTeacherCourseTips::sigSaveTips);
    QTest::mouseClick(pane.btnClear(), Qt::LeftButton);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), QString());
    QCOMPARE(saved.at(0).at(1).toInt(), 4);
    QVERIFY(pane.addTipsEdit()->toPlainText().isEmpty());
    QVERIFY(!pane.btnClear()->isEnabled());
}

void TestTeacherTips::labelShowsMarkupAsText()
{
    OrvelTeacherCourseTips pane;
    pane.setTipsInfo({ tip(1, "<b>bold</b> <img src=x>") }, 1);
    // The format is the check that counts: text() returns the same string in every format, but
    // QLabel's default would detect the tags and render them.
    QCOMPARE(pane.labTips()->textFormat(), Qt::PlainText);
    QCOMPARE(pane.labTips()->text(), QString("<b>bold</b> <img src=x>"));
}

// Each row gives the page's list, the text saved from the edit, whether that counts as a change,
// and what must be left afterwards.
void TestTeacherTips::savedNotesReplaceThePagesNotes_data()
{
    QTest::addColumn<QList<OrvelTeachcherTip>>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("notesAfter"); // own notes of flag 0, in order
    QTest::addColumn<int>("othersAfter");        // teachers' tips and notes of the other kind

    // As shown in the edit, the flag 0 notes read "one\ntwo". Saving just that changes nothing and
    // keeps both entries. Saving "one\ntwo!" replaces them with a single note, as the text no
    // longer tells where one ended. The teacher's tip and the flag 1 note survive either way,
    // hence 2 others.
    const QList<OrvelTeachcherTip> two { tip(1, "T"), tip(2, "one"), tip(2, "two"), tip(2, "pdf?", 1) };
    QTest::newRow("no note yet") << QList<OrvelTeachcherTip> { tip(1, "T") } << "new" << true << QStringList { "new" } << 1;
    QTest::newRow("same note") << QList<OrvelTeachcherTip> { tip(2, "same") } << "same" << false << QStringList { "same" } << 0;
    QTest::newRow("changed note") << QList<OrvelTeachcherTip> { tip(2, "old") } << "new" << true << QStringList { "new" } << 0;
    QTest::newRow("two notes as shown") << two << "one\ntwo" << false << QStringList { "one", "two" } << 2;
    QTest::newRow("two notes edited") << two << "one\ntwo!" << true << QStringList { "one\ntwo!" } << 2;
    QTest::newRow("other kind untouched") << QList<OrvelTeachcherTip> { tip(2, "anim", 1) } << "pdf" << true
                                          << QStringList { "pdf" } << 1;
}

void TestTeacherTips::savedNotesReplaceThePagesNotes()
{
    QFETCH(QList<OrvelTeachcherTip>, before);
    QFETCH(QString, text);
    QFETCH(bool, changed);
    QFETCH(QStringList, notesAfter);
    QFETCH(int, othersAfter);

    QList<OrvelTeachcherTip> tips = before;
    // The list is edited in place, and the result says whether it was changed.
    QCOMPARE(OrvelTeacherCourseTips::replaceOwnNotes(tips, 0, text), changed);
    QStringList notes;
    int others = 0;
    for (const OrvelTeachcherTip &t : tips) {
        // Sorts the entries by the rule the rows are written for: only flag 0 notes that are not
        // of type 1 are open to replacement.
        if (t.type != 1 && t.flag == 0)
            notes << t.text;
        else
            ++others;
    }
    QCOMPARE(notes, notesAfter);
    QCOMPARE(others, othersAfter);
}

// Each round must hand back "first\nsecond" and leave the list alone. If an unchanged text were
// treated as an edit, the first round would already merge the two notes and the size would be 1.
void TestTeacherTips::openAndLeaveKeepsTwoNotes()
{
    // The pane's save goes back into the page's tips each time it is opened and left.
    QList<OrvelTeachcherTip> tips { tip(2, "first"), tip(2, "second") };
    OrvelTeacherCourseTips pane;
    QSignalSpy saved(&pane, &OrvelTeacherCourseTips::sigSaveTips);
    for (int round = 0; round < 3; ++round) {
        pane.setTipsInfo(tips, 1);
        pane.onSaveTips(); // what leaving the edit does
        OrvelTeacherCourseTips::replaceOwnNotes(tips, 0, saved.last().at(0).toString());
    }
    QCOMPARE(tips.size(), 2);
    QCOMPARE(tips.at(0).text, QString("first"));
    QCOMPARE(tips.at(1).text, QString("second"));
}

// Follows a note from the edit to the service, out of the class and back in again, then repeats
// the two-note case with the session's stored material.
void TestTeacherTips::ownNoteIsKeptAtTheService()
{
    // The teacher edition in a real class window, against the stand-in service.
    ClassFixture f;
    QString error;
    QVERIFY2(f.startService(&error), qPrintable(error));
    f.build();
    QVERIFY(f.signIn(0));
    const QString classId = QStringLiteral("5000501");
    QVERIFY(f.joinAndWait(classId));
    const QString mid = OrvelSessionData::instance().getClassMaterial(classId).mid;
    // An empty mid would make the later comparison with the request's mid field prove nothing.
    QVERIFY(!mid.isEmpty());

    // Opens the pane afresh: one already shown is toggled off first, so that it is filled again
    // from the stored tips. The courseware widget is looked up on every call because joining again
    // brings a new class window. Gives null when there is no such widget or the pane did not open.
    const auto openTips = [&]() -> OrvelTeacherCourseTips * {
        auto *courseware = f.controller->classWidget()->findChild<OrvelLiveCoursewareWidget *>();
        if (!courseware)
            return nullptr;
        courseware->setMaterialType(0);
        if (courseware->isTipsShown())
            courseware->onTipsClicked();
        courseware->onTipsClicked();
        return courseware->isTipsShown() ? courseware->tips() : nullptr;
    };
    // A toast shown meanwhile (offscreen windows take the activation when shown) may have left the
    // class window inactive: activate it again until the edit holds the focus.
    const auto leaveEdit = [&f](OrvelTeacherCourseTips *pane) {
        const auto focused = [&] {
            f.controller->classWidget()->activateWindow();
            pane->addTipsEdit()->setFocus();
            return pane->addTipsEdit()->hasFocus();
        };
        // The condition is evaluated again on every poll, so activation and focus are asked for
        // repeatedly until the edit has them. Only then does clearing the focus cause the
        // focus-out that saves.
        QTRY_VERIFY(focused());
        pane->addTipsEdit()->clearFocus();
    };

    // Page 1 opens with the service's teachers' tips and the own note it keeps.
    OrvelTeacherCourseTips *pane = openTips();
    QVERIFY(pane);
    f.controller->classWidget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.controller->classWidget()));
    QCOMPARE(pane->page(), 1);
    QCOMPARE(pane->labTips()->text(), QString("Greet the student\nWarm-up question"));
    QCOMPARE(pane->addTipsEdit()->toPlainText(), QString("Ask about the weekend"));

    // A note written and left: one save at the service; leaving it again unchanged sends nothing.
    pane->addTipsEdit()->setFocus();
    QTRY_VERIFY(pane->addTipsEdit()->hasFocus());
    // The typed words must follow the text already there, so the cursor goes to the end first.
    pane->addTipsEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane->addTipsEdit(), " and the trip");
    pane->addTipsEdit()->clearFocus();
    // The request reaches the service through the event loop, some time after the focus is lost.
    QTRY_COMPARE(f.standin.requestsTo("/PcClass/saveSelfTip").size(), 1);
    const StandInService::Request saved = f.standin.requestsTo("/PcClass/saveSelfTip").first();
    QCOMPARE(saved.field("mid"), mid);
    QCOMPARE(saved.field("page_no"), QString("1"));
    QCOMPARE(saved.field("txt"), QString("Ask about the weekend and the trip"));
    QCOMPARE(saved.field("type"), QString("0"));
    leaveEdit(pane);
    // Nothing can be waited for when no request is expected, so a late one gets 200 ms to arrive
    // before the count is checked.
    QTest::qWait(200);
    QCOMPARE(f.standin.requestsTo("/PcClass/saveSelfTip").size(), 1);

    // In the class again: the note comes back from the service.
    f.controller->quitClass();
    // The old window has to be gone before joining again. The pane pointer goes with it and is
    // fetched anew below.
    QTRY_VERIFY(!f.controller->classWidget());
    QVERIFY(f.joinAndWait(classId));
    pane = openTips();
    QVERIFY(pane);
    QCOMPARE(pane->addTipsEdit()->toPlainText(), QString("Ask about the weekend and the trip"));

    // Two own notes of the page stay as they are over opening and leaving the pane.
    OrvelClassMaterial material = OrvelSessionData::instance().getClassMaterial(classId);
    // On page 1 only "first" and "second" belong in the edit: the type 1 tip goes to the label and
    // the flag 1 note is of the other kind.
    material.tips[1] = { tip(1, "Greet the student"), tip(2, "first"), tip(2, "second"), tip(2, "lesson", 1) };
    // The material was changed in a local copy, so it has to be stored again before the pane is
    // opened.
    OrvelSessionData::instance().setClassMaterial(classId, material);
    for (int round = 0; round < 2; ++round) {
        pane = openTips();
        QVERIFY(pane);
        QCOMPARE(pane->addTipsEdit()->toPlainText(), QString("first\nsecond"));
        leaveEdit(pane);
    }
    QTest::qWait(200);
    // The one request is still the earlier save, so neither round sent anything.
    QCOMPARE(f.standin.requestsTo("/PcClass/saveSelfTip").size(), 1);
    const QList<OrvelTeachcherTip> after = OrvelSessionData::instance().getClassMaterial(classId).tips.value(1);
    // All four tips remain in their old order, with the two notes still separate at places 1 and
    // 2.
    QCOMPARE(after.size(), 4);
    QCOMPARE(after.at(1).text, QString("first"));
    QCOMPARE(after.at(2).text, QString("second"));
    f.controller->quitClass();
    f.tearDown();
}

QTEST_MAIN(TestTeacherTips)
#include "tst_teachertips.moc"
