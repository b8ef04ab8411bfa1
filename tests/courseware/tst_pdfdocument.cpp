// The PDF document on files the test writes: the engine plugin loaded on the first open (and a
// missing or foreign one refused with a clear message), which files count as PDF, the zoom a page is rendered
// at, the page cache (hits, byte budget, reopen) and the requests that render nothing.
#include "view/class/normal/courseware/OrvelPdfDocument.h"

#include "app/OrvelScreenScale.h"
#include "PdfFiles.h"
#include "PdfPlugin.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool nearColour(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

QColor bandPixel(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestPdfDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    // First: the engine must not be loaded yet.
    void unusableEngineFailsTheOpen_data();
    void unusableEngineFailsTheOpen();
    void engineLoadedOnFirstOpen();
    void isPdfFile_data();
    void isPdfFile();
    void opensAndCountsPages();
    void zoomFollowsRequestAndScreenScale();
    void sidesRoundUpAsPdftoppm_data();
    void sidesRoundUpAsPdftoppm();
    void cacheServesRepeatsWithoutRender();
    void defaultBudgetKeepsThePagesAroundTheShownOne_data();
    void defaultBudgetKeepsThePagesAroundTheShownOne();
    void cacheStaysWithinBudgetInResizeSweep();
    void evictedPageLendsItsMemoryOnlyWhenNobodyHoldsIt();
    void reopenNeverServesTheOldFilesPages();
    void requestsThatRenderNothing_data();
    void requestsThatRenderNothing();
    void tinyPageAndLockedDocument();
    void hugeRequestStaysWithinPixelBudget();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_bands; // 12 pages, 600 × 800 points
};

void TestPdfDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_bands = path(QStringLiteral("bands.pdf"));
    QVERIFY(PdfFiles::writeBandPdf(m_bands, 12));
}

void TestPdfDocument::cleanup()
{
    displayScale = 1.0f;
}

void TestPdfDocument::unusableEngineFailsTheOpen_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << path(QStringLiteral("nowhere/libtarvo_pdf.so"))
                             << "PDF engine plugin not loaded: .*/nowhere/libtarvo_pdf.so";
    // A library, but not the engine: it lacks the entry points.
    QTest::newRow("foreign library") << QStringLiteral("libz.so.1") << "PDF engine plugin not usable: libz.so.1 is not the plugin";
}

void TestPdfDocument::unusableEngineFailsTheOpen()
{
    QFETCH(QString, plugin);
    QFETCH(QString, message);
    const QString built = PdfPlugin::path();
    PdfPlugin::setPath(plugin);
    {
        OrvelPdfDocument document;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
        QTest::ignoreMessage(QtWarningMsg, "pdf open failed: no PDF engine");
        QVERIFY(!document.open(m_bands));
        QVERIFY(!document.isOpen());
        QCOMPARE(document.pageCount(), 0);
        QVERIFY(document.renderPage(0, 300, 400).isNull());
        document.close();
    }
    PdfPlugin::setPath(built);
    QVERIFY(!PdfPlugin::isLoaded());
}

void TestPdfDocument::engineLoadedOnFirstOpen()
{
    // A view holds its document from the start: that costs no PDF engine until a file is opened.
    OrvelPdfDocument document;
    QVERIFY(!OrvelPdfDocument::isPdfFile(path(QStringLiteral("none.pdf"))));
    QVERIFY(!document.open(path(QStringLiteral("none.pdf"))));
    QVERIFY(!PdfPlugin::isLoaded());
    QVERIFY(document.open(m_bands));
    QVERIFY(PdfPlugin::isLoaded());
    QCOMPARE(document.pageCount(), 12);
    // Once loaded, the engine stays: a changed path has no effect on it.
    const QString built = PdfPlugin::path();
    PdfPlugin::setPath(path(QStringLiteral("nowhere/libtarvo_pdf.so")));
    OrvelPdfDocument second;
    QVERIFY(second.open(m_bands));
    PdfPlugin::setPath(built);
}

void TestPdfDocument::isPdfFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "<band>" for a real document, "<dir>" for a folder
    QTest::addColumn<bool>("isPdf");
    QTest::newRow("real document") << "a.pdf" << QByteArray("<band>") << true;
    QTest::newRow("upper-case suffix") << "B.PDF" << QByteArray("<band>") << true;
    QTest::newRow("mixed-case suffix") << "c.Pdf" << QByteArray("%PDF-1.7\n") << true;
    QTest::newRow(".bak after .pdf") << "d.pdf.bak" << QByteArray("<band>") << false;
    QTest::newRow("other suffix") << "e.txt" << QByteArray("%PDF-1.7\n") << false;
    QTest::newRow("no suffix, named pdf") << "pdf" << QByteArray("%PDF-1.7\n") << false;
    QTest::newRow("four bytes of the signature") << "f.pdf" << QByteArray("%PDF") << false;
    QTest::newRow("five bytes, the whole signature") << "g.pdf" << QByteArray("%PDF-") << true;
    QTest::newRow("no signature") << "h.pdf" << QByteArray("<html>not a pdf</html>") << false;
    QTest::newRow("signature late") << "i.pdf" << QByteArray("  %PDF-1.4") << false;
    QTest::newRow("empty") << "j.pdf" << QByteArray() << false;
    QTest::newRow("folder") << "k.pdf" << QByteArray("<dir>") << false;
    QTest::newRow("missing") << "missing.pdf" << QByteArray("<none>") << false;
}

void TestPdfDocument::isPdfFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, isPdf);
    const QString file = path(QStringLiteral("kinds/") + name);
    QDir().mkpath(path(QStringLiteral("kinds")));
    if (content == "<band>") {
        QVERIFY(PdfFiles::writeBandPdf(file, 1));
    } else if (content == "<dir>") {
        QVERIFY(QDir().mkpath(file));
    } else if (content != "<none>") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QCOMPARE(OrvelPdfDocument::isPdfFile(file), isPdf);
    OrvelPdfDocument document;
    // Only a real document opens; one with the bare signature is refused by the engine.
    QCOMPARE(document.open(file), isPdf && content == "<band>");
}

void TestPdfDocument::opensAndCountsPages()
{
    OrvelPdfDocument document;
    QCOMPARE(document.pageCount(), 0);
    QVERIFY(document.renderPage(0, 300, 400).isNull());
    QVERIFY(document.open(m_bands));
    QCOMPARE(document.pageCount(), 12);
    // Every page is rendered from its own content: the band of page 7 has page 7's colour.
    const QImage page7 = document.renderPage(7, 300, 400);
    QCOMPARE(page7.format(), QImage::Format_ARGB32);
    QVERIFY(nearColour(bandPixel(page7), PdfFiles::bandColour(7)));
    // And right side up: the black square is at the top left.
    QVERIFY(nearColour(page7.pixelColor(5, 5), Qt::black));
    QVERIFY(nearColour(page7.pixelColor(5, page7.height() - 5), Qt::white));
    document.close();
    QVERIFY(!document.isOpen());
    QVERIFY(document.renderPage(7, 300, 400).isNull());
}

void TestPdfDocument::zoomFollowsRequestAndScreenScale()
{
    // A 600 × 800 page asked for at 300 × 300 on a screen scaled by 1.25: min(0.5, 0.375) × 100 × 1.25.
    displayScale = 1.25f;
    OrvelPdfDocument document;
    QVERIFY(document.open(m_bands));
    const QImage image = document.renderPage(0, 300, 300);
    QCOMPARE(document.lastZoom(), 46.875f);
    // 600 and 800 points at 46.875 %: 281.25 × 375 pixels, the fraction rounded up by the engine.
    QVERIFY2(qAbs(image.width() - 281.25) <= 1 && image.height() == 375,
             qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));

    // Without scaling the page fits the request: 300 × 400 asked for, a 600 × 800 page, zoom 50.
    displayScale = 1.0f;
    const QImage fit = document.renderPage(0, 300, 400);
    QCOMPARE(document.lastZoom(), 50.0f);
    QCOMPARE(fit.size(), QSize(300, 400));
}

void TestPdfDocument::sidesRoundUpAsPdftoppm_data()
{
    QTest::addColumn<QString>("pageEntries"); // of the page dictionary
    QTest::addColumn<QSize>("request");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("size"); // what pdftoppm gives at 72 × zoom / 100 dpi
    const QString box = QStringLiteral("/MediaBox [0 0 600.2 800.1]");
    QTest::newRow("whole points") << QStringLiteral("/MediaBox [0 0 600 800]") << QSize(1200, 1600) << 200.0f
                                  << QSize(1200, 1600);
    // Below half a pixel over: rounding to the nearest pixel would cut the page's edge off.
    QTest::newRow("fractions, zoom 200") << box << QSize(1200, 1600) << 200.0f << QSize(1201, 1601);
    QTest::newRow("fractions, zoom 100") << box << QSize(600, 800) << 100.0f << QSize(601, 801);
    QTest::newRow("box away from the origin") << QStringLiteral("/MediaBox [10.3 20.4 610.5 820.5]") << QSize(600, 800)
                                              << 100.0f << QSize(601, 801);
    QTest::newRow("turned a quarter") << box + QStringLiteral(" /Rotate 90") << QSize(1600, 1200) << 200.0f
                                      << QSize(1601, 1201);
    QTest::newRow("A4 in millimetres") << QStringLiteral("/MediaBox [0 0 595.276 841.89]") << QSize(1190, 1682)
                                       << 200.0f << QSize(1191, 1684);
}

void TestPdfDocument::sidesRoundUpAsPdftoppm()
{
    QFETCH(QString, pageEntries);
    QFETCH(QSize, request);
    QFETCH(float, zoom);
    QFETCH(QSize, size);
    const QString file = path(QStringLiteral("sides.pdf"));
    QVERIFY(PdfFiles::writeRawPdf(file, {QStringLiteral("<< /Type /Catalog /Pages 2 0 R >>"),
                                         QStringLiteral("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
                                         QStringLiteral("<< /Type /Page /Parent 2 0 R %1 >>").arg(pageEntries)}));
    OrvelPdfDocument document;
    QVERIFY(document.open(file));
    const QImage image = document.renderPage(0, request.width(), request.height());
    QCOMPARE(document.lastZoom(), zoom);
    QCOMPARE(image.size(), size);
    // The last column and row are the page's own white, not a transparent gap.
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
}

void TestPdfDocument::cacheServesRepeatsWithoutRender()
{
    OrvelPdfDocument document;
    QVERIFY(document.open(m_bands));
    const QImage first = document.renderPage(3, 800, 600);
    QCOMPARE(document.renderCount(), 1);
    const QImage again = document.renderPage(3, 800, 600);
    QCOMPARE(document.renderCount(), 1);
    QCOMPARE(again, first);
    // Another size or page renders anew.
    document.renderPage(3, 801, 600);
    QCOMPARE(document.renderCount(), 2);
    document.renderPage(4, 800, 600);
    QCOMPARE(document.renderCount(), 3);
    QCOMPARE(document.cacheEntries(), 3);
    // The image handed out is the caller's: painting on it leaves the cached page whole.
    QImage mine = document.renderPage(3, 800, 600);
    mine.fill(Qt::black);
    QCOMPARE(document.renderPage(3, 800, 600), first);
    QCOMPARE(document.renderCount(), 3);
}

void TestPdfDocument::defaultBudgetKeepsThePagesAroundTheShownOne_data()
{
    QTest::addColumn<QSize>("request");
    QTest::addColumn<int>("pages");
    // The test pages are 600 × 800 points.
    QTest::newRow("zoom 200: four pages") << QSize(1200, 1600) << 4;
    QTest::newRow("zoom 100: the whole document") << QSize(600, 800) << 12;
}

void TestPdfDocument::defaultBudgetKeepsThePagesAroundTheShownOne()
{
    QFETCH(QSize, request);
    QFETCH(int, pages);
    OrvelPdfDocument document;
    QVERIFY(document.open(m_bands));
    // Turning forward, then back again: the way back comes from the cache.
    for (int page = 0; page < pages; ++page)
        QVERIFY(!document.renderPage(page, request.width(), request.height()).isNull());
    for (int page = pages - 1; page >= 0; --page)
        QVERIFY(!document.renderPage(page, request.width(), request.height()).isNull());
    QCOMPARE(document.renderCount(), pages);
    // One page more still stays within the budget.
    if (pages < document.pageCount()) {
        document.renderPage(pages, request.width(), request.height());
        QCOMPARE(document.cacheEntries(), pages);
    }
    QVERIFY(document.cacheBytes() <= OrvelPdfDocument::kDefaultCacheBytes);
}

void TestPdfDocument::cacheStaysWithinBudgetInResizeSweep()
{
    OrvelPdfDocument document;
    QVERIFY(document.open(m_bands));
    // Room for about three pages of 300 × 400 (480 000 bytes each).
    const qint64 budget = 1500 * 1000;
    document.setCacheBudget(budget);
    for (int w = 300; w <= 900; w += 20) {
        const QImage image = document.renderPage(1, w, w * 4 / 3);
        QVERIFY(!image.isNull());
        QVERIFY2(document.cacheBytes() <= budget, qPrintable(QString::number(document.cacheBytes())));
    }
    QCOMPARE(document.cacheEntries(), 0); // the last pages alone are larger than the budget

    // Least recently used goes first: a page used again outlives one rendered after it.
    document.setCacheBudget(3 * 480000);
    document.renderPage(0, 300, 400); // A
    document.renderPage(1, 300, 400); // B
    document.renderPage(2, 300, 400); // C
    const int renders = document.renderCount();
    document.renderPage(0, 300, 400); // A again: a hit
    QCOMPARE(document.renderCount(), renders);
    document.renderPage(3, 300, 400); // D pushes out B, the least recently used
    QCOMPARE(document.cacheEntries(), 3);
    document.renderPage(0, 300, 400);
    document.renderPage(2, 300, 400);
    QCOMPARE(document.renderCount(), renders + 1);
    document.renderPage(1, 300, 400);
    QCOMPARE(document.renderCount(), renders + 2);
}

void TestPdfDocument::evictedPageLendsItsMemoryOnlyWhenNobodyHoldsIt()
{
    // Pages large enough for memory of their own (7.7 MB, in 2 MiB pages); the budget holds one.
    OrvelPdfDocument document;
    QVERIFY(document.open(m_bands));
    document.setCacheBudget(9 * 1000 * 1000);
    const uchar *first = document.renderPage(0, 1200, 1600).constBits();
    QCOMPARE(document.cacheBytes(), qint64(8) << 20); // four whole large pages
    // Nobody holds page 0 any more: page 1 pushes it out and is copied into its memory.
    QImage page1 = document.renderPage(1, 1200, 1600);
    QCOMPARE(page1.constBits(), first);
    QVERIFY(nearColour(bandPixel(page1), PdfFiles::bandColour(1)));
    // The caller still shows page 1: page 2 must not overwrite it.
    const QImage page2 = document.renderPage(2, 1200, 1600);
    QVERIFY(page2.constBits() != page1.constBits());
    QVERIFY(nearColour(bandPixel(page1), PdfFiles::bandColour(1)));
    QVERIFY(nearColour(bandPixel(page2), PdfFiles::bandColour(2)));
    QCOMPARE(document.cacheEntries(), 1);
    // An image the caller paints on is its own.
    page1.fill(Qt::black);
    QVERIFY(nearColour(bandPixel(page2), PdfFiles::bandColour(2)));
}

void TestPdfDocument::reopenNeverServesTheOldFilesPages()
{
    const QString red = path(QStringLiteral("red.pdf"));
    const QString blue = path(QStringLiteral("blue.pdf"));
    QVERIFY(PdfFiles::writeBandPdf(red, 2, QSizeF(600, 800), Qt::red));
    QVERIFY(PdfFiles::writeBandPdf(blue, 2, QSizeF(600, 800), Qt::blue));
    OrvelPdfDocument document;
    QVERIFY(document.open(red));
    QVERIFY(nearColour(bandPixel(document.renderPage(0, 300, 400)), Qt::red));
    QCOMPARE(document.cacheEntries(), 1);
    document.close();
    QCOMPARE(document.cacheEntries(), 0);
    QVERIFY(document.open(blue));
    QVERIFY(nearColour(bandPixel(document.renderPage(0, 300, 400)), Qt::blue));
    QCOMPARE(document.renderCount(), 2);
}

void TestPdfDocument::requestsThatRenderNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("page below 0") << -1 << 300 << 400;
    QTest::newRow("page at the count") << 12 << 300 << 400;
    QTest::newRow("width 0") << 0 << 0 << 400;
    QTest::newRow("height 0") << 0 << 300 << 0;
    QTest::newRow("negative size") << 0 << -300 << -400;
}

void TestPdfDocument::requestsThatRenderNothing()
{
    QFETCH(int, page);
    QFETCH(int, width);
    QFETCH(int, height);
    OrvelPdfDocument document;
    QVERIFY(document.open(m_bands));
    QVERIFY(document.renderPage(page, width, height).isNull());
    QCOMPARE(document.cacheEntries(), 0);
}

void TestPdfDocument::tinyPageAndLockedDocument()
{
    // A page under one point each way renders nothing (its zoom would be endless).
    const QString tiny = path(QStringLiteral("tiny.pdf"));
    QVERIFY(PdfFiles::writeOnePagePdf(tiny, QStringLiteral("0 0 0.5 0.5")));
    OrvelPdfDocument document;
    QVERIFY(document.open(tiny));
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(document.renderPage(0, 300, 400).isNull());
    document.close();

    // A page of zero width likewise.
    const QString flat = path(QStringLiteral("flat.pdf"));
    QVERIFY(PdfFiles::writeOnePagePdf(flat, QStringLiteral("0 0 0 800")));
    QVERIFY(document.open(flat));
    QVERIFY(document.renderPage(0, 300, 400).isNull());
    document.close();

    // A document behind a password is refused.
    const QString locked = path(QStringLiteral("locked.pdf"));
    QVERIFY(PdfFiles::writeLockedPdf(locked));
    QVERIFY(OrvelPdfDocument::isPdfFile(locked));
    QVERIFY(!document.open(locked));
    QVERIFY(!document.isOpen());
}

void TestPdfDocument::hugeRequestStaysWithinPixelBudget()
{
    OrvelPdfDocument document;
    QVERIFY(document.open(m_bands));
    const QImage image = document.renderPage(0, 60000, 80000);
    QVERIFY(!image.isNull());
    QVERIFY(qint64(image.width()) * image.height() <= OrvelPdfDocument::kMaxPagePixels);
    // Still the whole page, in its aspect ratio.
    QVERIFY(qAbs(double(image.width()) / image.height() - 0.75) < 0.01);
}

QTEST_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"
