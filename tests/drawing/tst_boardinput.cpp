// The drawing board's input on real widgets with real mouse events: the points every pen mode
// stores (at odd board sizes, by the stored form int(x / W * 10000)), curve pieces, the text box,
// pen settings during a drag, the teaching-mask drag, and redraws after a resize.
#include "model/OrvelCircularShape.h"
#include "model/OrvelPaintShape.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelPaintRepBoard.h"
#include "view/class/normal/courseware/OrvelPaintText.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <memory>

using Points = QVector<QPoint>;
Q_DECLARE_METATYPE(Points)

namespace {
// The board is 401 x 301 px: sizes whose stored form truncates.
constexpr int kW = 401;
constexpr int kH = 301;

// The stored form of a board pixel and back, as the drawing board defines them.
QPoint st(int x, int y, int w = kW, int h = kH)
{
    return QPoint(int(double(x) / w * 10000), int(double(y) / h * 10000));
}
QPoint px(const QPoint &s, int w = kW, int h = kH)
{
    return QPoint(int(qint64(w) * s.x() / 10000), int(qint64(h) * s.y() / 10000));
}

// Drags on the input layer: press at the first point, a move to each further point, release at
// the last (which may be outside the board).
void drag(QWidget *layer, const QVector<QPoint> &path, bool moveToRelease = false)
{
    QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, path.first());
    for (int i = 1; i < path.size() - 1; ++i) {
        QMouseEvent move(QEvent::MouseMove, path.at(i), layer->mapToGlobal(path.at(i)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(layer, &move);
    }
    if (moveToRelease) {
        QMouseEvent move(QEvent::MouseMove, path.last(), layer->mapToGlobal(path.last()), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(layer, &move);
    }
    QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, path.last());
}

QVector<OrvelPaintShape> shapesOf(const QSignalSpy &spy)
{
    QVector<OrvelPaintShape> shapes;
    for (const QList<QVariant> &args : spy)
        shapes << args.first().value<OrvelPaintShape>();
    return shapes;
}
} // namespace

class tst_boardinput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clickWithoutDrag_data();
    void clickWithoutDrag();
    void dragShapes_data();
    void dragShapes();
    void ellipsePolygon();
    void circleStopsAtTheNearerEdge_data();
    void circleStopsAtTheNearerEdge();
    void curvePieces_data();
    void curvePieces();
    void curveLeavingTheBoard();
    void settingsDuringADrag();
    void textBox_data();
    void textBox();
    void textCommitsOnModeChange();
    void maskDrag_data();
    void maskDrag();
    void resizeRedrawsInPlace();
    void cursors_data();
    void cursors();

private:
    std::unique_ptr<OrvelPaintBoard> board;
    OrvelPaintRepBoard *layer = nullptr;
};

void tst_boardinput::initTestCase()
{
    qRegisterMetaType<OrvelPaintShape>("OrvelPaintShape");
    qRegisterMetaType<OrvelCircularShape>("OrvelCircularShape");
}

void tst_boardinput::init()
{
    board = std::make_unique<OrvelPaintBoard>();
    board->resize(kW, kH);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    QApplication::setActiveWindow(board.get());
    layer = board->inputLayer();
    QCOMPARE(layer->size(), QSize(kW, kH));
}

void tst_boardinput::cleanup()
{
    board.reset();
    layer = nullptr;
}

void tst_boardinput::clickWithoutDrag_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Points>("points");

    const QPoint s = st(100, 50); // (2493, 1661); back in pixels (99, 49)
    QCOMPARE(s, QPoint(2493, 1661));
    QTest::newRow("curve") << 1 << Points{s, s};
    QTest::newRow("line") << 2 << Points{s, s};
    QTest::newRow("rectangle") << 4 << Points(5, s);
    QTest::newRow("square") << 5 << Points(5, s);
    QTest::newRow("white board") << 9 << Points(5, s);
    // The head of an arrow without a shaft points right: its lines go back left from the tip.
    // Tip (99, 49); heads at 12 px: (99 - 10.53, 49 + 5.75) and (99 - 10.53, 49 - 5.75), truncated.
    const QPoint a = st(88, 54);
    const QPoint b = st(88, 43);
    QTest::newRow("arrow") << 8 << Points{s, s, s, b, s, a};
    // A circle or ellipse of radius 0: the ring's 20 steps of pi/10 and its closing point, all at
    // the centre taken back from pixels.
    QTest::newRow("circle") << 3 << Points(21, st(99, 49));
    QTest::newRow("ellipse") << 6 << Points(21, st(99, 49));
}

void tst_boardinput::clickWithoutDrag()
{
    QFETCH(int, mode);
    QFETCH(Points, points);
    board->setPenMode(mode);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QCOMPARE(shapes.count(), 1);
    const OrvelPaintShape shape = shapesOf(shapes).first();
    QCOMPARE(shape.type, mode);
    QCOMPARE(shape.points, points);
    QCOMPARE(shape.size, 3);
    QCOMPARE(shape.color, QColor(30, 101, 242));
    QVERIFY(shape.userId.isEmpty() && shape.fontName.isEmpty() && shape.text.isEmpty());
    QCOMPARE(shape.page, 0);
    // The board keeps what it emitted.
    QCOMPARE(board->shapes().size(), 1);
}

void tst_boardinput::dragShapes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Points>("path");
    QTest::addColumn<Points>("points");

    // A line keeps its start, the last drag point and the release point.
    QTest::newRow("line") << 2 << Points{{10, 10}, {50, 40}, {80, 60}, {90, 95}}
                          << Points{st(10, 10), st(80, 60), st(90, 95)};
    // Rectangles close on five points from the start and the last drag point.
    const QPoint r0 = st(30, 20);
    const QPoint r1 = st(200, 150);
    QTest::newRow("rectangle") << 4 << Points{{30, 20}, {100, 100}, {200, 150}, {210, 160}}
                               << Points{r0, {r1.x(), r0.y()}, r1, {r0.x(), r1.y()}, r0};
    QTest::newRow("white board") << 9 << Points{{30, 20}, {200, 150}, {200, 150}}
                                 << Points{r0, {r1.x(), r0.y()}, r1, {r0.x(), r1.y()}, r0};
    // A square follows the longer side of the drag.
    const QPoint q0 = st(100, 100);
    const QPoint q1 = st(160, 160);
    QTest::newRow("square, wide drag") << 5 << Points{{100, 100}, {160, 120}, {160, 120}}
                                       << Points{q0, {q1.x(), q0.y()}, q1, {q0.x(), q1.y()}, q0};
    // Near the right edge a steep drag down stops at the edge: the side is the 21 px left there.
    const QPoint e0 = st(380, 150);
    const QPoint e1 = st(401, 171);
    QTest::newRow("square stopped at the right edge") << 5 << Points{{380, 150}, {390, 290}, {390, 290}}
                                                      << Points{e0, {e1.x(), e0.y()}, e1, {e0.x(), e1.y()}, e0};
    // A wide drag to the left from y 40 stops at the top: side 40.
    const QPoint t0 = st(300, 40);
    const QPoint t1 = st(260, 0);
    QTest::newRow("square stopped at the top") << 5 << Points{{300, 40}, {100, 30}, {100, 30}}
                                               << Points{t0, {t1.x(), t0.y()}, t1, {t0.x(), t1.y()}, t0};
}

void tst_boardinput::dragShapes()
{
    QFETCH(int, mode);
    QFETCH(Points, path);
    QFETCH(Points, points);
    board->setPenMode(mode);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    drag(layer, path);
    QCOMPARE(shapes.count(), 1);
    QCOMPARE(shapesOf(shapes).first().points, points);
}

void tst_boardinput::ellipsePolygon()
{
    for (int mode : {3, 6}) {
        board->setPenMode(mode);
        QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
        // A circle's drag point is squared: from (100, 80) towards (180, 120) the side is 80.
        drag(layer, {{100, 80}, {180, 120}, {180, 120}});
        QCOMPARE(shapes.count(), 1);
        const Points points = shapesOf(shapes).first().points;
        const QPoint p0 = px(st(100, 80));
        const QPoint p1 = px(mode == 3 ? st(180, 160) : st(180, 120));
        const int cx = (p0.x() + p1.x()) / 2;
        const int cy = (p0.y() + p1.y()) / 2;
        const double rx = std::abs(cx - p0.x());
        const double ry = std::abs(cy - p0.y());
        // Steps of 5 / radius from angle 0 to 2 pi, and the first point again.
        const int steps = int(std::floor(2 * M_PI / (5.0 / qMax(rx, ry)))) + 1;
        QCOMPARE(points.size(), steps + 1);
        QCOMPARE(points.first(), points.last());
        QCOMPARE(points.first(), st(int(rx + cx), cy));
        for (const QPoint &s : points) {
            const QPoint p = px(s);
            // Pixels truncated twice (to the ring, and back from the stored form): 3 px at most.
            const double r = std::hypot((p.x() - cx) / rx, (p.y() - cy) / ry);
            QVERIFY2(std::abs(r - 1.0) < 3.0 / qMin(rx, ry), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        }
        if (mode == 3)
            QCOMPARE(rx, ry);
    }
}

void tst_boardinput::circleStopsAtTheNearerEdge_data()
{
    QTest::addColumn<Points>("path");
    QTest::addColumn<QPoint>("corner"); // where the squared drag point stops, in pixels

    // A steep drag down near the right edge: the side is the 21 px left to the right.
    QTest::newRow("right edge") << Points{{380, 150}, {390, 290}, {390, 290}} << QPoint(401, 171);
    // A wide drag to the left from y 40: the side is the 40 px above.
    QTest::newRow("top edge") << Points{{300, 40}, {100, 30}, {100, 30}} << QPoint(260, 0);
    // A steep drag up near the left edge: the 12 px left of the start.
    QTest::newRow("left edge") << Points{{12, 200}, {0, 20}, {0, 20}} << QPoint(0, 188);
}

void tst_boardinput::circleStopsAtTheNearerEdge()
{
    QFETCH(Points, path);
    QFETCH(QPoint, corner);
    board->setPenMode(3);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    drag(layer, path);
    QCOMPARE(shapes.count(), 1);
    const OrvelPaintShape circle = shapesOf(shapes).first();
    QPolygon ring;
    for (const QPoint &s : circle.points)
        ring << px(s);
    // The ring lies in the square between the start and the stopped corner, inside the board (its
    // points truncated twice: to the ring, and back from the stored form).
    const QRect square = QRect(px(st(path.first().x(), path.first().y())), px(st(corner.x(), corner.y()))).normalized();
    const QRect box = ring.boundingRect();
    QVERIFY2(std::abs(box.left() - square.left()) <= 2 && std::abs(box.right() - square.right()) <= 2
                 && std::abs(box.top() - square.top()) <= 2 && std::abs(box.bottom() - square.bottom()) <= 2,
             qPrintable(QStringLiteral("ring %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(QRect(0, 0, kW + 1, kH + 1).contains(box));
}

void tst_boardinput::curvePieces_data()
{
    QTest::addColumn<int>("step"); // px between moves, to the right
    QTest::addColumn<int>("moves");
    QTest::addColumn<QList<int>>("pieceSizes");

    // Small steps: cut at 20 points; each later piece starts at the joint, so it holds 19 new points.
    QTest::newRow("cut at 20 points") << 2 << 50 << QList<int>{20, 20, 14};
    // Large steps: cut when the points' box, widened by 5 px each side, is 300 px wide:
    // x from 10 by 40, the ninth point (330) makes it 331 px, the next move cuts.
    QTest::newRow("cut at 300 px") << 40 << 9 << QList<int>{9, 3};
}

void tst_boardinput::curvePieces()
{
    QFETCH(int, step);
    QFETCH(int, moves);
    QFETCH(QList<int>, pieceSizes);
    board->setPenMode(1);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    Points path{{10, 100}};
    for (int i = 1; i <= moves; ++i)
        path << QPoint(10 + i * step, 100);
    path << path.last(); // release where the last move ended
    drag(layer, path);
    const QVector<OrvelPaintShape> pieces = shapesOf(shapes);
    QList<int> sizes;
    Points all;
    for (int i = 0; i < pieces.size(); ++i) {
        sizes << pieces.at(i).points.size();
        QCOMPARE(pieces.at(i).type, 1);
        if (i > 0) // pieces share their joint
            QCOMPARE(pieces.at(i).points.first(), pieces.at(i - 1).points.last());
        all << pieces.at(i).points.mid(i > 0 ? 1 : 0);
    }
    QCOMPARE(sizes, pieceSizes);
    // Together the pieces hold every point of the drag in order, the release point last.
    Points expected;
    for (const QPoint &p : path)
        expected << st(p.x(), p.y());
    QCOMPARE(all, expected);
}

void tst_boardinput::curveLeavingTheBoard()
{
    board->setPenMode(1);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    // Out at the right edge and released outside: the piece ends at the edge, the release adds nothing.
    drag(layer, {{300, 150}, {350, 150}, {395, 150}, {450, 150}, {470, 160}});
    QCOMPARE(shapes.count(), 1);
    QCOMPARE(shapesOf(shapes).first().points, (Points{st(300, 150), st(350, 150), st(395, 150)}));

    // Out and back in: the stroke goes on as a new piece from where it came back.
    shapes.clear();
    drag(layer, {{300, 150}, {390, 150}, {450, 150}, {380, 100}, {370, 90}, {360, 80}});
    QCOMPARE(shapes.count(), 2);
    QCOMPARE(shapesOf(shapes).at(1).points, (Points{st(380, 100), st(370, 90), st(360, 80)}));
}

void tst_boardinput::settingsDuringADrag()
{
    board->setPenMode(1);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    auto move = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, layer->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(layer, &e);
    };
    move({20, 10});
    board->setPenColor(Qt::red);
    board->setPenWidth(7);
    board->setPenMode(1);
    for (int x = 30; x <= 220; x += 10)
        move({x, 10});
    QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, QPoint(230, 10));
    const QVector<OrvelPaintShape> pieces = shapesOf(shapes);
    QCOMPARE(pieces.size(), 2);
    // The piece begun before the change keeps the old pen; the next piece takes the new one.
    QCOMPARE(pieces.at(0).color, QColor(30, 101, 242));
    QCOMPARE(pieces.at(0).size, 3);
    QCOMPARE(pieces.at(1).color, QColor(Qt::red));
    QCOMPARE(pieces.at(1).size, 7);

    // A rectangle begun afterwards takes them too.
    board->setPenMode(4);
    drag(layer, {{50, 50}, {90, 90}, {90, 90}});
    QCOMPARE(shapesOf(shapes).last().color, QColor(Qt::red));
    QCOMPARE(shapesOf(shapes).last().size, 7);
}

void tst_boardinput::textBox_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QRect>("box");
    QTest::newRow("room to the bottom right") << QPoint(40, 60) << QRect(40, 60, kW - 40, kH - 60);
    QTest::newRow("near the bottom-right corner") << QPoint(390, 290) << QRect(kW - 200, kH - 40, 200, 40);
    QTest::newRow("near the right edge") << QPoint(350, 100) << QRect(kW - 200, 100, 200, kH - 100);
}

void tst_boardinput::textBox()
{
    QFETCH(QPoint, press);
    QFETCH(QRect, box);
    board->setPenMode(100);
    board->setFontSize(20);
    board->setPenColor(Qt::darkGreen);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, press);
    OrvelPaintText *text = layer->textBox();
    QVERIFY(text && text->isVisible());
    QCOMPARE(text->geometry(), box);
    QTextEdit *editor = text->editor();
    QCOMPARE(editor->pos(), QPoint(10, 10));
    QTRY_VERIFY(editor->hasFocus());
    // The user types; the editor grows with the text and never shrinks.
    QCOMPARE(editor->size(), QSize(180, 20));
    QTest::keyClicks(editor, QStringLiteral("Hello board, hello class"));
    const QSize grown = editor->size();
    QVERIFY(grown.height() > 20);
    QVERIFY(grown.width() >= 180);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->size(), grown);
    QCOMPARE(shapes.count(), 0);

    // A press while the box is open commits it and opens none.
    QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(shapes.count(), 1);
    QVERIFY(!layer->textBox());
    const OrvelPaintShape shape = shapesOf(shapes).first();
    QCOMPARE(shape.type, 100);
    QCOMPARE(shape.text, QStringLiteral("Hello board, hello clas"));
    QCOMPARE(shape.color, QColor(Qt::darkGreen));
    QCOMPARE(shape.size, int(20 / double(kH) * 10000));
    const QPoint topLeft = box.topLeft() + QPoint(10, 10);
    QCOMPARE(shape.points, (Points{st(topLeft.x(), topLeft.y()), st(topLeft.x() + grown.width(), topLeft.y() + grown.height())}));
}

void tst_boardinput::textCommitsOnModeChange()
{
    board->setPenMode(100);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::keyClicks(layer->textBox()->editor(), QStringLiteral("ab"));
    board->setPenMode(1);
    QCOMPARE(shapes.count(), 1);
    QCOMPARE(shapesOf(shapes).last().text, QStringLiteral("ab"));
    // Also an empty box commits, as an empty text.
    board->setPenMode(100);
    QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QVERIFY(layer->textBox());
    board->setPenMode(-1);
    QCOMPARE(shapes.count(), 2);
    QCOMPARE(shapesOf(shapes).last().text, QString());
    QCOMPARE(shapesOf(shapes).last().type, 100);
    // Text mode again without a press: nothing to commit.
    board->setPenMode(100);
    board->setPenMode(1);
    QCOMPARE(shapes.count(), 2);
}

void tst_boardinput::maskDrag_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<Points>("path");
    QTest::addColumn<QRect>("during"); // after the last move
    QTest::addColumn<QRect>("rest");   // after the release
    QTest::addColumn<int>("moves");    // sigPaintMask during the drag

    QTest::newRow("free drag") << QRect(100, 100, 100, 100) << Points{{150, 150}, {160, 140}, {170, 150}, {170, 150}}
                               << QRect(120, 100, 100, 100) << QRect(120, 100, 100, 100) << 2;
    // At the left edge a step further left is refused.
    QTest::newRow("against the left edge") << QRect(0, 100, 100, 100) << Points{{50, 150}, {30, 150}, {20, 160}, {20, 160}}
                                           << QRect(0, 100, 100, 100) << QRect(0, 100, 100, 100) << 0;
    // One large step carries it over the right edge; the release brings it back inside.
    QTest::newRow("released partly outside") << QRect(250, 100, 100, 100) << Points{{300, 150}, {390, 150}, {390, 150}}
                                             << QRect(340, 100, 100, 100) << QRect(kW - 100, 100, 100, 100) << 1;
    // A press outside the window drags nothing.
    QTest::newRow("press outside") << QRect(100, 100, 100, 100) << Points{{20, 20}, {60, 60}, {60, 60}}
                                   << QRect(100, 100, 100, 100) << QRect(100, 100, 100, 100) << 0;
}

void tst_boardinput::maskDrag()
{
    QFETCH(QRect, window);
    QFETCH(Points, path);
    QFETCH(QRect, during);
    QFETCH(QRect, rest);
    QFETCH(int, moves);

    board->setPenMode(10);
    OrvelCircularShape c;
    c.x = window.x();
    c.y = window.y();
    c.width = window.width();
    c.height = window.height();
    c.isEndPoint = true;
    board->setCircularShape(c);
    QSignalSpy masks(board.get(), &OrvelPaintBoard::sigPaintMask);
    QSignalSpy shapes(board.get(), &OrvelPaintBoard::onPaintShape);
    auto rectOf = [](const OrvelCircularShape &s) { return QRect(s.x, s.y, s.width, s.height); };

    QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, path.first());
    for (int i = 1; i < path.size() - 1; ++i) {
        QMouseEvent move(QEvent::MouseMove, path.at(i), layer->mapToGlobal(path.at(i)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(layer, &move);
    }
    QCOMPARE(masks.count(), moves);
    QCOMPARE(rectOf(layer->circularShape()), during);
    for (const QList<QVariant> &args : masks) {
        const auto s = args.first().value<OrvelCircularShape>();
        QVERIFY(s.isDragging && !s.isEndPoint);
    }
    QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, path.last());
    const bool dragged = window.contains(path.first());
    QCOMPARE(masks.count(), moves + (dragged ? 1 : 0));
    if (dragged) {
        const auto last = masks.last().first().value<OrvelCircularShape>();
        QCOMPARE(rectOf(last), rest);
        QVERIFY(last.isEndPoint && !last.isDragging);
    }
    QCOMPARE(rectOf(layer->circularShape()), rest);
    QCOMPARE(shapes.count(), 0); // the mask draws nothing
}

void tst_boardinput::resizeRedrawsInPlace()
{
    // A member's shapes land at the same relative place whatever the board's size.
    OrvelPaintShape line;
    line.type = 2;
    line.color = Qt::black;
    line.size = 3;
    line.points = {QPoint(2500, 5000), QPoint(7500, 5000)};
    OrvelPaintShape text;
    text.type = 100;
    text.color = Qt::black;
    text.text = QStringLiteral("HHHH");
    text.size = 1000; // a tenth of the board's height
    text.points = {QPoint(1000, 1000), QPoint(6000, 3000)};
    board->resize(400, 300);
    board->setShapes({line, text});
    auto inkRows = [&](const QRect &area) {
        const QImage image = board->imageLayer();
        int top = -1;
        int bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 80) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
            }
        }
        return bottom - top + 1;
    };
    QVERIFY(qAlpha(board->imageLayer().pixel(200, 150)) > 0);
    const int small = inkRows(QRect(40, 30, 200, 60));
    board->resize(800, 600);
    QCoreApplication::processEvents();
    const QImage big = board->imageLayer();
    QVERIFY(qAlpha(big.pixel(400, 300)) > 0);
    QCOMPARE(qAlpha(big.pixel(400, 320)), 0);
    // The text grows with the height: twice the board, about twice the letters.
    const int large = inkRows(QRect(80, 60, 400, 120));
    QVERIFY2(std::abs(large - 2 * small) <= 2, qPrintable(QStringLiteral("%1 -> %2").arg(small).arg(large)));
}

void tst_boardinput::cursors_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("boardShape");  // after setPenMode
    QTest::addColumn<int>("layerShape");  // after a pointer move; -1 for the pen picture
    QTest::newRow("no tool") << -1 << int(Qt::ArrowCursor) << int(Qt::ArrowCursor);
    QTest::newRow("text") << 100 << int(Qt::IBeamCursor) << int(Qt::IBeamCursor);
    QTest::newRow("curve keeps the board's cursor") << 1 << int(Qt::IBeamCursor) << -1;
    QTest::newRow("line") << 2 << int(Qt::PointingHandCursor) << -1;
    QTest::newRow("white board") << 9 << int(Qt::PointingHandCursor) << -1;
    QTest::newRow("mask, off the window") << 10 << int(Qt::PointingHandCursor) << int(Qt::ArrowCursor);
}

void tst_boardinput::cursors()
{
    QFETCH(int, mode);
    QFETCH(int, boardShape);
    QFETCH(int, layerShape);
    board->setPenMode(100); // the curve leaves the board's cursor as the text mode set it
    board->setPenMode(mode);
    QCOMPARE(int(board->cursor().shape()), boardShape);
    QTest::mouseMove(layer, QPoint(30, 30));
    QMouseEvent move(QEvent::MouseMove, QPoint(30, 30), layer->mapToGlobal(QPoint(30, 30)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(layer, &move);
    if (layerShape >= 0) {
        QCOMPARE(int(layer->cursor().shape()), layerShape);
    } else {
        // The pen picture, its tip at the pointer.
        QCOMPARE(layer->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(layer->cursor().hotSpot(), QPoint(0, 38));
        QVERIFY(!layer->cursor().pixmap().isNull());
    }
}

QTEST_MAIN(tst_boardinput)
#include "tst_boardinput.moc"
