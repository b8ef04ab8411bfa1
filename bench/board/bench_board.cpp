// The drawing board at 1920 x 1080, each measure beside a bare reference in the same run:
//   redraw:  setShapes with 2,000 shapes (curve pieces, rectangles, ellipses, texts) beside a bare
//            QPainter drawing the same pixel shapes into a same-size ARGB32 image;
//   repaint: a repaint of the board holding those shapes beside an empty board (one image copy
//            either way, so near 1);
//   stroke:  a pointer move during a curve until its ink is painted, beside a bare widget that
//            appends the point and repaints its dirty rectangle.
// Prints one JSON line per measure: medians in microseconds and the ratio board / reference.
//   bench_board [--rounds N]
#include "model/OrvelPaintShape.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelPaintRepBoard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kW = 1920;
constexpr int kH = 1080;
constexpr int kShapes = 2000;

QPoint stored(int x, int y) { return QPoint(int(double(x) / kW * 10000), int(double(y) / kH * 10000)); }
QPoint pixel(const QPoint &s) { return QPoint(int(qint64(kW) * s.x() / 10000), int(qint64(kH) * s.y() / 10000)); }

QVector<OrvelPaintShape> makeShapes()
{
    QRandomGenerator rng(7);
    QVector<OrvelPaintShape> shapes;
    for (int i = 0; i < kShapes; ++i) {
        OrvelPaintShape s;
        s.color = QColor::fromRgb(rng.generate() | 0xff000000);
        s.size = 3;
        const int x = rng.bounded(kW - 300);
        const int y = rng.bounded(kH - 200);
        switch (i % 4) {
        case 0: // a curve piece of 20 points
            s.type = 1;
            for (int k = 0; k < 20; ++k)
                s.points << stored(x + k * 12, y + int(40 * std::sin(k * 0.6)));
            break;
        case 1: // a rectangle
            s.type = 4;
            s.points = {stored(x, y), stored(x + 200, y), stored(x + 200, y + 120), stored(x, y + 120), stored(x, y)};
            break;
        case 2: // an ellipse polygon
            s.type = 6;
            for (double t = 0; t <= 2 * M_PI; t += 5.0 / 100)
                s.points << stored(int(std::cos(t) * 100 + x + 100), int(std::sin(t) * 60 + y + 60));
            s.points << s.points.first();
            break;
        default: // a text
            s.type = 100;
            s.text = QStringLiteral("Text on the page %1").arg(i);
            s.size = int(20.0 / kH * 10000);
            s.points = {stored(x, y), stored(x + 260, y + 30)};
            break;
        }
        shapes << s;
    }
    return shapes;
}

// The same pixel shapes drawn with a bare QPainter.
void bareDraw(QImage *image, const QVector<OrvelPaintShape> &shapes)
{
    image->fill(Qt::transparent);
    QPainter p(image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const OrvelPaintShape &s : shapes) {
        if (s.type == 100) {
            QFont font = p.font();
            font.setPixelSize(int(std::ceil(s.size / 10000.0 * kH)));
            p.setFont(font);
            p.setPen(s.color);
            const QPoint a = pixel(s.points.at(0));
            const QPoint b = pixel(s.points.at(1));
            QTextOption option(Qt::AlignLeft | Qt::AlignTop);
            option.setWrapMode(QTextOption::WrapAnywhere);
            p.drawText(QRect(a.x(), a.y(), b.x() - a.x() + 10, b.y() - a.y()), s.text, option);
            continue;
        }
        p.setPen(QPen(s.color, s.size));
        QPolygon poly;
        for (const QPoint &pt : s.points)
            poly << pixel(pt);
        p.drawPolyline(poly);
    }
}

double medianUs(int rounds, const std::function<void()> &work)
{
    std::vector<double> times;
    work(); // warm caches and glyphs
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char *measure, const char *subject, double board, const char *referenceName, double reference)
{
    const QJsonObject line{{"measure", measure},        {"board", subject},
                           {"board_median_us", board}, {"reference", referenceName},
                           {"reference_median_us", reference}, {"ratio", reference > 0 ? board / reference : -1.0}};
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

// A bare widget that keeps a stroke and repaints the dirty rectangle of each new point.
class BareStroke : public QWidget
{
public:
    QPolygon points;
    void addPoint(const QPoint &p)
    {
        QRect dirty = QRect(points.isEmpty() ? p : points.last(), p).normalized();
        points << p;
        update(dirty.adjusted(-8, -8, 8, 8));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::blue, 3));
        painter.drawPolyline(points);
    }
};

void move(QWidget *w, const QPoint &p)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

int main(int argc, char **argv)
{
    // The board logs each shape it draws; the measures are about drawing, so debug lines are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("rounds per measure"), QStringLiteral("n"), QStringLiteral("30")});
    parser.process(app);
    const int rounds = qMax(3, parser.value(QStringLiteral("rounds")).toInt());
    qRegisterMetaType<OrvelPaintShape>("OrvelPaintShape");
    const QVector<OrvelPaintShape> shapes = makeShapes();

    OrvelPaintBoard board;
    board.resize(kW, kH);
    board.show();
    QCoreApplication::processEvents();
    QImage bare(kW, kH, QImage::Format_ARGB32_Premultiplied);
    const double redraw = medianUs(rounds, [&] { board.setShapes(shapes); });
    const double reference = medianUs(rounds, [&] { bareDraw(&bare, shapes); });
    report("redraw 2000 shapes at 1920x1080", "setShapes", redraw, "bare QPainter into an image", reference);

    board.setShapes(shapes);
    const double full = medianUs(rounds * 3, [&] { board.repaint(); });
    OrvelPaintBoard empty;
    empty.resize(kW, kH);
    empty.show();
    QCoreApplication::processEvents();
    const double none = medianUs(rounds * 3, [&] { empty.repaint(); });
    report("repaint", "board holding 2000 shapes", full, "empty board", none);

    // A stroke across the board: each measured step is one move and the paint it causes.
    board.setPenMode(1);
    OrvelPaintRepBoard *layer = board.inputLayer();
    BareStroke stroke;
    stroke.resize(kW, kH);
    stroke.show();
    QCoreApplication::processEvents();
    int x = 100;
    auto next = [&x] {
        x = x >= kW - 100 ? 100 : x + 3;
        return QPoint(x, 500 + (x / 3) % 40);
    };
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(100, 500), layer->mapToGlobal(QPoint(100, 500)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(layer, &press);
    }
    const double ink = medianUs(rounds * 20, [&] {
        move(layer, next());
        QCoreApplication::processEvents();
    });
    x = 100;
    const double bareInk = medianUs(rounds * 20, [&] {
        stroke.addPoint(next());
        QCoreApplication::processEvents();
    });
    report("stroke move to ink", "input layer over 2000 shapes", ink, "bare widget, dirty rectangle", bareInk);
    return 0;
}
