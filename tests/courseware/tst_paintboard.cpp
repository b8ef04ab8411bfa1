// The drawing board's committed layer: shapes drawn at their scaled place, redrawn on resize and
// replaced as a whole.
#include "view/class/normal/courseware/OrvelPaintBoard.h"

#include <QtTest>

namespace {

// Builds a shape from the given fields and leaves its text unset, so tests of type 100 fill in
// `text` themselves. Points are in ten-thousandths of the board's width and height: x 2500 on a
// board 400 wide lands at pixel 100.
OrvelPaintShape shape(int type, const QVector<QPoint> &points, const QColor &color, int size = 3)
{
    OrvelPaintShape s;
    s.type = type;
    s.points = points;
    s.color = color;
    s.size = size;
    return s;
}

// Whether any pixel within `radius` of `at` has (nearly) the colour.
bool hasColourNear(const QImage &image, const QPoint &at, const QColor &colour, int radius = 2)
{
    // With the default radius this searches a 5 × 5 square, which absorbs rounding of the scaled
    // position and the width of the pen.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // Pixels off the image are skipped, so a square wholly outside it, or a null image,
            // gives false. A negated check therefore proves something only if the layer's size is
            // known to be right.
            if (!image.rect().contains(p))
                continue;
            // The alpha limit leaves out faint, blended edge pixels. Each colour channel may
            // differ by at most 29.
            const QColor c = image.pixelColor(p);
            if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 30 && qAbs(c.green() - colour.green()) < 30
                && qAbs(c.blue() - colour.blue()) < 30)
                return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs the slots in the order declared here and feeds each one from the `_data` slot of
// the same name, if there is one. Every test builds its own board, so none depends on what another
// has drawn.
class TestPaintBoard : public QObject
{
    Q_OBJECT
private slots:
    void lineLandsAtScaledPlaceAndFollowsResize();
    void whiteBoardIsFilledAndTextScalesWithHeight();
    void setShapesReplacesTheLayer();
    void hostileShapesDrawNothingOutside_data();
    void hostileShapesDrawNothingOutside();
    void boardWithoutAreaDrawsNothing_data();
    void boardWithoutAreaDrawsNothing();
};

void TestPaintBoard::lineLandsAtScaledPlaceAndFollowsResize()
{
    OrvelPaintBoard board;
    board.resize(400, 200);
    board.show(); // resize events reach shown widgets only
    // A horizontal line across the middle, from a quarter to three quarters of the width.
    board.addShape(shape(2, {QPoint(2500, 5000), QPoint(7500, 5000)}, Qt::red));
    QCOMPARE(board.shapes().size(), 1);
    QCOMPARE(board.imageLayer().size(), QSize(400, 200));
    // The line runs from x 100 to x 300 at y 100. The first probe is its middle; the second, at x
    // 50, lies left of its start and would catch a line drawn across the whole width.
    QVERIFY(hasColourNear(board.imageLayer(), QPoint(200, 100), Qt::red));
    QVERIFY(!hasColourNear(board.imageLayer(), QPoint(50, 100), Qt::red));
    // Where nothing is drawn the layer must stay fully transparent, not filled with a background.
    QCOMPARE(board.imageLayer().pixelColor(10, 10).alpha(), 0);

    board.resize(800, 600);
    QCOMPARE(board.imageLayer().size(), QSize(800, 600));
    // On 800 × 600 the same shape spans x 200 to 600 at y 300. Probing x 210, just inside the left
    // end, shows that the length was scaled too, and the probe at y 100 shows that the line drawn
    // for the old size is gone.
    QVERIFY(hasColourNear(board.imageLayer(), QPoint(400, 300), Qt::red));
    QVERIFY(hasColourNear(board.imageLayer(), QPoint(210, 300), Qt::red));
    QVERIFY(!hasColourNear(board.imageLayer(), QPoint(400, 100), Qt::red));

    // The grab of the widget shows the layer.
    const QImage grab = board.grab().toImage();
    QVERIFY(hasColourNear(grab, QPoint(400, 300), Qt::red));
}

void TestPaintBoard::whiteBoardIsFilledAndTextScalesWithHeight()
{
    OrvelPaintBoard board;
    board.resize(400, 400);
    board.show();
    // The white board: a closed rectangle, drawn filled white inside its blue frame.
    board.addShape(shape(9, {QPoint(1000, 1000), QPoint(5000, 1000), QPoint(5000, 5000), QPoint(1000, 5000),
                             QPoint(1000, 1000)},
                         Qt::blue, 4));
    // The corners scale to 40 and 200 pixels, so (120, 120) is the centre of the rectangle and
    // (40, 120) lies on its left edge.
    QCOMPARE(board.imageLayer().pixelColor(120, 120), QColor(Qt::white));
    QVERIFY(hasColourNear(board.imageLayer(), QPoint(40, 120), Qt::blue));

    // A text whose size is a fraction of the board height: it grows with the board.
    OrvelPaintShape text = shape(100, {QPoint(0, 6000), QPoint(10000, 10000)}, Qt::black, 1000);
    text.text = QStringLiteral("HHHH");
    // Replacing the shapes also takes the white board away; its opaque pixels would otherwise be
    // measured as text.
    board.setShapes({text});
    const auto inkHeight = [](const QImage &image) {
        // Starting from an inverted range makes the result negative when no pixel is inked, so a
        // text that was not drawn fails the `small > 10` check below.
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 128) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        return bottom - top;
    };
    const int small = inkHeight(board.imageLayer());
    // Only the height doubles, so a size taken from the width would not grow. Asking for more than
    // one and a half times the ink, not exactly twice, leaves room for font rounding: 30 rows must
    // become more than 45.
    board.resize(400, 800);
    const int large = inkHeight(board.imageLayer());
    QVERIFY2(small > 10 && large > small * 3 / 2, qPrintable(QStringLiteral("%1 %2").arg(small).arg(large)));
}

void TestPaintBoard::setShapesReplacesTheLayer()
{
    OrvelPaintBoard board;
    board.resize(300, 300);
    board.addShape(shape(1, {QPoint(1000, 1000), QPoint(9000, 1000)}, Qt::green));
    // On 300 × 300 the first line lies at y 30 and its replacement at y 270, far enough apart that
    // neither probe can see the other line.
    QVERIFY(hasColourNear(board.imageLayer(), QPoint(150, 30), Qt::green));

    board.setShapes({shape(1, {QPoint(1000, 9000), QPoint(9000, 9000)}, Qt::red)});
    QCOMPARE(board.shapes().size(), 1);
    QVERIFY(!hasColourNear(board.imageLayer(), QPoint(150, 30), Qt::green));
    QVERIFY(hasColourNear(board.imageLayer(), QPoint(150, 270), Qt::red));

    // An empty list is a valid replacement and must clear the drawn pixels as well as the stored
    // shapes.
    board.setShapes({});
    QVERIFY(board.shapes().isEmpty());
    QVERIFY(!hasColourNear(board.imageLayer(), QPoint(150, 270), Qt::red));
}

void TestPaintBoard::hostileShapesDrawNothingOutside_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<QPoint>>("points");
    QTest::newRow("text with one point") << 100 << QVector<QPoint>{QPoint(10, 10)};
    QTest::newRow("white board with two points") << 9 << QVector<QPoint>{QPoint(10, 10), QPoint(5000, 5000)};
    QTest::newRow("no points") << 1 << QVector<QPoint>{};
    // These points span the board's diagonal, so anything drawn between them would cross the
    // probed centre.
    QTest::newRow("mask type") << 10 << QVector<QPoint>{QPoint(0, 0), QPoint(10000, 10000)};
    // Multiplying such coordinates by the board's width exceeds 32 bits. Both x values are
    // negative, so the whole line lies left of the board.
    QTest::newRow("far outside") << 2 << QVector<QPoint>{QPoint(-2000000000, -2000000000), QPoint(-5, 2000000000)};
}

void TestPaintBoard::hostileShapesDrawNothingOutside()
{
    QFETCH(int, type);
    QFETCH(QVector<QPoint>, points);
    OrvelPaintBoard board;
    board.resize(200, 100);
    board.addShape(shape(type, points, Qt::red));
    // Checked first, since a missing layer would pass the colour check below without proving
    // anything. Radius 20 then covers x 80 to 120 and y 30 to 70.
    QCOMPARE(board.imageLayer().size(), QSize(200, 100));
    // Nothing lands in the middle of the board.
    QVERIFY(!hasColourNear(board.imageLayer(), QPoint(100, 50), Qt::red, 20));
}

void TestPaintBoard::boardWithoutAreaDrawsNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("0 x 0") << QSize(0, 0);
    QTest::newRow("no width") << QSize(0, 100);
    QTest::newRow("no height") << QSize(200, 0);
}

void TestPaintBoard::boardWithoutAreaDrawsNothing()
{
    QFETCH(QSize, size);
    OrvelPaintBoard board;
    board.resize(size);
    OrvelPaintShape text = shape(100, {QPoint(0, 0), QPoint(5000, 5000)}, Qt::red, 2000);
    text.text = QStringLiteral("HHHH");
    // A line of zero length, a frame and a text, all starting at the origin, so that the probe
    // near (1, 1) finds ink once the board has an area.
    const QVector<OrvelPaintShape> shapes{shape(2, {QPoint(0, 0), QPoint(0, 0)}, Qt::red, 9),
                                          shape(9, {QPoint(0, 0), QPoint(0, 10000), QPoint(10000, 10000)}, Qt::red, 9),
                                          text};
    for (const OrvelPaintShape &s : shapes)
        board.addShape(s);
    const QImage empty = board.imageLayer();
    // With a side of 0 the loops do not run; should the layer have pixels after all, each must be
    // transparent.
    for (int y = 0; y < empty.height(); ++y) {
        for (int x = 0; x < empty.width(); ++x)
            QCOMPARE(qAlpha(empty.pixel(x, y)), 0);
    }
    // The shapes are kept and land once the board has room.
    QCOMPARE(board.shapes().size(), shapes.size());
    board.resize(200, 100);
    board.redrawShapes(); // the hidden board gets no resize event
    QCOMPARE(board.imageLayer().size(), QSize(200, 100));
    QVERIFY(hasColourNear(board.imageLayer(), QPoint(1, 1), Qt::red));
}

// `QTEST_MAIN` supplies the application object that widgets need. The `.moc` include follows
// because the `Q_OBJECT` class is defined in this source file.
QTEST_MAIN(TestPaintBoard)
#include "tst_paintboard.moc"
