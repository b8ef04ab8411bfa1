#include "PdfInstance.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <poppler-qt5.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include <sys/mman.h>

namespace {

QString fromUtf16(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The renderer hands out opaque pixels in Qt's RGB32 layout, whose unused top byte sits where ARGB32
// keeps alpha. Relabelling the image in place spares a second page-sized buffer and a copy; the top
// bytes are set on the way, since ARGB32 reads them as alpha. Any other layout is converted.
bool makeArgb32(QImage &image)
{
    if (image.format() == QImage::Format_RGB32 && image.reinterpretAsFormat(QImage::Format_ARGB32)) {
        const int width = image.width();
        const size_t stride = size_t(image.bytesPerLine());
        uchar *rows = image.bits();
        for (int y = 0; y < image.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(rows + size_t(y) * stride);
            for (int x = 0; x < width; ++x)
                row[x] |= 0xff000000u;
        }
        return true;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    return image.format() == QImage::Format_ARGB32;
}

// The renderer draws every page into a block of memory of the page's size, taken anew for each
// page. glibc serves so large a block from a mapping of its own, unmapped again when freed, until
// a freed block of that kind raises its threshold (to 32 MiB at most); blocks up to the threshold
// then come from the heap, whose memory is used again. Left to itself it does so only after the
// first page, and the second page's block is the one taken fresh from the heap: two pages' worth
// of memory new to the process, each 4 KiB of it a page fault on first touch, which on a virtual
// machine costs about as much as drawing the page. So before the first page of a new largest size
// an untouched block of that size is freed, and the heap memory the page's block will take is
// asked for on 2 MiB pages (a fault per 2 MiB, where the system has them to give). Every later
// page of that size uses it again.
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kHeapBlockMax = size_t(32) << 20;

// Keeps the compiler from dropping an allocation whose only use is being freed.
void *kept(void *block)
{
    asm volatile("" : : "r"(block) : "memory");
    return block;
}

void prepareHeapFor(size_t bytes)
{
#if defined(__GLIBC__)
    if (bytes > kHeapBlockMax)
        return;
    std::free(kept(std::malloc(bytes)));
    void *block = kept(std::malloc(bytes));
    // Only the whole 2 MiB pages inside the block: the advice stays with memory the pages use.
    const quintptr from = (quintptr(block) + kLargePage - 1) & ~quintptr(kLargePage - 1);
    const quintptr to = (quintptr(block) + bytes) & ~quintptr(kLargePage - 1);
    if (block && to > from)
        madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_HUGEPAGE);
    std::free(block);
#else
    Q_UNUSED(bytes);
#endif
}

void popplerMessage(const QString &message, const QVariant &)
{
    qWarning("pagora: %s", qPrintable(message));
}

} // namespace

PdfInstance::PdfInstance()
{
    // Poppler's own complaints about a file go to the program's log, not to a stray stream.
    Poppler::setDebugErrorFunction(popplerMessage, QVariant());
}

PdfInstance::~PdfInstance() = default;

bool PdfInstance::OpenPdf(const char16_t *path, const char16_t *password)
{
    ClosePdf();
    const QString file = fromUtf16(path);
    const QByteArray pass = fromUtf16(password).toUtf8();
    std::unique_ptr<Poppler::Document> document(Poppler::Document::load(file, pass, pass));
    if (!document)
        return false;
    if (document->isLocked()) {
        qWarning("pagora: refused a locked document");
        return false;
    }
    document->setRenderBackend(Poppler::Document::SplashBackend);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    m_document = std::move(document);
    return true;
}

void PdfInstance::ClosePdf()
{
    m_document.reset();
    m_pixels = QImage();
}

bool PdfInstance::GetPageSize(int page, float *size)
{
    if (!m_document || !size || page < 0 || page >= m_document->numPages())
        return false;
    std::unique_ptr<Poppler::Page> p(m_document->page(page));
    if (!p)
        return false;
    const QSizeF points = p->pageSizeF();
    size[0] = float(points.width());
    size[1] = float(points.height());
    return true;
}

bool PdfInstance::RenderPage(int page, PdfBitmap *bitmap, float zoom)
{
    if (!m_document || !bitmap || page < 0 || page >= m_document->numPages() || !std::isfinite(zoom) || zoom <= 0)
        return false;
    std::unique_ptr<Poppler::Page> p(m_document->page(page));
    if (!p)
        return false;
    const double dpi = 72.0 * zoom / 100.0;
    const QSizeF points = p->pageSizeF();
    // Each side rounded up, as pdftoppm does: a fraction of a pixel at the edge is still drawn. The
    // renderer on its own rounds to the nearest pixel and so cuts off up to half a pixel of the page.
    const double w = std::ceil(points.width() * (dpi / 72.0));
    const double h = std::ceil(points.height() * (dpi / 72.0));
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide))
        return false;
    // The last page's pixels go first, so its buffer is free again before the new one is taken.
    m_pixels = QImage();
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (bytes > m_largestBlock) {
        prepareHeapFor(bytes);
        m_largestBlock = bytes;
    }
    QImage image = p->renderToImage(dpi, dpi, 0, 0, int(w), int(h));
    if (image.isNull() || !makeArgb32(image))
        return false;
    // Moved, not shared: bits() on a shared image would copy the whole page.
    m_pixels = std::move(image);
    bitmap->width = m_pixels.width();
    bitmap->height = m_pixels.height();
    bitmap->stride = m_pixels.bytesPerLine();
    bitmap->data = m_pixels.bits();
    return true;
}

int PdfInstance::GetPageCount()
{
    return m_document ? m_document->numPages() : 0;
}

IPdfInstance *GetPdfInstance()
{
    return new PdfInstance;
}

void DestoryPdfInstance(IPdfInstance *instance)
{
    delete instance;
}
