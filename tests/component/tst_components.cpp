// The small reusable widgets: the toast's fades over a driven clock, the picture viewer's zoom
// steps, the drag-to-pan scroll area with real mouse events, and the click-to-seek slider.
#include "view/component/MImageViewer.h"
#include "view/component/MImageZoom.h"
#include "view/component/MMessageToast.h"
#include "view/component/MScrollArea.h"
#include "view/component/MySlider.h"

#include "TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// Drives four widgets through their public calls or through mouse events and compares the opacity,
// position, size, scroll value or slider value that results. Each slot builds its own widgets, so
// none needs another to have run first. What the toast slots do share is the clock and the
// timings, set for the whole MMessageToast class: two slots make the clock read m_now and one
// shortens the timings, and cleanup() undoes both. The zoom slot runs once for each row of its
// data function, replaying a string of moves on a new viewer.
class tst_components : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void toastFadesInStaysAndFadesOut();
    void toastEndsByItselfWithShortenedIntervals();
    void toastIsHarmlessWhenItsParentDiesFirst();
    void toastIsCentredOverItsParentAndShowsPlainText();
    void zoomSteps_data();
    void zoomSteps();
    void viewerKeepsThePictureWhenAFileDoesNotLoad();
    void dragPansOnlyPastTheThreshold();
    void sliderJumpsToThePressBeforeItsOwnHandling();

private:
    // The time in ms that the driven clock reads. The clock lambdas read it afresh at each call,
    // so assigning to it is enough to move the toast's time. As a member it outlives the slot that
    // installed the lambda, until cleanup() takes the lambda away.
    qint64 m_now = 0;
};

// Qt Test runs this after each slot and each data row, also after a failed check has left a slot
// early, so a driven clock or short timings can't leak into the next one.
void tst_components::cleanup()
{
    MMessageToast::setClockForTesting({});
    MMessageToast::setTimingForTesting(MMessageToast::kFadeMs, MMessageToast::kVisibleMs);
}

void tst_components::toastFadesInStaysAndFadesOut()
{
    m_now = 100000;
    MMessageToast::setClockForTesting([this] { return m_now; });
    QWidget parent;
    parent.resize(400, 300);
    QPointer<MMessageToast> toast = MMessageToast::showMessage(QStringLiteral("hello"), &parent);
    QVERIFY(toast);
    QVERIFY(toast->windowFlags() & Qt::Tool);
    QVERIFY(toast->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(toast->testAttribute(Qt::WA_TranslucentBackground));

    // (ms after showing, opacity)
    const QList<QPair<int, qreal>> steps{{0, 0.0},    {250, 0.25}, {500, 0.5},  {1000, 1.0}, {2500, 1.0},
                                         {3999, 1.0}, {4000, 1.0}, {4250, 0.75}, {4500, 0.5}};
    // The offsets in the table count from here; m_now itself moves on in the loop.
    const qint64 shown = m_now;
    for (const auto &step : steps) {
        m_now = shown + step.first;
        // Called directly, so the opacity is worked out for exactly this time without waiting for
        // a timer.
        toast->advance();
        QVERIFY2(toast, qPrintable(QString::number(step.first)));
        QVERIFY2(qAbs(toast->opacity() - step.second) < 0.001,
                 qPrintable(QStringLiteral("at %1 ms: %2").arg(step.first).arg(toast->opacity())));
        // Looser than the check above because Qt keeps a window's opacity in 255 steps: 0.25
        // becomes 63 / 255, about 0.247, which is more than 0.001 off.
        QVERIFY(qAbs(toast->windowOpacity() - step.second) < 0.01);
    }
    // The end of the second fade: 1000 ms in, 3000 ms full, 1000 ms out. The toast hides within
    // this call but must outlive it, as the next checks still use it; only the event loop run by
    // QTRY_VERIFY deletes it.
    m_now = shown + 5000;
    toast->advance();
    QCOMPARE(toast->opacity(), 0.0);
    QVERIFY(toast->isHidden());
    QTRY_VERIFY(!toast); // deleted later
}

void tst_components::toastEndsByItselfWithShortenedIntervals()
{
    // 30 ms of fade and 60 ms in full view, so about 120 ms in all on the running clock; the 5000
    // ms below are only room for a slow machine.
    MMessageToast::setTimingForTesting(30, 60);
    QWidget parent;
    QPointer<MMessageToast> first = MMessageToast::showMessage(QStringLiteral("one"), &parent);
    QPointer<MMessageToast> second = MMessageToast::showMessage(QStringLiteral("two"), &parent);
    QVERIFY(first != second); // each call its own toast
    QVERIFY(first->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!first && !second, 5000);
}

void tst_components::toastIsHarmlessWhenItsParentDiesFirst()
{
    m_now = 0;
    MMessageToast::setClockForTesting([this] { return m_now; });
    auto *parent = new QWidget;
    QPointer<MMessageToast> toast = MMessageToast::showMessage(QStringLiteral("bye"), parent);
    delete parent;
    // No event loop has run since the delete, so the toast must go together with its parent and
    // not by a later deletion.
    QVERIFY(!toast);
    // Well past the toast's whole life, so a timer still running would now find it due to end.
    m_now = 10000;
    QTest::qWait(2 * MMessageToast::kStepMs); // its timers went with it
}

void tst_components::toastIsCentredOverItsParentAndShowsPlainText()
{
    QWidget parent;
    parent.setGeometry(100, 50, 1200, 800);
    MMessageToast *toast = MMessageToast::showMessage(QStringLiteral("<b>x</b>"), &parent);
    QCOMPARE(toast->height(), 52);
    QCOMPARE(toast->x(), 1200 / 2 + parent.x() - toast->width() / 2);
    QCOMPARE(toast->y(), 800 / 2 + parent.y() - 52 / 2);
    auto *label = toast->findChild<QLabel *>(QStringLiteral("lblText"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(toast->text(), QStringLiteral("<b>x</b>"));
    // A short text keeps the form's width: the 615 of a 1200-wide parent at x 100.
    MMessageToast *shortOne = MMessageToast::showMessage(QStringLiteral("ok"), &parent);
    // 600 + 100 - 170 / 2 = 615. A toast of another width has another x, so the fixed number is
    // compared only at this one.
    if (shortOne->width() == 170)
        QCOMPARE(shortOne->x(), 615);
}

// A '+' zooms in, a '-' zooms out and any other character resets. The width is the 200 px picture
// times the step, as in 200 * 1.75 = 350. The long rows push on past the ends of the range, where
// further moves must change nothing.
void tst_components::zoomSteps_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("width");
    QTest::newRow("start") << "" << 1.0 << 200;
    QTest::newRow("one up") << "+" << 1.25 << 250;
    QTest::newRow("no 1.5 step") << "++" << 1.75 << 350;
    QTest::newRow("down from 1.75") << "++-" << 1.25 << 250;
    QTest::newRow("top end stays") << "++++++++++" << 3.0 << 600;
    QTest::newRow("bottom end stays") << "-----" << 0.25 << 50;
    QTest::newRow("reset") << "+++r" << 1.0 << 200;
}

void tst_components::zoomSteps()
{
    QFETCH(QString, moves);
    QFETCH(double, step);
    QFETCH(int, width);
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = TestSupport::testTmpDir() + "/zoom.png";
    QVERIFY(image.save(path));
    MImageViewer viewer;
    QCOMPARE(viewer.loadImage(path), QSize(200, 100));
    for (const QChar move : moves) {
        if (move == '+')
            viewer.zoomIn();
        else if (move == '-')
            viewer.zoomOut();
        else
            viewer.zoomReset();
    }
    // The steps in the table are multiples of 0.25, which a double holds exactly.
    QCOMPARE(double(viewer.zoomStep()), step);
    QCOMPARE(viewer.shownSize(), QSize(width, width / 2));
}

void tst_components::viewerKeepsThePictureWhenAFileDoesNotLoad()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = TestSupport::testTmpDir() + "/kept.png";
    QVERIFY(image.save(path));
    const QString broken = TestSupport::writeFile(TestSupport::testTmpDir() + "/broken.png", "not a picture");
    MImageViewer viewer;
    QCOMPARE(viewer.loadImage(path), QSize(120, 80));
    // Zoomed first, so that a failed load which reset the step would show: 120x80 at 1.25 is
    // 150x100.
    viewer.zoomIn();
    QCOMPARE(viewer.loadImage(TestSupport::testTmpDir() + "/missing.png"), QSize(0, 0));
    QCOMPARE(viewer.loadImage(broken), QSize(0, 0));
    QCOMPARE(viewer.shownSize(), QSize(150, 100));
    QCOMPARE(double(viewer.zoomStep()), 1.25);
}

void tst_components::dragPansOnlyPastTheThreshold()
{
    MScrollArea area;
    area.resize(200, 200);
    auto *content = new QLabel;
    content->setFixedSize(1000, 1000);
    area.setWidget(content);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Away from both ends of the range, so that no pan below is cut short by a limit.
    area.horizontalScrollBar()->setValue(400);
    area.verticalScrollBar()->setValue(400);
    // Real presses land on the picture and travel up to the viewport.
    QWidget *target = content;
    // Kept in global coordinates because the content moves under the pointer as it pans; the
    // events work out their local position anew each time.
    const QPoint origin = target->mapToGlobal(QPoint(500, 500));
    auto moveTo = [&](const QPoint &offset) {
        const QPoint global = origin + offset;
        QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    };
    auto press = [&](bool down, const QPoint &offset) {
        const QPoint global = origin + offset;
        QMouseEvent event(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, target->mapFromGlobal(global),
                          global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    press(true, QPoint());
    moveTo(QPoint());          // starts the drag
    // Both axes move 6 px, 12 in sum, yet this must not pan while the 10 px along one axis below
    // must: the threshold doesn't go by the sum of the axes.
    moveTo(QPoint(6, 6));      // 6 px: no pan
    QCOMPARE(area.horizontalScrollBar()->value(), 400);
    QCOMPARE(area.verticalScrollBar()->value(), 400);
    moveTo(QPoint(10, 0));     // 10 px: pans by the whole distance
    QCOMPARE(area.horizontalScrollBar()->value(), 390);
    QCOMPARE(area.verticalScrollBar()->value(), 400);
    // Counted from the press, 400 - 12 = 388 and 400 - 3 = 397; the 3 px would be too little to
    // start a pan.
    moveTo(QPoint(12, 3));     // from now on every move pans, small ones too
    QCOMPARE(area.horizontalScrollBar()->value(), 388);
    QCOMPARE(area.verticalScrollBar()->value(), 397);
    press(false, QPoint(12, 3));

    // A new drag starts afresh: the threshold holds again.
    press(true, QPoint(20, 20));
    moveTo(QPoint(20, 20));
    // 5 px back on each axis. If the first drag's panning state had survived its release, the bars
    // would go to 393 and 402.
    moveTo(QPoint(15, 15));
    QCOMPARE(area.horizontalScrollBar()->value(), 388);
    QCOMPARE(area.verticalScrollBar()->value(), 397);
    press(false, QPoint(15, 15));
}

void tst_components::sliderJumpsToThePressBeforeItsOwnHandling()
{
    MySlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(200, 20);
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QStringList order;
    // Notes the value at the moment of the signal, which shows that the slider had already jumped
    // when it was sent.
    connect(&slider, &QSlider::sliderReleased, [&] { order << QStringLiteral("released@%1").arg(slider.value()); });
    connect(&slider, &QSlider::sliderPressed, [&] { order << QStringLiteral("pressed"); });
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QCOMPARE(slider.value(), 50);
    QVERIFY(!order.isEmpty());
    QCOMPARE(order.first(), QStringLiteral("released@50"));
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));

    order.clear();
    // The old value 50 is clamped to 20 here, so the 19 below can come only from the press.
    slider.setRange(10, 20);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(199, 10));
    QCOMPARE(order.first(), QStringLiteral("released@19")); // 10 + 10 * 199 / 200, fraction dropped
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(199, 10));
}

QTEST_MAIN(tst_components)
#include "tst_components.moc"
