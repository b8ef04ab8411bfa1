// Draws the like effects' picture frames (450 x 386, 15 per effect) into image/<name>/<name>_N.png:
// the effect's emblem grows in with a bounce while sparkles circle around it and fade.
//   g++ -std=c++17 -fPIC make_like_frames.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/make_like_frames
//   QT_QPA_PLATFORM=offscreen /tmp/make_like_frames <resources/image>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
constexpr int kWidth = 450;
constexpr int kHeight = 386;
// Both the number of files per effect and the divisor of the time t, so another value changes the
// step but not the course of the animation.
constexpr int kFrames = 15;

QPainterPath heart(qreal r)
{
    QPainterPath p;
    // Centred on the origin with y pointing down: the tip lies 0.9 r below and the notch 0.45 r
    // above. The second curve mirrors the first and ends at the tip, which closes the outline.
    p.moveTo(0, r * 0.9);
    p.cubicTo(-r * 1.6, -r * 0.1, -r * 0.8, -r * 1.2, 0, -r * 0.45);
    p.cubicTo(r * 0.8, -r * 1.2, r * 1.6, -r * 0.1, 0, r * 0.9);
    return p;
}

QPainterPath star(qreal r)
{
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, alternate between the outer and
        // inner radius, which makes five points. For r = 10 the first is (0, -10) and the second
        // about (2.6, -3.6).
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = i % 2 ? r * 0.45 : r;
        const QPointF pt(rr * qCos(a), rr * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Draws around the painter's origin with each size a multiple of r, so the caller animates the
// emblem through r alone. Pen and brush are left changed; an unknown name draws the thumb.
void emblem(QPainter &p, const QString &name, qreal r)
{
    p.setPen(QPen(QColor(0, 0, 0, 60), r * 0.04));
    if (name == QLatin1String("trophy")) {
        p.setBrush(QColor("#ffc623"));
        QPainterPath cup;
        cup.moveTo(-r * 0.6, -r * 0.7);
        cup.lineTo(r * 0.6, -r * 0.7);
        cup.cubicTo(r * 0.6, r * 0.2, r * 0.3, r * 0.35, 0, r * 0.35);
        cup.cubicTo(-r * 0.3, r * 0.35, -r * 0.6, r * 0.2, -r * 0.6, -r * 0.7);
        p.drawPath(cup);
        // The stem starts where the bowl ends, at 0.35 r, and reaches the base at 0.65 r.
        p.drawRect(QRectF(-r * 0.12, r * 0.35, r * 0.24, r * 0.3));
        p.setBrush(QColor("#c98a00"));
        p.drawRect(QRectF(-r * 0.45, r * 0.65, r * 0.9, r * 0.18));
    } else if (name == QLatin1String("love")) {
        p.setBrush(QColor("#ff4d6d"));
        p.drawPath(heart(r));
    } else if (name == QLatin1String("fairyStick")) {
        p.setPen(QPen(QColor("#8a5cf6"), r * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-r * 0.7, r * 0.8), QPointF(r * 0.15, -r * 0.05));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#ffd23f"));
        // star() is centred on the origin, so the origin moves to the stick's end and back again;
        // the two shifts must cancel out. The star comes after the stick to cover its end.
        p.translate(r * 0.3, -r * 0.3);
        p.drawPath(star(r * 0.6));
        p.translate(-r * 0.3, r * 0.3);
    } else if (name == QLatin1String("car")) {
        p.setBrush(QColor("#ff5a3c"));
        p.drawRoundedRect(QRectF(-r, -r * 0.1, r * 2, r * 0.6), r * 0.15, r * 0.15);
        p.drawRoundedRect(QRectF(-r * 0.5, -r * 0.55, r, r * 0.5), r * 0.15, r * 0.15);
        p.setBrush(QColor("#333333"));
        // The wheels come last, as they overlap the lower edge of the body at 0.5 r.
        p.drawEllipse(QPointF(-r * 0.55, r * 0.55), r * 0.25, r * 0.25);
        p.drawEllipse(QPointF(r * 0.55, r * 0.55), r * 0.25, r * 0.25);
    } else if (name == QLatin1String("great")) {
        p.setBrush(QColor("#7bd389"));
        p.drawEllipse(QPointF(0, 0), r, r);
        p.setPen(QPen(Qt::white, r * 0.18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(-r * 0.45, 0);
        tick.lineTo(-r * 0.1, r * 0.35);
        tick.lineTo(r * 0.5, -r * 0.35);
        p.drawPath(tick);
    } else { // thumbs
        p.setBrush(QColor("#5aa9f0"));
        // This part ends at x = -0.45 r and the hand starts at -0.35 r, which leaves a gap between
        // them.
        p.drawRoundedRect(QRectF(-r * 0.8, -r * 0.1, r * 0.35, r * 0.9), r * 0.08, r * 0.08);
        QPainterPath t;
        t.moveTo(-r * 0.35, -r * 0.1);
        t.lineTo(-r * 0.05, -r * 0.8);
        t.cubicTo(r * 0.15, -r * 0.95, r * 0.3, -r * 0.7, r * 0.2, -r * 0.35);
        t.lineTo(r * 0.7, -r * 0.35);
        t.cubicTo(r * 0.85, -r * 0.35, r * 0.9, -r * 0.2, r * 0.85, -r * 0.05);
        t.lineTo(r * 0.7, r * 0.7);
        t.cubicTo(r * 0.65, r * 0.8, r * 0.6, r * 0.8, r * 0.5, r * 0.8);
        t.lineTo(-r * 0.35, r * 0.8);
        t.closeSubpath();
        p.drawPath(t);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir root(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const QStringList names{QStringLiteral("trophy"), QStringLiteral("love"), QStringLiteral("fairyStick"),
                            QStringLiteral("car"), QStringLiteral("great"), QStringLiteral("thumbs")};
    for (const QString &name : names) {
        // QImage::save() does not create folders, so the effect's folder must exist first.
        root.mkpath(name);
        for (int frame = 1; frame <= kFrames; ++frame) {
            // t runs from 1/15 to 1 and skips 0, so the first frame already shows a small emblem.
            const qreal t = qreal(frame) / kFrames;
            QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it is cleared before painting.
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(kWidth / 2.0, kHeight / 2.0);
            // Sparkles on a widening ring, fading out towards the end.
            const int alpha = int(255 * (1.0 - t * 0.7));
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 10; ++i) {
                // The sparkles sit 36 degrees apart and the ring makes half a turn over the
                // frames.
                const qreal a = i * 2 * M_PI / 10 + t * M_PI;
                // From 68 to 180 pixels; half the picture's height is 193, so a much wider ring
                // would be cut off.
                const qreal d = 60 + 120 * t;
                p.save();
                p.translate(d * qCos(a), d * qSin(a));
                // Green falls from 215 to 107 and blue rises from 60 to 195 across the ten; blue
                // would pass 255 from i = 14 on. Alpha falls from 243 in the first frame to 76 in
                // the last.
                p.setBrush(QColor(255, 215 - 12 * i, 60 + 15 * i, alpha));
                p.drawPath(star(10 + 4 * (i % 3)));
                p.restore();
            }
            // The emblem overshoots a little, then settles.
            const qreal grow = t < 0.5 ? t * 2 * 1.15 : 1.15 - 0.15 * (t - 0.5) * 2;
            // Painted after the sparkles, so it covers them. The radius is 18.4 in frame 1, about
            // 137 in frame 8 just past the peak, and 120 in frame 15.
            emblem(p, name, 120 * grow);
            // Painting has to be finished before the image is written.
            p.end();
            // Both %1 take the name, giving trophy/trophy_1.png to trophy/trophy_15.png, with no
            // leading zeros.
            image.save(root.filePath(QStringLiteral("%1/%1_%2.png").arg(name).arg(frame)));
        }
    }
    return 0;
}
