#pragma once

#include "OvMediaPacket.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVector>

#include <functional>

class IOvLiveVideoView;

// Remote members' video: packets come in on the network thread, are decoded on a worker thread
// and drawn on the GUI thread. Each member keeps only its newest packet and its newest picture,
// so a busy decoder or a blocked GUI thread skips frames instead of queueing them: once the GUI
// thread runs again it draws each member's newest picture once.
class OvVideoReceiver : public QObject
{
    Q_OBJECT

public:
    // The view a member's picture goes to now, or null (no view bound, or its video is muted). GUI thread.
    using ViewLookup = std::function<IOvLiveVideoView *(const QString &uid)>;
    // Where packets of other kinds go (network thread).
    using OtherKindSink = std::function<void(const QString &uid, const OvMediaPacket &packet)>;

    struct Stats {
        quint64 received = 0; // packets taken
        quint64 dropped = 0;  // malformed, oversized or undecodable
        quint64 drawn = 0;    // pictures handed to a view
        quint32 lastReceivedSequence = 0;
        quint32 lastDrawnSequence = 0;
        qint64 lastLatencyMs = -1; // capture to draw of the last drawn picture
    };

    explicit OvVideoReceiver(ViewLookup lookup, QObject *parent = nullptr);
    ~OvVideoReceiver() override;

    void setOtherKindSink(OtherKindSink sink);

    // Network thread (or any): one packet as it came from the member.
    void takePacket(const QString &uid, const QByteArray &bytes);
    // GUI thread: forget a member that left, or everybody.
    void forget(const QString &uid);
    void reset();

    Stats stats(const QString &uid) const;
    // Share of the members' video packets missing (by sequence) since the last call, 0..1; -1 when none was expected.
    double takeLossFraction();

    // The picture of a video packet, or a null image when it is not a picture of the declared size.
    // A target that nobody else holds and that has the picture's size is decoded into in place.
    static QImage decodePicture(const OvMediaPacket &packet, QImage target = QImage());

signals:
    // GUI thread, after the picture went to the member's view.
    void frameDrawn(const QString &uid, quint32 sequence, qint64 captureMs);

private:
    struct Member {
        QByteArray pending;  // newest packet not yet decoded
        bool decoding = false;
        QImage picture;      // newest decoded picture not yet drawn
        quint32 pictureSequence = 0;
        qint64 pictureCaptureMs = 0;
        bool hasPicture = false;
        bool haveSequence = false;
        quint32 lastSequence = 0;
        Stats stats;
        // Pictures handed out before, decoded into again once their views let go of them: a new
        // picture each frame would be fresh memory, faulted in page by page.
        QVector<QImage> buffers;
    };

    // A picture buffer of the member that no view holds any more, or a null image.
    static QImage takeFreeBuffer(Member &member);
    static void keepBuffer(Member &member, const QImage &picture);

    // Under the lock: keeps the packet as the member's newest; true when a decoder must be started.
    bool enqueue(const QString &uid, quint32 sequence, const QByteArray &bytes);
    void decodeLoop(const QString &uid, quint64 epoch);
    void drawPending();

    ViewLookup m_lookup;
    OtherKindSink m_otherKinds;
    mutable QMutex m_mutex;
    QHash<QString, Member> m_members;
    bool m_drawPosted = false;
    quint64 m_epoch = 0; // bumped by reset, so decoders of an old channel drop their work
    quint64 m_expected = 0;
    quint64 m_arrived = 0;
    QThreadPool m_pool;
};
