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
    // Pixels per side as the renderer computes them; refuse what no image could hold.
    const double w = std::ceil(points.width() * dpi / 72.0);
    const double h = std::ceil(points.height() * dpi / 72.0);
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide))
        return false;
    QImage image = p->renderToImage(dpi, dpi);
    if (image.isNull())
        return false;
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    m_pixels = image;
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
