#include "OvFaceSticker.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <mutex>

static void registerStickerResources()
{
    Q_INIT_RESOURCE(vostra_stickers);
}

static void initStickerResources()
{
    // The pictures live in this static library's own resources; workers may ask at the same time.
    static std::once_flag once;
    std::call_once(once, registerStickerResources);
}

const QVector<OvFaceSticker::Entry> &OvFaceSticker::table()
{
    // Boxes are fitted to where the face finder puts a face's rectangle: from the brows to the
    // chin, eyes at about 0.43 and the nose tip at about 0.66 of its height.
    static const QVector<Entry> entries = {
        {"bird", QRectF(0.25, -0.52, 0.50, 0.50)},
        {"cat", QRectF(-0.05, -0.22, 1.10, 1.25)},
        {"tiger", QRectF(-0.10, -0.45, 1.20, 0.60)},
        {"rhinoceros", QRectF(0.32, 0.22, 0.36, 0.45)},
        {"flamingo", QRectF(0.25, -0.85, 0.50, 0.80)},
        {"rabbit", QRectF(0.05, -0.95, 0.90, 0.95)},
        {"fire_engine", QRectF(-0.10, -0.55, 1.20, 0.70)},
        {"swim", QRectF(-0.05, 0.23, 1.10, 0.40)},
        {"cook", QRectF(0.00, -0.90, 1.00, 0.95)},
    };
    return entries;
}

bool OvFaceSticker::isKnown(const QString &id)
{
    for (const Entry &entry : table()) {
        if (id == QLatin1String(entry.id))
            return true;
    }
    return false;
}

QRect OvFaceSticker::boxFor(const QString &id, const QRect &face)
{
    if (face.isEmpty())
        return QRect();
    for (const Entry &entry : table()) {
        if (id != QLatin1String(entry.id))
            continue;
        const qreal side = face.width();
        return QRectF(face.x() + entry.box.x() * side, face.y() + entry.box.y() * side, entry.box.width() * side,
                      entry.box.height() * side)
            .toAlignedRect();
    }
    return QRect();
}

QImage OvFaceSticker::render(const QString &id, const QSize &size)
{
    if (!isKnown(id) || size.isEmpty())
        return QImage();
    initStickerResources();
    QSvgRenderer renderer(QStringLiteral(":/vostra/stickers/%1.svg").arg(id));
    if (!renderer.isValid())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return picture;
}

void OvFaceSticker::draw(QImage &frame, const QString &id, const QRect &face)
{
    const QRect box = boxFor(id, face);
    if (box.isEmpty() || frame.isNull())
        return;
    const QString key = QStringLiteral("%1@%2x%3").arg(id).arg(box.width()).arg(box.height());
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        // The face changes size slowly: keep a few sizes, not every one seen.
        if (m_cache.size() > 32)
            m_cache.clear();
        it = m_cache.insert(key, render(id, box.size()));
    }
    if (it->isNull())
        return;
    QPainter painter(&frame);
    painter.drawImage(box.topLeft(), *it);
}
