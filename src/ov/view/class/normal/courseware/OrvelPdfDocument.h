#pragma once

#include <QImage>
#include <QString>

#include <list>

class IPdfInstance;

// One PDF file of the courseware: its page count and its pages rendered to fit a requested size.
// Rendered pages are kept in a cache bounded by bytes, least recently used first out; the cache
// belongs to the open file and is emptied when a file is opened or closed.
class OrvelPdfDocument
{
public:
    // Bytes of rendered pages kept at most: four A4 pages at zoom 200 (8 MiB each), sixteen at
    // zoom 100, enough to turn back and forth around the page shown. Each byte of it is memory the
    // process takes fresh from the system once, at a cost on first touch.
    static constexpr qint64 kDefaultCacheBytes = 32ll * 1024 * 1024;
    // Pixels of one rendered page at most; a larger request is rendered smaller to fit.
    static constexpr qint64 kMaxPagePixels = 24ll * 1000 * 1000;

    OrvelPdfDocument();
    ~OrvelPdfDocument();
    OrvelPdfDocument(const OrvelPdfDocument &) = delete;
    OrvelPdfDocument &operator=(const OrvelPdfDocument &) = delete;

    // A readable file named *.pdf (any case) that begins with "%PDF-".
    static bool isPdfFile(const QString &path);

    // The caller closes the document it opened before. False also when the PDF engine cannot be
    // loaded (logged with the reason).
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_opened; }
    int pageCount() const { return m_pageCount; }

    // The page rendered to fit width × height with its own aspect ratio, at displayScale times that
    // many device pixels; null when there is no such page or it cannot be rendered.
    QImage renderPage(int page, int width, int height);

    void setCacheBudget(qint64 bytes);
    qint64 cacheBytes() const { return m_cacheBytes; }
    int cacheEntries() const { return int(m_cache.size()); }
    // Renders done by the engine (cache hits not counted).
    int renderCount() const { return m_renders; }
    // The zoom % of the last render handed to the engine.
    float lastZoom() const { return m_lastZoom; }

private:
    struct CacheEntry
    {
        int page = 0;
        QImage image;
        int width = 0;
        int height = 0;
    };

    void clearCache();
    void trimCache();

    IPdfInstance *m_instance = nullptr;
    bool m_opened = false;
    int m_pageCount = 0;
    std::list<CacheEntry> m_cache; // least recently used first
    qint64 m_cacheBytes = 0;
    qint64 m_cacheBudget = kDefaultCacheBytes;
    int m_renders = 0;
    float m_lastZoom = 0;
};
