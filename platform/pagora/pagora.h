#pragma once

#include <cstdint>

// The page picture RenderPage fills. The caller zeroes it before the call; the pixels (rows of
// width × 4 bytes, Qt's 32-bit ARGB layout) belong to the instance and stay valid until its next
// RenderPage or ClosePdf.
struct PdfBitmap
{
    int32_t width;
    int32_t height;
    int32_t stride; // bytes per row, as the instance filled them
    unsigned char *data;
};

// One PDF engine: at most one open document at a time.
class IPdfInstance
{
public:
    virtual ~IPdfInstance() = default;
    // path and password are zero-terminated UTF-16 texts. Documents that need a password to open
    // are refused.
    virtual bool OpenPdf(const char16_t *path, const char16_t *password) = 0;
    virtual void ClosePdf() = 0;
    // Writes the page's width and height in points (its size at zoom 100) into size[0], size[1].
    virtual bool GetPageSize(int page, float *size) = 0;
    // Renders the page at zoom % (72 × zoom / 100 dpi), antialiased as pdftoppm does by default.
    virtual bool RenderPage(int page, PdfBitmap *bitmap, float zoom) = 0;
    virtual int GetPageCount() = 0;
};

IPdfInstance *GetPdfInstance();
void DestoryPdfInstance(IPdfInstance *instance);
