#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

// The face stickers the engine can draw: each is a transparent picture placed in a box relative
// to the face rectangle (in face widths from the rectangle's top-left corner).
// Not thread-safe: one instance per worker; rendered pictures are kept per size.
class OvFaceSticker
{
public:
    struct Entry {
        const char *id;
        QRectF box;
    };
    // "none_filter" is no sticker and has no entry.
    static const QVector<Entry> &table();
    static bool isKnown(const QString &id);
    // The sticker's box in picture pixels for a face, or an empty rectangle for an unknown id.
    static QRect boxFor(const QString &id, const QRect &face);
    // The sticker's picture at a size (transparent around it), or a null image for an unknown id.
    static QImage render(const QString &id, const QSize &size);

    // Draws the sticker over the face into the picture (RGB32 or ARGB32); nothing for an unknown
    // id or an empty face.
    void draw(QImage &frame, const QString &id, const QRect &face);

private:
    QHash<QString, QImage> m_cache;
};
