// bench_pdf gen <file.pdf> <pages>          writes an A4 document: text, vector drawings, a picture
// bench_pdf render <file.pdf> <folder>      renders every page at zoom 200, saved as PPM (p-N.ppm)
// bench_pdf render-uncached <file> <folder> the same with a page cache of 0 bytes (what the cache costs)
// bench_pdf compare <ours> <theirs>         same size? mean and largest channel difference (fails above 0.5)
// bench_pdf cache <file.pdf> <repeats>      median time of a render and of a cache hit, in µs
#include "app/OrvelStartup.h"
#include "view/class/normal/courseware/OrvelPdfDocument.h"

#include "PdfPlugin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// The program's display scale, which the document renders at; here one device pixel a pixel.
float displayScale = 1.0f;

namespace {

bool generate(const QString &file, int pages)
{
    QPdfWriter writer(file);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // A picture with fine detail, as a photograph in a lesson would be.
    QImage picture(400, 300, QImage::Format_RGB32);
    QRandomGenerator gen(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 255) / 400, (y * 255) / 300, int(gen.bounded(256))));
    QPainter p(&writer);
    if (!p.isActive())
        return false;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.fillRect(QRectF(0, 0, 595, 842), Qt::white);
        QFont title = p.font();
        title.setPixelSize(28);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::black);
        p.drawText(QPointF(50, 70), QStringLiteral("Lesson page %1").arg(i + 1));
        QFont body = p.font();
        body.setPixelSize(11);
        body.setBold(false);
        p.setFont(body);
        for (int line = 0; line < 20; ++line)
            p.drawText(QPointF(50, 100 + line * 14),
                       QStringLiteral("%1. The quick brown fox jumps over the lazy dog; pack my box with five "
                                      "dozen liquor jugs.")
                           .arg(line + 1));
        p.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 12; ++k) {
            p.setPen(QPen(QColor::fromHsv((k * 30 + i * 11) % 360, 200, 200), 1 + k % 4));
            p.setBrush(k % 2 ? QBrush(QColor::fromHsv((k * 30) % 360, 120, 240)) : Qt::NoBrush);
            p.drawEllipse(QPointF(120 + (k % 4) * 120, 420 + (k / 4) * 70), 45, 28);
        }
        p.drawImage(QRectF(97, 620, 400, 200), picture);
    }
    return p.end();
}

// One row of ARGB32 pixels as red, green and blue bytes. `out` has room for 4 bytes more.
void rowToRgbPlain(const uchar *in, uchar *out, int width)
{
    const QRgb *pixels = reinterpret_cast<const QRgb *>(in);
    for (int x = 0; x < width; ++x, out += 3) {
        out[0] = uchar(qRed(pixels[x]));
        out[1] = uchar(qGreen(pixels[x]));
        out[2] = uchar(qBlue(pixels[x]));
    }
}

#if defined(__x86_64__)
// Four pixels a step: their blue, green, red, alpha bytes shuffled to red, green, blue.
__attribute__((target("ssse3"))) void rowToRgbSsse3(const uchar *in, uchar *out, int width)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 4 <= width; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 3 * x),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 4 * x)), order));
    rowToRgbPlain(in + 4 * x, out + 3 * x, width - x);
}
#endif

// One page as a binary PPM, as pdftoppm writes its own: the header, then each row's red, green and
// blue bytes.
bool writePpm(const QImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int width = image.width();
    const QByteArray head = "P6\n" + QByteArray::number(width) + ' ' + QByteArray::number(image.height()) + "\n255\n";
    if (file.write(head) != head.size())
        return false;
#if defined(__x86_64__)
    static const auto rowToRgb = __builtin_cpu_supports("ssse3") ? rowToRgbSsse3 : rowToRgbPlain;
#else
    const auto rowToRgb = rowToRgbPlain;
#endif
    const qint64 rowBytes = qint64(width) * 3;
    std::vector<uchar> row(size_t(rowBytes) + 4);
    for (int y = 0; y < image.height(); ++y) {
        rowToRgb(image.constScanLine(y), row.data(), width);
        if (file.write(reinterpret_cast<const char *>(row.data()), rowBytes) != rowBytes)
            return false;
    }
    return true;
}

bool render(const QString &file, const QString &folder, bool cached)
{
    OrvelPdfDocument document;
    if (!document.open(file))
        return false;
    if (!cached)
        document.setCacheBudget(0);
    QDir().mkpath(folder);
    for (int i = 0; i < document.pageCount(); ++i) {
        // A4 as Qt writes it, 595 × 842 points, twice: zoom 200, the 144 dpi pdftoppm is given.
        const QImage image = document.renderPage(i, 2 * 595, 2 * 842);
        if (document.lastZoom() != 200.0f) {
            std::fprintf(stderr, "page %d rendered at zoom %.3f, not 200\n", i + 1, double(document.lastZoom()));
            return false;
        }
        if (image.isNull() || !writePpm(image, QStringLiteral("%1/p-%2.ppm").arg(folder).arg(i + 1)))
            return false;
    }
    document.close();
    return true;
}

int compare(const QString &ours, const QString &theirs)
{
    const QImage a = QImage(ours).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(theirs).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
        return 1;
    }
    double sum = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[3] = {qAbs(qRed(ra[x]) - qRed(rb[x])), qAbs(qGreen(ra[x]) - qGreen(rb[x])),
                              qAbs(qBlue(ra[x]) - qBlue(rb[x]))};
            for (int c : d) {
                sum += c;
                largest = std::max(largest, c);
            }
        }
    }
    const double mean = sum / (3.0 * a.width() * a.height());
    std::printf("%dx%d mean difference %.4f largest %d\n", a.width(), a.height(), mean, largest);
    // Nearly the same pixels: antialiasing may differ here and there, the picture may not.
    return mean <= 0.5 ? 0 : 1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool cache(const QString &file, int repeats)
{
    OrvelPdfDocument document;
    if (!document.open(file))
        return false;
    std::vector<double> renders, hits;
    QElapsedTimer timer;
    for (int r = 0; r < repeats; ++r) {
        // A size not asked for before: a render.
        const int w = 1190 + r;
        timer.start();
        const QImage first = document.renderPage(0, w, 2 * 842);
        renders.push_back(timer.nsecsElapsed() / 1000.0);
        timer.start();
        const QImage again = document.renderPage(0, w, 2 * 842);
        hits.push_back(timer.nsecsElapsed() / 1000.0);
        if (first.isNull() || again.cacheKey() != first.cacheKey())
            return false;
    }
    const double render = median(renders);
    const double hit = median(hits);
    std::printf("render %.1f us   cache hit %.1f us   ratio hit/render %.6f\n", render, hit, hit / render);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program sets it at its start.
    OrvelStartup::setAllocatorOptions();
    // Only writing a document needs the fonts of a GUI application; rendering needs no more than
    // pdftoppm has, and the GUI's start would be timed with it.
    const bool gen = argc > 1 && std::strcmp(argv[1], "gen") == 0;
    std::unique_ptr<QCoreApplication> app(gen ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    // The engine as this build made it.
    PdfPlugin::setPath(QStringLiteral(TARVO_PDF_PLUGIN));
    const QStringList args = app->arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_pdf gen|render|compare|cache <a> <b>\n");
        return 2;
    }
    const QString mode = args.at(1);
    if (mode == QLatin1String("gen"))
        return generate(args.at(2), args.at(3).toInt()) ? 0 : 1;
    if (mode == QLatin1String("render") || mode == QLatin1String("render-uncached"))
        return render(args.at(2), args.at(3), mode == QLatin1String("render")) ? 0 : 1;
    if (mode == QLatin1String("compare"))
        return compare(args.at(2), args.at(3));
    if (mode == QLatin1String("cache"))
        return cache(args.at(2), args.at(3).toInt()) ? 0 : 1;
    return 2;
}
