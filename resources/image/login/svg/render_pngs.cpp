// Renders the SVG sources of the artwork into PNGs at 1x and 2x ("name.png", "name@2x.png").
// Run by render.sh when a source changes; the PNGs are committed, the build does not run this.
//   render_pngs in.svg out.png [in.svg out.png ...]
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <zlib.h>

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

static void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    const uchar length[4] = {uchar(data.size() >> 24), uchar(data.size() >> 16), uchar(data.size() >> 8),
                             uchar(data.size())};
    png.append(reinterpret_cast<const char *>(length), 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    const uchar crcBytes[4] = {uchar(crc >> 24), uchar(crc >> 16), uchar(crc >> 8), uchar(crc)};
    png.append(reinterpret_cast<const char *>(crcBytes), 4);
}

// An opaque picture as an 8-bit RGB PNG whose rows are stored unfiltered: smaller than the
// adaptive filters give these smooth pictures, and about a third faster to decode, which the
// sign-in window's background pays at every start.
static bool writeOpaquePng(const QImage &image, const QString &fileName)
{
    QByteArray rows;
    rows.reserve(image.height() * (1 + 3 * image.width()));
    for (int y = 0; y < image.height(); ++y) {
        rows.append('\0');
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            rows.append(char(qRed(line[x])));
            rows.append(char(qGreen(line[x])));
            rows.append(char(qBlue(line[x])));
        }
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    QByteArray packed(int(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(int(packedSize));

    const quint32 w = quint32(image.width()), h = quint32(image.height());
    const uchar header[13] = {uchar(w >> 24), uchar(w >> 16), uchar(w >> 8), uchar(w),
                              uchar(h >> 24), uchar(h >> 16), uchar(h >> 8), uchar(h),
                              8, 2, 0, 0, 0}; // 8 bits, RGB, deflate, the only filter method, not interlaced
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", QByteArray(reinterpret_cast<const char *>(header), 13));
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", QByteArray());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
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
        return writeOpaquePng(image, png);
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
