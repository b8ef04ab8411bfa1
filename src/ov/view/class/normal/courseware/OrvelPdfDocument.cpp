#include "view/class/normal/courseware/OrvelPdfDocument.h"

#include "app/OrvelScreenScale.h"

#include <pagora.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>

#include <sys/mman.h>

namespace {

// A rendered page is several megabytes. Taken from fresh 4 KiB pages, its memory costs a page fault
// for every 4 KiB on first touch, which on a virtual machine can cost as much as rendering the page.
// Page pictures therefore get their own mapping, on 2 MiB pages where the system offers them.
constexpr size_t kLargePage = size_t(2) << 20;

// What a page picture of `bytes` takes of memory: one in a mapping of its own takes whole large pages.
qint64 footprint(qint64 bytes)
{
    const qint64 page = qint64(kLargePage);
    return bytes < page ? bytes : (bytes + page - 1) / page * page;
}

struct PixelMapping
{
    void *base;
    size_t size;
};

void unmapPixels(void *info)
{
    const auto *mapping = static_cast<PixelMapping *>(info);
    munmap(mapping->base, mapping->size);
    delete mapping;
}

void copyRows(uchar *to, size_t toStride, const uchar *from, size_t fromStride, size_t rowBytes, int height)
{
    if (toStride == rowBytes && fromStride == rowBytes) {
        std::memcpy(to, from, rowBytes * size_t(height));
        return;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(to + size_t(y) * toStride, from + size_t(y) * fromStride, rowBytes);
}

// A copy of the engine's pixels that the image owns: in `spare` when that is a page picture of the
// same size that nobody else holds, else in memory of its own. A page the cache will keep gets a
// mapping of its own; one it will not keep (larger than the budget) comes from the heap, where the
// memory a page let go serves the next one.
QImage copyPixels(const uchar *data, int width, int height, int stride, QImage spare, bool kept)
{
    const QImage pixels(data, width, height, stride, QImage::Format_ARGB32);
    if (pixels.isNull())
        return QImage();
    const size_t rowBytes = size_t(width) * 4;
    if (spare.size() == pixels.size() && spare.format() == QImage::Format_ARGB32 && spare.isDetached()) {
        copyRows(spare.bits(), size_t(spare.bytesPerLine()), data, size_t(stride), rowBytes, height);
        return spare;
    }
    const size_t bytes = rowBytes * size_t(height);
    if (bytes < kLargePage || !kept)
        return pixels.copy();
    // Room to start on a large-page boundary.
    const size_t size = (bytes + 2 * kLargePage - 1) / kLargePage * kLargePage;
    void *base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return pixels.copy();
    uchar *start = reinterpret_cast<uchar *>((reinterpret_cast<quintptr>(base) + kLargePage - 1) & ~(kLargePage - 1));
    madvise(start, size - size_t(start - static_cast<uchar *>(base)), MADV_HUGEPAGE);
    copyRows(start, rowBytes, data, size_t(stride), rowBytes, height);
    auto *mapping = new PixelMapping{base, size};
    QImage image(start, width, height, int(rowBytes), QImage::Format_ARGB32, unmapPixels, mapping);
    if (image.isNull()) {
        unmapPixels(mapping);
        return pixels.copy();
    }
    return image;
}

} // namespace

OrvelPdfDocument::OrvelPdfDocument() = default;

OrvelPdfDocument::~OrvelPdfDocument()
{
    DestoryPdfInstance(m_instance);
}

bool OrvelPdfDocument::isPdfFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    if (info.fileName().section(QLatin1Char('.'), -1).toUpper() != QLatin1String("PDF")
        || !info.fileName().contains(QLatin1Char('.')))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(10);
    return head.size() > 4 && head.startsWith("%PDF-");
}

bool OrvelPdfDocument::open(const QString &path)
{
    // Pages of the file open before must never be served for this one.
    clearCache();
    if (!isPdfFile(path))
        return false;
    // The engine (a plugin) is loaded with the first document opened, not with the view.
    if (!m_instance)
        m_instance = GetPdfInstance();
    if (!m_instance) {
        qWarning() << "pdf open failed: no PDF engine";
        return false;
    }
    m_opened = m_instance->OpenPdf(reinterpret_cast<const char16_t *>(path.utf16()), u"");
    if (m_opened)
        m_pageCount = m_instance->GetPageCount();
    else
        qWarning() << "pdf open failed";
    return m_opened;
}

void OrvelPdfDocument::close()
{
    if (m_opened)
        m_instance->ClosePdf();
    m_opened = false;
    clearCache();
}

QImage OrvelPdfDocument::renderPage(int page, int width, int height)
{
    if (!m_opened || m_pageCount == 0 || page < 0 || page >= m_pageCount || width <= 0 || height <= 0)
        return QImage();

    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->page == page && it->width == width && it->height == height) {
            m_cache.splice(m_cache.end(), m_cache, it); // now the most recently used
            return m_cache.back().image;
        }
    }

    float size[2] = {0, 0};
    if (!m_instance->GetPageSize(page, size) || !std::isfinite(size[0]) || !std::isfinite(size[1]))
        return QImage();
    const int pw = int(qBound(0.0f, size[0], 1.0e6f));
    const int ph = int(qBound(0.0f, size[1], 1.0e6f));
    if (pw < 1 || ph < 1)
        return QImage();
    double zoom = qMin(double(width) / pw, double(height) / ph) * 100.0 * displayScale;
    // Keep the picture within the pixel budget: very large zoom steps are rendered smaller and
    // scaled up by the view instead.
    // (The engine rounds each side up, hence the extra pixel.)
    const auto pixelsAt = [&](double z) { return (size[0] * z / 100.0 + 1) * (size[1] * z / 100.0 + 1); };
    if (pixelsAt(zoom) > double(kMaxPagePixels))
        zoom *= std::sqrt(double(kMaxPagePixels) / pixelsAt(zoom));
    while (zoom > 0 && pixelsAt(zoom) > double(kMaxPagePixels))
        zoom *= 0.99;

    PdfBitmap bitmap{0, 0, 0, nullptr};
    m_lastZoom = float(zoom);
    ++m_renders;
    if (!m_instance->RenderPage(page, &bitmap, float(zoom)) || !bitmap.data || bitmap.width <= 0
        || bitmap.height <= 0) {
        qWarning() << "pdf page render failed" << page;
        return QImage();
    }
    // Room for the new page first: a page let go that nobody else holds lends its memory to the copy,
    // so that turning through a document at one size keeps reusing the same few buffers.
    const qint64 bytes = footprint(qint64(bitmap.width) * 4 * bitmap.height);
    QImage spare;
    while (!m_cache.empty() && m_cacheBytes + bytes > m_cacheBudget) {
        m_cacheBytes -= footprint(m_cache.front().image.sizeInBytes());
        spare = std::move(m_cache.front().image);
        m_cache.pop_front();
    }
    // The pixels are the engine's until its next render: take a copy.
    const QImage image = copyPixels(bitmap.data, bitmap.width, bitmap.height, bitmap.stride, std::move(spare),
                                   bytes <= m_cacheBudget);
    if (image.isNull())
        return QImage();
    m_cache.push_back({page, image, width, height});
    m_cacheBytes += footprint(image.sizeInBytes());
    trimCache();
    return image;
}

void OrvelPdfDocument::setCacheBudget(qint64 bytes)
{
    m_cacheBudget = qMax<qint64>(0, bytes);
    trimCache();
}

void OrvelPdfDocument::clearCache()
{
    m_cache.clear();
    m_cacheBytes = 0;
}

void OrvelPdfDocument::trimCache()
{
    while (!m_cache.empty() && m_cacheBytes > m_cacheBudget) {
        m_cacheBytes -= footprint(m_cache.front().image.sizeInBytes());
        m_cache.pop_front();
    }
}
