#pragma once

#include "pagora.h"

#include <QImage>

#include <memory>

namespace Poppler {
class Document;
}

class PdfInstance : public IPdfInstance
{
public:
    PdfInstance();
    ~PdfInstance() override;

    bool OpenPdf(const char16_t *path, const char16_t *password) override;
    void ClosePdf() override;
    bool GetPageSize(int page, float *size) override;
    bool RenderPage(int page, PdfBitmap *bitmap, float zoom) override;
    int GetPageCount() override;

    // The largest page picture rendered, in pixels per side; larger requests fail.
    static constexpr int kMaxSide = 32767;

private:
    std::unique_ptr<Poppler::Document> m_document;
    QImage m_pixels; // the last rendered page, kept until the next render or close
};
