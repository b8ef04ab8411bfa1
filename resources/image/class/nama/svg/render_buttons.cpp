// Renders the beauty and sticker panels' buttons (71 x 71, 1x and 2x): a rounded tile with the
// sticker picture (platform/vostra/stickers) or the filter face tinted by its look; the
// "_selected" ones with a blue frame.
//   render_buttons <sticker svg folder> <this folder> <out: image/class>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cstdio>

namespace {
constexpr int kSide = 71;

bool tile(const QString &svg, const QColor &tint, const QString &out, bool selected, int scale)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QImage image(kSide * scale, kSide * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QRectF frame(1.5, 1.5, kSide - 3, kSide - 3);
    QPainterPath shape;
    shape.addRoundedRect(frame, 10, 10);
    p.fillPath(shape, Qt::white);
    if (tint.isValid()) {
        p.save();
        p.setClipPath(shape);
        p.fillRect(frame, QColor(tint.red(), tint.green(), tint.blue(), 70));
        p.restore();
    }
    // The picture fitted into the tile with a margin, keeping its proportions.
    const QSizeF size = renderer.defaultSize();
    const qreal room = kSide - 20;
    const qreal k = qMin(room / size.width(), room / size.height());
    const QRectF target((kSide - size.width() * k) / 2, (kSide - size.height() * k) / 2, size.width() * k, size.height() * k);
    // The picture on a layer of its own, so the look tints the face and not the tile around it.
    QImage layer(image.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter l(&layer);
        l.setRenderHint(QPainter::Antialiasing);
        l.scale(scale, scale);
        renderer.render(&l, target);
        if (tint.isValid()) {
            l.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            l.fillRect(target, QColor(tint.red(), tint.green(), tint.blue(), 60));
        }
    }
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
    p.setPen(QPen(selected ? QColor(0x30, 0xa3, 0xff) : QColor(0xd8, 0xde, 0xe8), selected ? 3 : 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.end();
    return image.save(out);
}

bool both(const QString &svg, const QColor &tint, const QString &base, const QString &normalSuffix)
{
    for (int scale : {1, 2}) {
        const QString at = scale == 2 ? QStringLiteral("@2x") : QString();
        if (!tile(svg, tint, base + normalSuffix + at + QStringLiteral(".png"), false, scale)
            || !tile(svg, tint, base + QStringLiteral("_selected") + at + QStringLiteral(".png"), true, scale))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString stickers = QString::fromLocal8Bit(argv[1]);
    const QString here = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    bool ok = both(here + QStringLiteral("/no_filter.svg"), QColor(), out + QStringLiteral("/nama/sticker/no_filter"), QString());
    for (const char *name : {"bird", "cat", "tiger", "rhinoceros", "flamingo", "rabbit", "fire_engine", "swim", "cook"}) {
        ok = ok && both(stickers + QStringLiteral("/%1.svg").arg(QLatin1String(name)), QColor(),
                        out + QStringLiteral("/nama/sticker/") + QLatin1String(name), QString());
    }
    // The five looks: none, natural warm, bright, peach pink, cool blue.
    const struct {
        const char *name;
        QColor tint;
    } filters[] = {{"NoFilter", QColor()},
                   {"Natural", QColor(255, 196, 120)},
                   {"Bright", QColor(255, 255, 235)},
                   {"Peach", QColor(255, 150, 180)},
                   {"Cool", QColor(120, 170, 255)}};
    for (const auto &f : filters) {
        ok = ok && both(here + QStringLiteral("/filter_face.svg"), f.tint, out + QLatin1Char('/') + QLatin1String(f.name),
                        QStringLiteral("_up"));
    }
    if (!ok)
        std::fprintf(stderr, "cannot render a button\n");
    return ok ? 0 : 1;
}
