#include "view/class/normal/courseware/OrvelPdfDocument.h"

#include "app/OrvelScreenScale.h"

#include <pagora.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cmath>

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
    // The pixels are the engine's until its next render: take a copy.
    const QImage image = QImage(bitmap.data, bitmap.width, bitmap.height, bitmap.stride, QImage::Format_ARGB32).copy();
    if (image.isNull())
        return QImage();
    m_cache.push_back({page, image, width, height});
    m_cacheBytes += image.sizeInBytes();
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
        m_cacheBytes -= m_cache.front().image.sizeInBytes();
        m_cache.pop_front();
    }
}
