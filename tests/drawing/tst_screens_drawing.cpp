// Screenshots of the drawing tools (saved when TARVO_SCREENSHOT_DIR is set): the bottom tool bar
// for teacher and student, the volume popup, the pens popup and the colour popup, in both
// languages. Each shot is checked for the look it must show.
#include "ScreenshotSupport.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTranslator.h"
#include "view/class/normal/bottom/OrvelLiveBottomTool.h"
#include "view/class/normal/bottom/OrvelLiveVolume.h"
#include "view/class/normal/bottom/OrvelPaintBoardTool.h"
#include "view/class/normal/bottom/OrvelPensView.h"

#include <QPushButton>
#include <QtTest>

namespace {
// Puts the role in two places, the helper's test override and the self user's record, so code
// reading either sees the same one. The previous self user goes first, so a second call replaces
// the user instead of adding another.
void signIn(int role)
{
    OrvelSessionData::instance().removeSelfUser();
    OrvelHelper::setRoleTypeForTesting(role);
    OrvelUserInfo self;
    self.uid = QStringLiteral("300");
    self.isSelf = true;
    self.role = role;
    OrvelSessionData::instance().addUser(self);
}

// Counts exact matches only: blended pixels at antialiased edges don't count, and since qRgb() has
// full alpha, neither do translucent ones. Thresholds in the tests therefore stay well below the
// painted area.
int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    }
    return n;
}
} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row can't inherit the language or
// user of the one before.
class tst_screens_drawing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bottomBar_data();
    void bottomBar();
    void popups_data();
    void popups();
};

void tst_screens_drawing::init()
{
    // popups() never installs a language itself and relies on this; it also undoes the Chinese row
    // of bottomBar().
    OrvelTranslator::install(QStringLiteral("EN_US"));
}

void tst_screens_drawing::cleanup()
{
    OrvelSessionData::instance().removeSelfUser();
}

// The language is both installed and, in lower case, made part of the file name: "teacher zh"
// saves drawing_bottom_bar_teacher_zh_cn.
void tst_screens_drawing::bottomBar_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("language");
    QTest::newRow("teacher") << int(OrvelRole::TEACHER) << "EN_US";
    QTest::newRow("student") << int(OrvelRole::STUDENT) << "EN_US";
    QTest::newRow("teacher zh") << int(OrvelRole::TEACHER) << "ZH_CN";
}

void tst_screens_drawing::bottomBar()
{
    QFETCH(int, role);
    QFETCH(QString, language);
    OrvelTranslator::install(language);
    signIn(role);
    OrvelLiveBottomTool bar;
    bar.resize(1169, 42);
    if (role == OrvelRole::TEACHER)
        bar.setSwitchClassVisible(true);
    bar.show();
    // The button positions read below depend on the layout, which is settled once the bar is
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setPenChecked(true);
    const QImage shot = bar.grab().toImage();
    // The checked pen shows its checked slice: the accent fill under the white pen.
    const QRect pen(bar.button("btnPen")->mapTo(&bar, QPoint(0, 0)), QSize(46, 42));
    // The area holds 46 x 42 = 1932 pixels, so 300 asks for about a sixth of it in the accent.
    // Widget coordinates index the picture directly, which needs a device pixel ratio of 1.
    QVERIFY(countPixels(shot.copy(pen), qRgb(0xf0, 0x64, 0x50)) > 300);
    // An unchecked text button shows only its normal slice: no accent.
    const QRect text(bar.button("btnText")->mapTo(&bar, QPoint(0, 0)), QSize(46, 42));
    QCOMPARE(countPixels(shot.copy(text), qRgb(0xf0, 0x64, 0x50)), 0);
    if (language == QLatin1String("ZH_CN"))
        QCOMPARE(bar.button("btnPen")->toolTip(), QStringLiteral("<html><head/><body><p>画笔</p></body></html>"));
    // Comes last: a failed check returns from the test, so no picture is saved for a wrong look.
    saveScreenshot(&bar, QStringLiteral("drawing_bottom_bar_%1_%2")
                             .arg(role == OrvelRole::TEACHER ? "teacher" : "student", language.toLower()));
}

void tst_screens_drawing::popups_data()
{
    QTest::addColumn<QString>("popup");
    QTest::newRow("volume") << "volume";
    QTest::newRow("pens") << "pens";
    QTest::newRow("colours") << "colours";
}

void tst_screens_drawing::popups()
{
    QFETCH(QString, popup);
    signIn(OrvelRole::STUDENT);
    // Owns the popup whichever branch creates it, and frees it when a failed check returns early.
    std::unique_ptr<QWidget> w;
    if (popup == QLatin1String("volume")) {
        auto *volume = new OrvelLiveVolume;
        volume->setVolumeLevel(3);
        w.reset(volume);
    } else if (popup == QLatin1String("pens")) {
        auto *pens = new OrvelPensView;
        pens->setPenMode(6);
        w.reset(pens);
    } else {
        // Any name other than the two above lands here.
        w.reset(new OrvelPaintBoardTool);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QImage shot = w->grab().toImage();
    // The volume popup has no pixel check; it only has to show and be saved.
    if (popup == QLatin1String("pens")) {
        // The chosen ellipse shows its blue picture, the others grey.
        const QRect ellipse(w->findChild<QPushButton *>(QStringLiteral("btnEllipse"))->mapTo(w.get(), QPoint(0, 0)), QSize(60, 60));
        QVERIFY(countPixels(shot.copy(ellipse), qRgb(0x1e, 0x65, 0xf2)) > 50);
        const QRect curve(w->findChild<QPushButton *>(QStringLiteral("btnCurve"))->mapTo(w.get(), QPoint(0, 0)), QSize(60, 60));
        QCOMPARE(countPixels(shot.copy(curve), qRgb(0x1e, 0x65, 0xf2)), 0);
    } else if (popup == QLatin1String("colours")) {
        // Twelve colour buttons, each filled with its colour.
        for (int i = 0; i < OrvelPaintBoardTool::kColorCount; ++i) {
            // Object names count from 1 and colorAt() from 0: color_1 is compared with colorAt(0).
            auto *b = w->findChild<QPushButton *>(QStringLiteral("color_%1").arg(i + 1));
            const QPoint c = b->mapTo(w.get(), b->rect().center());
            // rgb() forces full alpha on both sides, so only red, green and blue are compared.
            QCOMPARE(QColor(shot.pixel(c)).rgb(), OrvelPaintBoardTool::colorAt(i).rgb());
        }
    }
    saveScreenshot(w.get(), QStringLiteral("drawing_popup_%1").arg(popup));
}

QTEST_MAIN(tst_screens_drawing)
#include "tst_screens_drawing.moc"
