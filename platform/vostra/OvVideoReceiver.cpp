#include "OvVideoReceiver.h"

#include "IOvLiveVideoView.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QMutexLocker>
#include <QtDebug>

namespace {
// A sender that restarts counts from 0 again; a jump back by more than this is a restart.
constexpr quint32 kRestartGap = 1000;
constexpr int kMaxMembers = 256;
// One picture pending, one shown, one being decoded, and one a view may still let go of late.
constexpr int kBuffersPerMember = 4;
} // namespace

OvVideoReceiver::OvVideoReceiver(ViewLookup lookup, QObject *parent)
    : QObject(parent)
    , m_lookup(std::move(lookup))
{
    m_pool.setMaxThreadCount(2);
}

OvVideoReceiver::~OvVideoReceiver()
{
    {
        QMutexLocker lock(&m_mutex);
        ++m_epoch;
        m_members.clear();
    }
    m_pool.waitForDone();
}

void OvVideoReceiver::setOtherKindSink(OtherKindSink sink)
{
    m_otherKinds = std::move(sink);
}

void OvVideoReceiver::takePacket(const QString &uid, const QByteArray &bytes)
{
    // Only the header is read here; the picture is checked and decoded on a worker.
    OvMediaPacket packet;
    if (!OvMediaPacket::decode(bytes.left(OvMediaPacket::kHeaderBytes + 1), &packet) || bytes.size() > OvMediaPacket::kMaxPacketBytes) {
        QMutexLocker lock(&m_mutex);
        auto it = m_members.find(uid);
        if (it != m_members.end())
            ++it->stats.dropped;
        qWarning("vostra: dropped a malformed media packet (%d bytes) from %s", int(bytes.size()), qPrintable(uid));
        return;
    }
    if (packet.kind != OvMediaPacket::Video) {
        if (m_otherKinds && OvMediaPacket::decode(bytes, &packet))
            m_otherKinds(uid, packet);
        return;
    }
    quint64 epoch = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (!enqueue(uid, packet.sequence, bytes))
            return;
        epoch = m_epoch;
    }
    // Started with the lock let go, so the woken decoder does not at once wait for it.
    m_pool.start([this, uid, epoch]() { decodeLoop(uid, epoch); });
}

bool OvVideoReceiver::enqueue(const QString &uid, quint32 sequence, const QByteArray &bytes)
{
    if (!m_members.contains(uid) && m_members.size() >= kMaxMembers) {
        qWarning("vostra: dropped video of a member beyond %d", kMaxMembers);
        return false;
    }
    Member &member = m_members[uid];
    ++member.stats.received;
    ++m_arrived;
    if (!member.haveSequence || sequence + kRestartGap < member.lastSequence) {
        ++m_expected;
        member.haveSequence = true;
        member.lastSequence = sequence;
    } else if (sequence > member.lastSequence) {
        m_expected += sequence - member.lastSequence;
        member.lastSequence = sequence;
    } else {
        --m_arrived; // late or repeated: neither counts
    }
    member.stats.lastReceivedSequence = member.lastSequence;
    member.pending = bytes;
    // A decoder at work takes the newest packet when it is done.
    if (member.decoding)
        return false;
    member.decoding = true;
    return true;
}

void OvVideoReceiver::decodeLoop(const QString &uid, quint64 epoch)
{
    for (;;) {
        QByteArray bytes;
        QImage target;
        {
            QMutexLocker lock(&m_mutex);
            auto it = m_members.find(uid);
            if (epoch != m_epoch || it == m_members.end())
                return;
            if (it->pending.isEmpty()) {
                it->decoding = false;
                return;
            }
            bytes = std::exchange(it->pending, QByteArray());
            target = takeFreeBuffer(*it);
        }
        OvMediaPacket packet;
        QImage picture;
        if (OvMediaPacket::decode(bytes, &packet))
            picture = decodePicture(packet, std::move(target));
        QMutexLocker lock(&m_mutex);
        auto it = m_members.find(uid);
        if (epoch != m_epoch || it == m_members.end())
            return;
        if (picture.isNull()) {
            ++it->stats.dropped;
            qWarning("vostra: dropped a video frame that is not a picture of its declared size from %s", qPrintable(uid));
            continue;
        }
        keepBuffer(*it, picture);
        it->picture = picture;
        it->pictureSequence = packet.sequence;
        it->pictureCaptureMs = packet.captureMs;
        it->hasPicture = true;
        if (!m_drawPosted) {
            m_drawPosted = true;
            QMetaObject::invokeMethod(this, &OvVideoReceiver::drawPending, Qt::QueuedConnection);
        }
    }
}

void OvVideoReceiver::drawPending()
{
    struct Ready {
        QString uid;
        QImage picture;
        quint32 sequence;
        qint64 captureMs;
    };
    QList<Ready> ready;
    {
        QMutexLocker lock(&m_mutex);
        m_drawPosted = false;
        for (auto it = m_members.begin(); it != m_members.end(); ++it) {
            if (!it->hasPicture)
                continue;
            it->hasPicture = false;
            ready.append({it.key(), std::exchange(it->picture, QImage()), it->pictureSequence, it->pictureCaptureMs});
        }
    }
    for (const Ready &r : qAsConst(ready)) {
        IOvLiveVideoView *view = m_lookup ? m_lookup(r.uid) : nullptr;
        if (!view)
            continue;
        view->renderFrame(r.picture);
        const qint64 latency = QDateTime::currentMSecsSinceEpoch() - r.captureMs;
        {
            QMutexLocker lock(&m_mutex);
            auto it = m_members.find(r.uid);
            if (it == m_members.end())
                continue;
            ++it->stats.drawn;
            it->stats.lastDrawnSequence = r.sequence;
            it->stats.lastLatencyMs = latency;
        }
        emit frameDrawn(r.uid, r.sequence, r.captureMs);
    }
}

void OvVideoReceiver::forget(const QString &uid)
{
    QMutexLocker lock(&m_mutex);
    m_members.remove(uid);
}

void OvVideoReceiver::reset()
{
    QMutexLocker lock(&m_mutex);
    ++m_epoch;
    m_members.clear();
    m_expected = 0;
    m_arrived = 0;
}

OvVideoReceiver::Stats OvVideoReceiver::stats(const QString &uid) const
{
    QMutexLocker lock(&m_mutex);
    return m_members.value(uid).stats;
}

double OvVideoReceiver::takeLossFraction()
{
    QMutexLocker lock(&m_mutex);
    const quint64 expected = std::exchange(m_expected, 0);
    const quint64 arrived = std::exchange(m_arrived, 0);
    if (expected == 0)
        return -1;
    return arrived >= expected ? 0.0 : double(expected - arrived) / double(expected);
}

QImage OvVideoReceiver::takeFreeBuffer(Member &member)
{
    for (QImage &buffer : member.buffers) {
        // Held by the list alone: no view, no pending draw and no decoder has it.
        if (buffer.isDetached())
            return std::exchange(buffer, QImage());
    }
    return QImage();
}

void OvVideoReceiver::keepBuffer(Member &member, const QImage &picture)
{
    // The decoded picture returns to the slot its buffer came from (the one left null), else takes a
    // free slot; with every slot busy it is not kept.
    for (QImage &buffer : member.buffers) {
        if (buffer.isNull()) {
            buffer = picture;
            return;
        }
    }
    if (member.buffers.size() < kBuffersPerMember)
        member.buffers.append(picture);
}

QImage OvVideoReceiver::decodePicture(const OvMediaPacket &packet, QImage target)
{
    // A cut-off picture would decode into grey half; a whole one ends with its end marker.
    if (packet.kind != OvMediaPacket::Video || !packet.data.startsWith("\xFF\xD8") || !packet.data.endsWith("\xFF\xD9"))
        return QImage();
    QBuffer buffer;
    buffer.setData(packet.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    // The size from the picture's own header, read before any pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size != QSize(packet.width, packet.height))
        return QImage();
    // The reader decodes into the target when it has the right size and format and is not shared.
    QImage picture = std::move(target);
    if (!reader.read(&picture) || picture.size() != size)
        return QImage();
    return picture;
}
