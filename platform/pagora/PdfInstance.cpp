#include "PdfInstance.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <poppler-qt5.h>

#include <cmath>
#include <memory>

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
