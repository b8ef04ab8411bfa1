// Frameless windows and dialogs: the hit-test rules, dragging by the title bar through the real
// window's mouse events, maximised margins, dialog centring and the framed dialog's titles.
#include "view/common/MBaseDialog.h"
#include "view/common/MFramelessHitTest.h"
#include "view/common/MFramelessWindow.h"
#include "view/common/OrvelBaseDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

// The static rules of MFramelessHitTest are checked first with plain rectangles and widgets that
// are never shown; the later slots send events to real windows. Each slot builds its own window or
// dialog, so none depends on what another left behind.
class tst_frameless : public QObject
{
    Q_OBJECT
private slots:
    void resizeBands_data();
    void resizeBands();
    void captionRules_data();
    void captionRules();
    void maximisedMargins();
    void windowDragsByTitleBarOnly();
    void resizeableWindow();
    void destroyedTitleBarLeavesHitTest();
    void closingWindowWithTitleBar();
    void dialogCentresOverParent();
    void baseDialogTitlesAndClose();
};

// Each row gives a point, whether the width and the height may change, and the expected code. With
// border 5 the left band is x 100 to 104 and the bottom band y 395 to 399, so (102, 397) lies in
// both and is the bottom-left corner.
void tst_frameless::resizeBands_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    // The codes travel as plain int, which is also what resizeCode() is compared with, so the
    // enumerators are cast in every row.
    QTest::addColumn<int>("code");
    // Window rectangle 100,100 400 x 300 (right edge 500, bottom 400), border 5.
    QTest::newRow("middle") << QPoint(300, 250) << true << true << int(MFramelessHitTest::Client);
    QTest::newRow("left edge") << QPoint(100, 250) << true << true << int(MFramelessHitTest::Left);
    QTest::newRow("left band last pixel") << QPoint(104, 250) << true << true << int(MFramelessHitTest::Left);
    QTest::newRow("just inside left band") << QPoint(105, 250) << true << true << int(MFramelessHitTest::Client);
    QTest::newRow("right edge") << QPoint(499, 250) << true << true << int(MFramelessHitTest::Right);
    // A QRect at 100 with width 400 covers x 100 to 499, so 500 is already outside and gets no
    // band.
    QTest::newRow("outside right") << QPoint(500, 250) << true << true << int(MFramelessHitTest::Client);
    QTest::newRow("top") << QPoint(300, 100) << true << true << int(MFramelessHitTest::Top);
    QTest::newRow("bottom") << QPoint(300, 399) << true << true << int(MFramelessHitTest::Bottom);
    QTest::newRow("bottom-left corner") << QPoint(102, 397) << true << true << int(MFramelessHitTest::BottomLeft);
    QTest::newRow("bottom-right corner") << QPoint(498, 397) << true << true << int(MFramelessHitTest::BottomRight);
    QTest::newRow("top-left corner") << QPoint(101, 101) << true << true << int(MFramelessHitTest::TopLeft);
    QTest::newRow("top-right corner") << QPoint(498, 102) << true << true << int(MFramelessHitTest::TopRight);
    QTest::newRow("fixed width: no left band") << QPoint(100, 250) << false << true << int(MFramelessHitTest::Client);
    // When one direction is fixed, a corner falls back to the edge of the other direction instead
    // of vanishing: the same point gives Bottom here and Left in the next row.
    QTest::newRow("fixed width: corner is bottom") << QPoint(102, 397) << false << true << int(MFramelessHitTest::Bottom);
    QTest::newRow("fixed height: corner is left") << QPoint(102, 397) << true << false << int(MFramelessHitTest::Left);
    QTest::newRow("fixed size: nothing") << QPoint(102, 397) << false << false << int(MFramelessHitTest::Client);
}

void tst_frameless::resizeBands()
{
    QFETCH(QPoint, point);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(int, code);
    QCOMPARE(MFramelessHitTest::resizeCode(QRect(100, 100, 400, 300), point, 5, horizontal, vertical), code);
}

// The rows cover two modes. With no clickable list, child widgets keep their clicks unless they
// are named as captions. Once a clickable list is given, only its widgets keep the click, and
// other children drag, even a button.
void tst_frameless::captionRules_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("closeClickable");
    QTest::addColumn<bool>("labelCaption");
    QTest::addColumn<bool>("drags");
    QTest::newRow("empty spot drags") << "empty" << false << false << true;
    QTest::newRow("button keeps click") << "button" << false << false << false;
    QTest::newRow("label keeps click") << "label" << false << false << false;
    QTest::newRow("caption label drags") << "label" << false << true << true;
    QTest::newRow("clickable list: label drags") << "label" << true << false << true;
    QTest::newRow("clickable list: close keeps click") << "close" << true << false << false;
    QTest::newRow("clickable list: other button drags") << "button" << true << false << true;
    QTest::newRow("outside the title bar") << "outside" << false << false << false;
}

void tst_frameless::captionRules()
{
    QFETCH(QString, target);
    QFETCH(bool, closeClickable);
    QFETCH(bool, labelCaption);
    QFETCH(bool, drags);

    // The title bar is never shown, so the rule has to work from geometry alone. It owns the three
    // children and deletes them when the slot ends.
    QWidget titleBar;
    titleBar.resize(300, 36);
    auto *label = new QLabel(QStringLiteral("Title"), &titleBar);
    label->setGeometry(10, 8, 80, 20);
    auto *button = new QPushButton(&titleBar);
    button->setGeometry(200, 8, 20, 20);
    auto *close = new QPushButton(&titleBar);
    close->setGeometry(270, 8, 20, 20);

    QList<QWidget *> captions;
    if (labelCaption)
        captions << label;
    QList<QWidget *> clickables;
    if (closeClickable)
        clickables << close;

    // Points are in the title bar's coordinates. (205, 15) falls in the button at 200 to 219, and
    // y 40 is past the height of 36. A row's target must match a key here, because value() returns
    // (0, 0) for an unknown name.
    const QMap<QString, QPoint> points{{"empty", QPoint(150, 18)},
                                       {"button", QPoint(205, 15)},
                                       {"label", QPoint(20, 15)},
                                       {"close", QPoint(275, 15)},
                                       {"outside", QPoint(150, 40)}};
    QCOMPARE(MFramelessHitTest::isCaption(&titleBar, points.value(target), captions, clickables), drags);
}

void tst_frameless::maximisedMargins()
{
    // 8 / 1.5 = 5.33 rounds to 5. The top does not follow its own value: -31 would give 21, yet 5
    // is expected, the same as the left and bottom.
    QCOMPARE(MFramelessHitTest::maximisedMargins(QMargins(-8, -31, 8, 8), 1.5), QMargins(5, 5, 5, 5));
    QCOMPARE(MFramelessHitTest::maximisedMargins(QMargins(-8, -31, 8, 8), 1.0), QMargins(8, 8, 8, 8));
    // 7 / 2 = 3.5 rounds up.
    QCOMPARE(MFramelessHitTest::maximisedMargins(QMargins(-7, 0, 6, 7), 2.0), QMargins(4, 4, 3, 4));

    // The frame's margins are added to the base margins, not put in their place, and removing the
    // frame must bring back exactly the base ones.
    MFramelessWindow window;
    window.setBaseMargins(QMargins(1, 2, 3, 4));
    window.applyMaximisedFrame(QMargins(-8, -31, 8, 8));
    QVERIFY(window.isMarginsApplied());
    const qreal r = window.devicePixelRatioF();
    // The same rounding as in the rule, so the test holds on a scaled screen too. At ratio 1 the
    // extra is 8 and the contents margins become 9, 10, 11, 12.
    const int extra = int(8 / r + 0.5);
    QCOMPARE(window.contentsMargins(), QMargins(1 + extra, 2 + extra, 3 + extra, 4 + extra));
    window.removeMaximisedFrame();
    QVERIFY(!window.isMarginsApplied());
    QCOMPARE(window.contentsMargins(), QMargins(1, 2, 3, 4));
    QCOMPARE(window.getFrameMargins(), QMargins());
}

namespace {
// A frameless window with a title bar holding a caption label and a close button.
struct TitledWindow
{
    // The window is held by value and owns the widgets below through their parents, so the raw
    // pointers need no delete and are valid only as long as the window keeps its children.
    MFramelessWindow window;
    QWidget *titleBar;
    QLabel *label;
    QPushButton *close;

    TitledWindow()
    {
        window.resize(400, 300);
        titleBar = new QWidget(&window);
        titleBar->setGeometry(0, 0, 400, 40);
        label = new QLabel(QStringLiteral("Title"), titleBar);
        label->setGeometry(10, 10, 60, 20);
        close = new QPushButton(titleBar);
        close->setGeometry(370, 10, 20, 20);
        window.setTitleBar(titleBar);
        // The null entry checks that the list tolerates one. Since the list is not empty, the
        // title label drags without being named as a caption.
        window.addClickableWidgets({close, nullptr});
    }
};
} // namespace

// Events go to the QWindow rather than to a widget, so they pass through Qt's normal delivery to
// the child under the cursor before the window can decide to drag.
void tst_frameless::windowDragsByTitleBarOnly()
{
    TitledWindow t;
    // The window type bits are masked out first; what remains must be the frameless hint alone,
    // with no maximise button yet.
    QCOMPARE(t.window.windowFlags() & ~Qt::Window, Qt::WindowFlags(Qt::FramelessWindowHint));
    t.window.move(50, 60);
    t.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    QWindow *handle = t.window.windowHandle();
    // Read only after the window is exposed, since a window manager may place it somewhere other
    // than (50, 60).
    const QPoint start = t.window.pos();

    // Press on the title label, move by (30, 20): the window follows.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    // From (20, 15) to (50, 35) is the (30, 20) that the position must change by.
    QTest::mouseMove(handle, QPoint(50, 35));
    QTRY_COMPARE(t.window.pos(), start + QPoint(30, 20));
    // The window moved under the cursor: the release lands on the same spot of the title.
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QCOMPARE(t.window.pos(), start + QPoint(30, 20));

    // The close button keeps its click and the window stays.
    QSignalSpy clicked(t.close, &QPushButton::clicked);
    QCOMPARE(t.window.hitTest(QPoint(375, 15)), int(MFramelessHitTest::Client));
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, QPoint(375, 15));
    QCOMPARE(clicked.count(), 1);

    // Below the title bar nothing drags; a fixed, non-resizeable window has no resize bands.
    QCOMPARE(t.window.hitTest(QPoint(200, 200)), int(MFramelessHitTest::Client));
    QCOMPARE(t.window.hitTest(QPoint(0, 150)), int(MFramelessHitTest::Client));
}

// The first hit tests run before the window is shown: the bands depend on size and settings, not
// on visibility.
void tst_frameless::resizeableWindow()
{
    TitledWindow t;
    t.window.setResizeable(true);
    QVERIFY(t.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    const qreal r = t.window.devicePixelRatioF();
    QCOMPARE(t.window.hitTest(QPoint(0, 150)), int(MFramelessHitTest::Left));
    QCOMPARE(t.window.hitTest(QPoint(0, 299)), int(MFramelessHitTest::BottomLeft));
    // The point scales with the screen: x is 7 at ratio 1 and 4 at ratio 2, just past a band of 6
    // device pixels.
    QCOMPARE(t.window.hitTest(QPoint(int(6 / r) + 1, 150)), int(MFramelessHitTest::Client));
    // Equal minimum and maximum width: no left or right band, the bottom band stays.
    t.window.setFixedWidth(400);
    QCOMPARE(t.window.hitTest(QPoint(0, 150)), int(MFramelessHitTest::Client));
    QCOMPARE(t.window.hitTest(QPoint(0, 299)), int(MFramelessHitTest::Bottom));
    // A double-click on the title bar maximises a resizeable window and restores it again.
    t.window.setMinimumWidth(0);
    // Together with the zero minimum this undoes setFixedWidth(), which would otherwise keep the
    // window from growing when maximised.
    t.window.setMaximumWidth(QWIDGETSIZE_MAX);
    t.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    QTest::mouseDClick(t.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    // The window manager carries out the change later, so the state is polled. The click at (200,
    // 20) is on the bare title bar, between label and close button.
    QTRY_VERIFY(t.window.isMaximized());
    QTest::mouseDClick(t.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    QTRY_VERIFY(!t.window.isMaximized());

    // Turning it off removes nothing from the flags.
    t.window.setResizeable(false);
    // The flag outlives the setting, so it cannot tell whether the window is resizeable; the next
    // hit test on the last pixel row shows that the bands are gone.
    QVERIFY(t.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(t.window.hitTest(QPoint(200, 299)), int(MFramelessHitTest::Client));
}

void tst_frameless::destroyedTitleBarLeavesHitTest()
{
    TitledWindow t;
    QCOMPARE(t.window.hitTest(QPoint(200, 20)), int(MFramelessHitTest::Caption));
    // Deleting a child takes it off its parent's list, so the window will not delete it again. The
    // label and close button go with it, and their pointers in t must not be used afterwards.
    delete t.titleBar;
    QCOMPARE(t.window.titleBarWidget(), nullptr);
    QCOMPARE(t.window.hitTest(QPoint(200, 20)), int(MFramelessHitTest::Client));
}

// A window deleted on close takes its title bar with it. Under the sanitizer build, a title bar
// whose destroyed signal still reached the window's slot after ~MFramelessWindow stops the test.
void tst_frameless::closingWindowWithTitleBar()
{
    // On the heap because WA_DeleteOnClose makes the window delete itself.
    auto *window = new MFramelessWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *first = new QWidget(window);
    auto *titleBar = new QWidget(window);
    window->setTitleBar(first);
    window->setTitleBar(titleBar);  // the one replaced is no longer watched
    // Destroying the replaced title bar must not clear the pointer to the current one.
    delete first;
    QCOMPARE(window->titleBarWidget(), titleBar);
    QPointer<QWidget> watch(titleBar);
    window->show();
    QVERIFY(window->close());
    // Deletion on close is deferred to the event loop, hence the wait. The window pointer must not
    // be used after close().
    QTRY_VERIFY(watch.isNull());
}

void tst_frameless::dialogCentresOverParent()
{
    QWidget parent(nullptr, Qt::FramelessWindowHint); // like every window of the program
    parent.move(100, 50);
    parent.resize(1200, 800);
    MBaseDialog dialog(&parent);
    QCOMPARE(dialog.windowFlags(), Qt::WindowFlags(Qt::Dialog | Qt::FramelessWindowHint));
    // Shown before resizing, because Qt holds back the resize event of a hidden widget until it is
    // shown, and the dialog has to move on each resize.
    dialog.show();
    dialog.resize(400, 300);
    // 100 + (1200 - 400) / 2 = 500 and 50 + (800 - 300) / 2 = 300. After the parent moves to 0,0,
    // the next resize uses its new place: (1200 - 200) / 2 = 500 and (800 - 100) / 2 = 350.
    QCOMPARE(dialog.pos(), QPoint(500, 300));
    parent.move(0, 0);
    dialog.resize(200, 100);
    QCOMPARE(dialog.pos(), QPoint(500, 350));
}

void tst_frameless::baseDialogTitlesAndClose()
{
    QWidget parent(nullptr, Qt::FramelessWindowHint); // like every window of the program
    parent.move(0, 0);
    parent.resize(1000, 800);
    OrvelBaseDialog dialog(&parent);
    QCOMPARE(dialog.objectName(), QStringLiteral("OrvelBaseDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Form"));
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    // isHidden() is asked because the dialog is not shown yet: isVisible() would be false for
    // every label, whether it was hidden on purpose or not.
    QVERIFY(dialog.smallTitleLabel()->isHidden());

    dialog.setTitles(QStringLiteral("Network Setting"), QString());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Network Setting"));
    QCOMPARE(dialog.bigTitleLabel()->text(), QStringLiteral("Network Setting"));
    QVERIFY(dialog.smallTitleLabel()->isHidden());
    dialog.setTitles(QStringLiteral("Update"), QStringLiteral("v2"));
    QVERIFY(!dialog.smallTitleLabel()->isHidden());
    QCOMPARE(dialog.smallTitleLabel()->text(), QStringLiteral("v2"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resizeContent(439, 256);
    // resizeContent() takes the size of the content alone; the frame adds 36 in height for the
    // title.
    QCOMPARE(dialog.size(), QSize(439, 256 + 36));
    // Integer division gives 500 - 219 = 281 and 400 - 146 = 254.
    QCOMPARE(dialog.pos(), QPoint(500 - 439 / 2, 400 - 292 / 2));

    // The title labels drag the dialog, the close button closes it.
    const QPoint onTitle = dialog.bigTitleLabel()->mapTo(&dialog, QPoint(2, 2));
    QCOMPARE(dialog.hitTest(onTitle), int(MFramelessHitTest::Caption));
    const QPoint onClose = dialog.closeButton()->mapTo(&dialog, QPoint(8, 8));
    QCOMPARE(dialog.hitTest(onClose), int(MFramelessHitTest::Client));
    // Closing by the button has to end as a rejection, so code waiting for the dialog's result
    // hears of it.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, onClose);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_frameless)
#include "tst_frameless.moc"
