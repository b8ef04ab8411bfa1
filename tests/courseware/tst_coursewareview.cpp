// The courseware page view on documents the test writes: its three states, zoom steps, page range,
// the page image fitted into the offered space and shapes stamped with the page they were drawn on.
#include "view/class/normal/courseware/OrvelCoursewareView.h"

#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelPaintRepBoard.h"
#include "PdfFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Rendering and scaling shift colours slightly, so each channel may differ by up to 23: 255
// against 232 passes, 255 against 231 does not. Alpha is not compared.
bool nearColour(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

// The tests read one shared document, and each builds its own view, so page, zoom and shapes never
// carry over from one test to the next.
class TestCoursewareView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void statesBeforeAndWithoutDocument();
    void showsFirstPageFittedToOfferedSpace();
    void zoomSteps_data();
    void zoomSteps();
    void pageRange_data();
    void pageRange();
    void shapeIsStampedWithShownPage();
    void shapesFollowTheBoard();
    void unreadableFileLeavesBlankPageAndRetries();

private:
    // Removes the folder with its files when the test object is destroyed, so the paths inside it
    // hold for the whole run.
    QTemporaryDir m_dir;
    QString m_bands;
};

// QtTest runs this once before the other slots and skips them if it fails. The document has 12
// pages, so valid page indexes are 0 to 11.
void TestCoursewareView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_bands = m_dir.filePath(QStringLiteral("bands.pdf"));
    QVERIFY(PdfFiles::writeBandPdf(m_bands, 12));
}

void TestCoursewareView::statesBeforeAndWithoutDocument()
{
    OrvelCoursewareView view;
    view.resize(400, 300);
    // A new view counts as downloading until openDocument is called.
    QCOMPARE(view.state(), int(OrvelCoursewareView::STATE_DOWNLOADING));
    view.setProgress(0.42f);
    QImage grab = view.grab().toImage();
    // A corner pixel, well away from the text, shows the plain background of this state.
    QCOMPARE(grab.pixelColor(5, 5), QColor(90, 90, 90));
    // The progress text is drawn in white around the middle.
    bool white = false;
    // Where the glyphs fall depends on the font, so an area of 200 × 60 pixels is searched, and
    // the first pure white pixel ends both loops.
    for (int x = 100; x < 300 && !white; ++x)
        for (int y = 100; y < 160 && !white; ++y)
            white = grab.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(white);

    // An empty path means that there is no material, which is a state of its own and not a failed
    // load.
    view.openDocument(QString());
    QCOMPARE(view.state(), int(OrvelCoursewareView::STATE_NO_MATERIAL));
    QVERIFY(!view.isLoaded());
    grab = view.grab().toImage();
    QCOMPARE(grab.pixelColor(5, 5), QColor(Qt::white));
}

// The page is scaled by the smaller of the two ratios: min(800 / 600, 600 / 800) = 0.75 turns 600
// × 800 into 450 × 600, so nothing is cut off or distorted.
void TestCoursewareView::showsFirstPageFittedToOfferedSpace()
{
    OrvelCoursewareView view;
    view.show(); // the board follows the view's resize events, which reach shown widgets only
    view.setViewSize(QSize(800, 600));
    view.openDocument(m_bands);
    QVERIFY(view.isLoaded());
    QCOMPARE(view.state(), int(OrvelCoursewareView::STATE_PAGE));
    QCOMPARE(view.pageCount(), 12);
    QCOMPARE(view.curPage(), 0);
    // A 600 × 800 page in 800 × 600: 450 × 600, and the view takes that size.
    QCOMPARE(view.pageImage().size(), QSize(450, 600));
    QCOMPARE(view.size(), QSize(450, 600));
    QCOMPARE(view.board()->size(), QSize(450, 600));
    const QImage grab = view.grab().toImage();
    // The middle of the 450 × 600 page, where the band colour identifies the page that was
    // rendered.
    QVERIFY(nearColour(grab.pixelColor(225, 300), PdfFiles::bandColour(0)));

    // The offered space shrinks: the page follows.
    view.setViewSize(QSize(400, 400));
    // min(400 / 600, 400 / 800) = 0.5, hence 300 × 400.
    QCOMPARE(view.size(), QSize(300, 400));
    // renderPage hands out the current page at any size.
    view.gotoPage(5);
    // The requested size is independent of the view, which stays at 300 × 400 here.
    const QImage page = view.renderPage(150, 200);
    QCOMPARE(page.size(), QSize(150, 200));
    QVERIFY(nearColour(page.pixelColor(75, 100), PdfFiles::bandColour(5)));
}

// Each row plays its presses in order from step 1.0 and names the step reached. The steps are a
// fixed ladder with ends at 0.5 and 3.0, where further presses change nothing.
void TestCoursewareView::zoomSteps_data()
{
    QTest::addColumn<QString>("presses"); // i zoom in, o zoom out, r reset, m mask tool
    QTest::addColumn<float>("step");
    QTest::newRow("start") << "" << 1.0f;
    QTest::newRow("in once") << "i" << 1.25f;
    QTest::newRow("in twice skips 1.5") << "ii" << 1.75f;
    QTest::newRow("in five times reaches 3.0") << "iiiii" << 3.0f;
    QTest::newRow("and stays there") << "iiiiiii" << 3.0f;
    QTest::newRow("out once") << "o" << 0.75f;
    QTest::newRow("out twice") << "oo" << 0.5f;
    QTest::newRow("out stops at 0.5") << "ooooo" << 0.5f;
    QTest::newRow("reset") << "iiir" << 1.0f;
    // Three presses out stop at 0.5, then choosing the mask tool brings the step back to 1.0.
    QTest::newRow("mask tool resets") << "ooom" << 1.0f;
    QTest::newRow("in after out") << "ooi" << 0.75f;
}

void TestCoursewareView::zoomSteps()
{
    QFETCH(QString, presses);
    QFETCH(float, step);
    OrvelCoursewareView view;
    // The offered space equals the page's own size, so the fit factor is 1 and the image size
    // shows the zoom alone.
    view.setViewSize(QSize(600, 800));
    view.openDocument(m_bands);
    for (const QChar press : presses) {
        if (press == QLatin1Char('i'))
            view.zoomIn();
        else if (press == QLatin1Char('o'))
            view.zoomOut();
        else if (press == QLatin1Char('r'))
            view.resetZoom();
        else
            view.setPenMode(OrvelPaintBoard::PEN_MASK);
    }
    QCOMPARE(view.zoomStep(), step);
    // The page is rendered to the offered space times the step; the scroll area scrolls beyond 1.
    const QSize expected(qRound(600 * step), qRound(800 * step));
    QCOMPARE(view.pageImage().size(), expected);
    QCOMPARE(view.size(), expected);
}

// The last column lists the pages announced by the signal, in order. Turning to the shown page
// announces it again, while a turn out of range neither moves nor announces.
void TestCoursewareView::pageRange_data()
{
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("raised");
    QTest::newRow("to page 4") << QList<int>{4} << 4 << QList<int>{4};
    QTest::newRow("last page") << QList<int>{11} << 11 << QList<int>{11};
    QTest::newRow("the shown page again") << QList<int>{3, 3} << 3 << QList<int>{3, 3};
    QTest::newRow("below 0 ignored") << QList<int>{2, -1} << 2 << QList<int>{2};
    QTest::newRow("at the count ignored") << QList<int>{2, 12} << 2 << QList<int>{2};
    // The extreme values check that the range test does not overflow; the view stays on page 0.
    QTest::newRow("far out ignored") << QList<int>{INT_MAX, INT_MIN} << 0 << QList<int>{};
}

void TestCoursewareView::pageRange()
{
    QFETCH(QList<int>, turns);
    QFETCH(int, page);
    QFETCH(QList<int>, raised);
    OrvelCoursewareView view;
    view.setViewSize(QSize(300, 400));
    view.openDocument(m_bands);
    // Attached after the document is opened, so the list holds just what the turns raise.
    QSignalSpy changes(&view, &OrvelCoursewareView::onCoursewarePageChange);
    for (int turn : turns)
        view.gotoPage(turn);
    QCOMPARE(view.curPage(), page);
    QList<int> got;
    for (const QList<QVariant> &change : changes)
        got.append(change.at(0).toInt());
    QCOMPARE(got, raised);
    // Checks that the image was rendered anew, not just that the page number changed.
    QVERIFY(nearColour(view.pageImage().pixelColor(150, 200), PdfFiles::bandColour(page)));
}

// The shape leaves the input layer without a page set; the view fills in the shown page 4 before
// it passes the shape on, and keeps the points as they were.
void TestCoursewareView::shapeIsStampedWithShownPage()
{
    OrvelCoursewareView view;
    view.setViewSize(QSize(300, 400));
    view.openDocument(m_bands);
    view.gotoPage(4);
    QSignalSpy shapes(&view, &OrvelCoursewareView::onPaintShape);
    // A shape finished on the board's input layer (the board draws it and passes it on).
    OrvelPaintShape shape;
    shape.type = 2;
    shape.points = {QPoint(0, 5000), QPoint(10000, 5000)};
    shape.color = Qt::red;
    shape.size = 3;
    // Raising the layer's signal directly replaces a drawn stroke, so the test needs no mouse
    // events.
    emit view.board()->inputLayer()->onPaintShape(shape);
    QCOMPARE(shapes.size(), 1);
    const OrvelPaintShape sent = shapes.at(0).at(0).value<OrvelPaintShape>();
    QCOMPARE(sent.page, 4);
    QCOMPARE(sent.points, shape.points);
    // The board holds the shape once: passing it on must not add it a second time.
    QCOMPARE(view.board()->shapes().size(), 1);
}

void TestCoursewareView::shapesFollowTheBoard()
{
    OrvelCoursewareView view;
    view.setViewSize(QSize(300, 400));
    view.openDocument(m_bands);
    OrvelPaintShape line;
    line.type = 1;
    // Points are in ten-thousandths of the board. On 300 × 400 the line runs from x = 30 to 270 at
    // y = 2000 × 400 / 10000 = 80, which is why pixel (150, 80) is probed below.
    line.points = {QPoint(1000, 2000), QPoint(9000, 2000)};
    line.color = Qt::black;
    line.size = 4;
    view.addShape(line);
    QImage grab = view.grab().toImage();
    QVERIFY(nearColour(grab.pixelColor(150, 80), Qt::black));
    // Away from the line the page still shows through, so the board's layer is transparent where
    // nothing is drawn.
    QVERIFY(nearColour(grab.pixelColor(150, 200), PdfFiles::bandColour(0)));
    // The given list replaces the shapes on the board, so an empty one wipes them and the white
    // page reappears under the line.
    view.setPageShapes({});
    grab = view.grab().toImage();
    QVERIFY(nearColour(grab.pixelColor(150, 80), Qt::white));
    // Pen settings reach the board's input layer.
    view.setPenColor(Qt::green);
    view.setPenWidth(7);
    view.setFontSize(30);
    view.setPenMode(OrvelPaintBoard::PEN_LINE);
    QCOMPARE(view.board()->inputLayer()->penColor(), QColor(Qt::green));
    QCOMPARE(view.board()->inputLayer()->penWidth(), 7);
    QCOMPARE(view.board()->inputLayer()->fontSize(), 30);
    QCOMPARE(view.getPenMode(), int(OrvelPaintBoard::PEN_LINE));
}

void TestCoursewareView::unreadableFileLeavesBlankPageAndRetries()
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.pdf"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file starts like a PDF but holds no document, so it is the loading that fails and not
    // the opening of the file.
    file.write("%PDF-1.4\nthis is no document\n");
    file.close();
    OrvelCoursewareView view;
    view.setViewSize(QSize(300, 400));
    view.openDocument(broken);
    // A path was given, so the view goes to the page state even though loading failed; callers
    // must ask isLoaded to know whether there is a page.
    QCOMPARE(view.state(), int(OrvelCoursewareView::STATE_PAGE));
    QVERIFY(!view.isLoaded());
    QVERIFY(view.pageImage().isNull());
    // The step must stay at 1.0 here, or a document opened later would start enlarged.
    view.zoomIn(); // nothing to zoom
    QCOMPARE(view.zoomStep(), 1.0f);
    // A later try with the real file succeeds.
    view.openDocument(m_bands);
    QVERIFY(view.isLoaded());
    QVERIFY(!view.pageImage().isNull());
}

// Widgets need a full application object, so this test, unlike one for a plain model, needs a
// platform plugin to run.
QTEST_MAIN(TestCoursewareView)
#include "tst_coursewareview.moc"
