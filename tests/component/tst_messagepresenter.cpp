// The standard boxes of the presenter, for real (no test handler): a box whose parent is deleted
// while it waits goes with its parent, and the call comes back without touching it again.
#include "view/common/OrvelMessagePresenter.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

class tst_messagepresenter : public QObject
{
    Q_OBJECT
private slots:
    void parentDeletedDuringTheBox_data();
    void parentDeletedDuringTheBox();
    void textFromOutsideIsPlain_data();
    void textFromOutsideIsPlain();
};

using ShowBox = std::function<void(QWidget *parent)>;
Q_DECLARE_METATYPE(ShowBox)

namespace {
void addBoxRows()
{
    QTest::addColumn<ShowBox>("show");
    QTest::newRow("information") << ShowBox([](QWidget *p) { OrvelMessagePresenter::information(p, "T", "<b>x</b>"); });
    QTest::newRow("information with its own button")
        << ShowBox([](QWidget *p) { OrvelMessagePresenter::information(p, "T", "<b>x</b>", "Leave"); });
    QTest::newRow("warning") << ShowBox([](QWidget *p) { OrvelMessagePresenter::warning(p, "T", "<b>x</b>"); });
    QTest::newRow("question") << ShowBox([](QWidget *p) { OrvelMessagePresenter::question(p, "T", "<b>x</b>"); });
}
} // namespace

void tst_messagepresenter::parentDeletedDuringTheBox_data()
{
    addBoxRows();
}

void tst_messagepresenter::parentDeletedDuringTheBox()
{
    QFETCH(ShowBox, show);
    auto *parent = new QWidget;
    parent->show();
    QPointer<QMessageBox> seen;
    // Inside the box's own loop: the parent goes, as on a sign-out while the box is open.
    QTimer::singleShot(0, this, [&] {
        seen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        delete parent;
    });
    show(parent);
    QVERIFY(seen.isNull()); // it was there, and went with its parent
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_messagepresenter::textFromOutsideIsPlain_data()
{
    addBoxRows();
}

void tst_messagepresenter::textFromOutsideIsPlain()
{
    QFETCH(ShowBox, show);
    QWidget parent;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        seen = box != nullptr;
        if (!box)
            return;
        format = box->textFormat();
        box->done(0);
    });
    show(&parent);
    QVERIFY(seen);
    QCOMPARE(format, Qt::PlainText);
}

QTEST_MAIN(tst_messagepresenter)
#include "tst_messagepresenter.moc"
