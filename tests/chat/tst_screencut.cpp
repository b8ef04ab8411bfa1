// The screen cut on a real X screen of 2880 x 1620 device pixels shown at a scale of 1.5: the grab
// becomes a picture of the dialog's logical size, selections in every direction cut the dragged
// part of what was on the screen, the strip's place, send and save, and the chat panel's run of
// the cut: the window events around it, and the panel deleted while the cut is open.
#include "ChatFixture.h"

#include "EventRecorder.h"
#include "TestSupport.h"

#include "app/OrvelEvents.h"
#include "utils/OrvelMessageType.h"
#include "view/class/normal/chat/OrvelLiveChatScreenShotWidget.h"
#include "view/class/normal/chat/OrvelLiveChatWidget.h"
#include "view/class/normal/chat/OrvelLiveCutWidget.h"
#include "view/common/OrvelMessagePresenter.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {
// A block of one colour at a known place on the screen, for the grab to find.
const QRect kBlock(40, 50, 300, 200);
// The cuts checked by colour lie inside this block, which spans 40 to 339 across and 50 to 249
// down, so a cut of 200 x 100 at 50,60 has to hold this one colour.
const QColor kBlockColour(20, 160, 90);

// Compares samples on a grid instead of each pixel, which keeps the repeated calls on a polled
// screen grab cheap.
bool allOf(const QImage &image, const QColor &colour)
{
    // A step of 7 still reaches the whole area: a 200 x 100 cut is read at 29 columns and 15 rows,
    // 435 samples.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            // The mask drops the alpha byte, so pictures with and without an alpha channel compare
            // by red, green and blue alone.
            if ((image.pixel(x, y) & 0xffffff) != (colour.rgb() & 0xffffff))
                return false;
        }
    }
    // A null image has no rows, so the loops find no mismatch; without this check it would count
    // as a match.
    return !image.isNull();
}
} // namespace

// The fixture's service and the coloured block live for the whole run, while init and cleanup put
// each test, and each data row, into a class of its own.
class TestScreenCut : public QObject
{
    Q_OBJECT

    ChatFixture fixture;
    // Shown once in initTestCase and kept on the screen afterwards, because later grabs compare
    // their cuts with its colour.
    std::unique_ptr<QWidget> block;

    // Plays a left-button drag into the dialog. Both points are in the dialog's own logical
    // coordinates, and equal points make a click without a selection.
    void drag(QWidget *dialog, const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(dialog, Qt::LeftButton, {}, from);
        // A move event has no button of its own, so button is NoButton and the held left button
        // goes into the buttons argument, where a handler looks for a drag in progress.
        QMouseEvent move(QEvent::MouseMove, to, dialog->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // The event lives on the stack, so it is sent synchronously; posting it would hand it to a
        // queue that deletes it later.
        QCoreApplication::sendEvent(dialog, &move);
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, to);
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the test functions too, so none of them runs without a
        // screen to grab.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (runs under xvfb-run)");
        OrvelHelper::setLanguage(QStringLiteral("EN_US"));
        QVERIFY2(fixture.start(), qPrintable(fixture.standin.errorString()));
        // Without a frame the window has no title bar or border to shift its contents, so
        // setGeometry places the coloured area itself at kBlock.
        block = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        block->setStyleSheet(QStringLiteral("background-color: %1;").arg(kBlockColour.name()));
        block->setAttribute(Qt::WA_StyledBackground, true);
        block->setGeometry(kBlock);
        block->show();
        QVERIFY(QTest::qWaitForWindowExposed(block.get()));
        // Exposure does not mean that the pixels have reached the server, so the screen is polled
        // until they have. The raw grab counts device pixels: 40,50 300 x 200 times 1.5 is 60,75
        // 450 x 300.
        QTRY_VERIFY(allOf(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(QRect(kBlock.topLeft() * 1.5, kBlock.size() * 1.5)), kBlockColour));
    }

    void init() { fixture.enterClass(); }
    void cleanup()
    {
        // The handlers hold references to the finished test's locals. Clearing them here also
        // covers a test that returned early on a failed check.
        OrvelMessagePresenter::setDialogHandlerForTesting({});
        OrvelMessagePresenter::setFileDialogHandlerForTesting({});
        fixture.leaveClass();
    }

    // Checks the screen itself before the dialog, so a wrong X server setup shows up apart from a
    // wrong grab: 2880 / 1.5 is 1920 and 1620 / 1.5 is 1080.
    void grabTakesTheLogicalSize()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry().size(), QSize(1920, 1080));
        const QPixmap raw = screen->grabWindow(0);
        QCOMPARE(raw.size(), QSize(2880, 1620));
        QCOMPARE(raw.devicePixelRatio(), 1.5);

        OrvelLiveChatScreenShotWidget dialog;
        QVERIFY(dialog.grabScreen());
        QCOMPARE(dialog.size(), QSize(1920, 1080));
        // The picture has one pixel for each logical unit of the dialog, so a selection in dialog
        // coordinates is also a rectangle of picture pixels.
        QCOMPARE(dialog.screenPicture().size(), QSize(1920, 1080));
        QVERIFY(QFileInfo(dialog.screenFile()).fileName().endsWith(QLatin1String("-screen.png")));
        QCOMPARE(QImage(dialog.screenFile()).size(), QSize(1920, 1080));
        // Without a selection the strip waits in the bottom-right corner.
        OrvelLiveCutWidget *strip = dialog.cutStrip();
        // The margin is 5 on both sides: a strip 100 wide would start at 1920 - 100 - 5 = 1815.
        QCOMPARE(strip->pos(), QPoint(1920 - strip->width() - 5, 1080 - strip->height() - 5));
    }

    void selectionsCutWhatWasDragged_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // An empty QRect in this column means that no selection is expected, and the test then
        // leaves out the strip's place and the colour check.
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QSize>("cut");
        QTest::newRow("no move: the whole screen") << QPoint(100, 100) << QPoint(100, 100) << QRect()
                                                   << QSize(1920, 1080);
        // The end point lies just outside the selection: 50 to 250 gives a width of 200, columns
        // 50 to 249.
        QTest::newRow("right and down 200 x 100") << QPoint(50, 60) << QPoint(250, 160) << QRect(50, 60, 200, 100)
                                                  << QSize(200, 100);
        QTest::newRow("up and left, normalised") << QPoint(250, 160) << QPoint(50, 60) << QRect(50, 60, 200, 100)
                                                 << QSize(200, 100);
        // Here x runs backwards while y runs forwards, so the two axes have to be normalised
        // independently.
        QTest::newRow("down and left") << QPoint(250, 60) << QPoint(50, 160) << QRect(50, 60, 200, 100)
                                       << QSize(200, 100);
    }
    void selectionsCutWhatWasDragged()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, selection);
        QFETCH(QSize, cut);
        OrvelLiveChatScreenShotWidget dialog;
        QVERIFY(dialog.grabScreen());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        drag(&dialog, from, to);
        OrvelLiveCutWidget *strip = dialog.cutStrip();
        QVERIFY(strip->isVisible());
        if (selection.isNull()) {
            QVERIFY(dialog.selection().isEmpty());
        } else {
            QCOMPARE(dialog.selection(), selection);
            // QRect::right() is left + width - 1, hence the + 1. For 50,60 200 x 100 the strip's
            // right edge sits at 250 and its top at 60 + 100 + 5 = 165.
            QCOMPARE(strip->pos(), QPoint(selection.right() + 1 - strip->width(), selection.bottom() + 1 + 5));
        }

        QSignalSpy sent(&dialog, &OrvelLiveChatScreenShotWidget::sendChatImage);
        QTest::mouseClick(strip->btnScreenOk, Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        const QString file = sent[0][0].toString();
        QVERIFY(file.endsWith(QLatin1String("-cut.png")));
        QVERIFY(file.startsWith(OrvelHelper::getTempPath()));
        const QImage image(file);
        QCOMPARE(image.size(), cut);
        // The whole-screen cut also shows what lies around the block, so one colour can be
        // expected just for a real selection.
        if (!selection.isNull())
            QVERIFY2(allOf(image, kBlockColour), "the cut holds another part of the screen");
        QVERIFY(!dialog.isVisible());
    }

    void saveWritesTheCutOrNothing_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("file chosen") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void saveWritesTheCutOrNothing()
    {
        QFETCH(bool, chosen);
        const QString target = TestSupport::testTmpDir() + QStringLiteral("/saved-cut");
        // Both rows use the same name and the first one leaves its file behind, which would make
        // the cancelled row see a saved file.
        QFile::remove(target);
        // The path is handed out just when kind, title and filter are the expected ones. A wrong
        // title therefore acts like a cancel, and the row with a chosen file fails on the missing
        // file.
        OrvelMessagePresenter::setFileDialogHandlerForTesting(
            [&](QWidget *, OrvelMessagePresenter::FileDialog kind, const QString &title, const QString &filter) {
                return kind == OrvelMessagePresenter::FileDialog::Save && title == QLatin1String("Open File")
                        && filter == QLatin1String("(*.png)") && chosen
                    ? target
                    : QString();
            });
        OrvelLiveChatScreenShotWidget dialog;
        QVERIFY(dialog.grabScreen());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The drag is 160 - 60 = 100 wide and 120 - 70 = 50 high, the size read back from the
        // saved file.
        drag(&dialog, QPoint(60, 70), QPoint(160, 120));
        QTest::mouseClick(dialog.cutStrip()->btnSave, Qt::LeftButton);
        QCOMPARE(QFile::exists(target), chosen);
        if (chosen) {
            QImageReader reader(target, "png"); // written as PNG under the name as chosen
            QCOMPARE(reader.read().size(), QSize(100, 50));
        }
        QVERIFY(!dialog.isVisible());
    }

    // The panel's cut: the class window leaves before the grab and comes back after the dialog,
    // the application cut leaves the windows alone; a send goes to the controller.
    void panelRunsTheCut_data()
    {
        QTest::addColumn<bool>("screenCut");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("screen cut") << true
                                    << QStringList{OrvelEvents::LIVE_SHOW_MIN, OrvelEvents::SCHEDULE_SHOW_MIN, "dialog",
                                                   OrvelEvents::SCHEDULE_SHOW_MAX, OrvelEvents::LIVE_SHOW_MAX};
        QTest::newRow("application cut") << false << QStringList{"dialog"};
    }
    void panelRunsTheCut()
    {
        QFETCH(bool, screenCut);
        QFETCH(QStringList, order);
        OrvelLiveChatWidget::setMinimiseWaitForTesting(50);
        auto panel = std::make_unique<OrvelLiveChatWidget>();
        panel->resize(280, 400);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        EventRecorder recorder({OrvelEvents::LIVE_SHOW_MIN, OrvelEvents::SCHEDULE_SHOW_MIN,
                                OrvelEvents::SCHEDULE_SHOW_MAX, OrvelEvents::LIVE_SHOW_MAX});
        QStringList seen;
        // Called in place of the modal run of the dialog, so seen holds the events dispatched
        // before the dialog, followed by the marker. It drives the dialog to its end and returns
        // the result the panel gets.
        OrvelMessagePresenter::setDialogHandlerForTesting([&](QDialog *shown) {
            seen = recorder.names();
            seen << QStringLiteral("dialog");
            auto *dialog = qobject_cast<OrvelLiveChatScreenShotWidget *>(shown);
            dialog->show();
            drag(dialog, QPoint(40, 50), QPoint(140, 100));
            QTest::mouseClick(dialog->cutStrip()->btnScreenOk, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        // The order is compared straight after the click, so the whole cut has to run within it.
        QTest::mouseClick(screenCut ? panel->btnScreenShot : panel->btnAppCut, Qt::LeftButton);
        // The marker is no recorded event, hence the - 1. For the screen cut seen has 3 entries,
        // so mid(2) yields the two events after the dialog; for the application cut mid(0) yields
        // an empty list.
        const QStringList after = recorder.names().mid(seen.size() - 1);
        QCOMPARE(seen + after, order);
        // The own picture row at once, the type 2 message once the upload is done.
        QCOMPARE(panel->imageList().size(), 1);
        QCOMPARE(QImage(panel->imageList().first()).size(), QSize(100, 50));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.hub->sent.size(), 1, 10000);
        QCOMPARE(fixture.hub->sent[0].type, int(OrvelMessageType::IM_IMAGE_CHAT));
        OrvelLiveChatWidget::setMinimiseWaitForTesting(-1);
    }

    void panelDeletedDuringTheCut()
    {
        OrvelLiveChatWidget::setMinimiseWaitForTesting(50);
        // A plain pointer, because the handler deletes the panel itself; a unique_ptr would delete
        // it a second time.
        auto *panel = new OrvelLiveChatWidget;
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        EventRecorder recorder({OrvelEvents::SCHEDULE_SHOW_MAX, OrvelEvents::LIVE_SHOW_MAX});
        OrvelMessagePresenter::setDialogHandlerForTesting([&](QDialog *shown) {
            // The panel's slot is still on the call stack here and must not touch its members once
            // the handler returns. The dialog is used below, so it must outlive the panel as well.
            delete panel; // the class ended while the cut was open
            auto *dialog = qobject_cast<OrvelLiveChatScreenShotWidget *>(shown);
            QTest::mouseClick(dialog->cutStrip()->btnScreenOk, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        // Calls the slot directly, so no button of the panel is in the middle of a click when the
        // panel is deleted.
        QMetaObject::invokeMethod(panel, "onScreenCut");
        QCOMPARE(recorder.count(), 2); // the windows still come back
        // Gives a wrongly started upload or send time to appear before its absence is checked.
        QTest::qWait(200);
        QVERIFY(fixture.hub->sent.isEmpty());
        QCOMPARE(fixture.standin.requestsTo(QStringLiteral("/Public/chatPic")).size(), 0);
        OrvelLiveChatWidget::setMinimiseWaitForTesting(-1);
    }
};

QTEST_MAIN(TestScreenCut)
#include "tst_screencut.moc"
