// Renders the SVG sources of the artwork into PNGs at 1x and 2x ("name.png", "name@2x.png").
// Run by render.sh when a source changes; the PNGs are committed, the build does not run this.
//   render_pngs in.svg out.png [in.svg out.png ...]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Whether every pixel is fully opaque.
static bool isOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

static bool render(const QString &svg, const QString &png, int scale)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    // An opaque picture is written without an alpha channel: it then loads straight into the
    // screen's format, with no conversion copy (the sign-in window's background, at every start).
    if (isOpaque(image))
        return image.convertToFormat(QImage::Format_RGB32).save(png);
    return image.save(png);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString svg = QString::fromLocal8Bit(argv[i]);
        QString png = QString::fromLocal8Bit(argv[i + 1]);
        QString png2 = png;
        png2.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
        if (!render(svg, png, 1) || !render(svg, png2, 2)) {
            std::fprintf(stderr, "cannot render %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
