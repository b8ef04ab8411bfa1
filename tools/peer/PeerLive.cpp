/*
 * Drives one member's live session and reports it as JSON lines. join() attaches to the manager's
 * current engine, starts it if needed and enters the channel; from then on engine signals create
 * and delete the remote views, count drawn frames and print events. A one-second timer turns the
 * frame counts into lines. The views, the counts and the signal connections belong to the attached
 * engine, so detach() drops them together before another engine is used.
 */
#include "PeerLive.h"

#include "PeerMember.h"
#include "PeerSound.h"

#include "utils/OrvelDeployConfig.h"

#include "IOvLiveEngine.h"
#include "OvCpuVideoRender.h"

#include <QSaveFile>
#include "OvLiveEngineManager.h"
#include "OvLocalLiveEngine.h"
#include "OvVideoReceiver.h"

#include <QDateTime>

namespace {
QJsonObject eventOf(const char *name, const QString &uid)
{
    return QJsonObject{{QStringLiteral("event"), QString::fromLatin1(name)}, {QStringLiteral("uid"), uid}};
}

void printError(const QString &text)
{
    PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("error")},
                                  {QStringLiteral("step"), QStringLiteral("live")},
                                  {QStringLiteral("text"), text}});
}
} // namespace

PeerLive::PeerLive(QString userId, QString channelId, QObject *parent)
    : QObject(parent)
    , m_userId(std::move(userId))
    , m_channelId(std::move(channelId))
    , m_sound(new PeerSound(this))
{
    m_second.setInterval(1000);
    connect(&m_second, &QTimer::timeout, this, &PeerLive::flushCounts);
}

// The sound helper is a child object and is deleted only after this body by the QObject
// destructor, so detach() can still call it.
PeerLive::~PeerLive()
{
    detach();
}

// Binds this object to the manager's current engine. Calling it again with the same engine changes
// nothing, so a second join() neither doubles the connections nor loses the views; a different
// engine makes it release the old one first.
void PeerLive::attach()
{
    IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine();
    if (engine == m_engine)
        return;
    detach();
    m_engine = engine;
    if (!m_engine)
        return;
    OvLiveObject *live = m_engine->liveObject();
    connect(live, &OvLiveObject::onLiveJoinSuccess, this, [this](const QString &uid) {
        PeerMember::print(eventOf("live-join", uid));
        // An empty uid is the own join, which is printed but gets no remote view.
        if (!uid.isEmpty())
            onMemberJoined(uid);
    });
    connect(live, &OvLiveObject::onLiveUserLeave, this, [this](const QString &uid) {
        PeerMember::print(eventOf("live-leave", uid));
        // take() removes the view from the map before it is deleted, so a later detach() cannot
        // delete it a second time.
        if (OvCpuVideoRender *view = m_views.take(uid)) {
            bool numeric = false;
            const quint64 id = uid.toULongLong(&numeric);
            // The engine has to let go of the view before it is deleted, or it would keep a
            // pointer to freed memory.
            if (numeric && m_engine)
                m_engine->setupRemoteVideo(nullptr, id);
            delete view;
        }
        // Forgetting the count makes a member who comes back report a first frame again.
        m_counts.remove(uid);
    });
    connect(live, &OvLiveObject::onLiveDeviceMute, this, [](const QString &uid, int kind, bool muted) {
        QJsonObject line = eventOf("live-mute", uid);
        line.insert(QStringLiteral("kind"), kind == 3 ? QStringLiteral("camera") : QStringLiteral("mic"));
        line.insert(QStringLiteral("muted"), muted);
        PeerMember::print(line);
    });
    connect(live, &OvLiveObject::onLiveVolumeChange, this, [this](const QString &uid, int level) {
        if (throttled(m_lastLevel, uid))
            return;
        QJsonObject line = eventOf("live-level", uid);
        line.insert(QStringLiteral("level"), level);
        PeerMember::print(line);
    });
    connect(live, &OvLiveObject::onLiveNetworkQuality, this, [this](const QString &uid, int tx, int rx) {
        if (throttled(m_lastQuality, uid))
            return;
        QJsonObject line = eventOf("live-quality", uid);
        line.insert(QStringLiteral("tx"), tx);
        line.insert(QStringLiteral("rx"), rx);
        PeerMember::print(line);
    });
    connect(live, &OvLiveObject::onLiveNetworkDisconnected, this,
            [] { PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("live-disconnected")}}); });
    connect(live, &OvLiveObject::onLiveNetworkResume, this,
            [] { PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("live-resumed")}}); });
    // Sound and drawn-frame signals are taken from the local engine only. With another engine type
    // the cast gives null, and no first-frame or frame-count lines are printed.
    if (auto *local = dynamic_cast<OvLocalLiveEngine *>(m_engine)) {
        m_sound->attach(local->sound());
        connect(local->videoReceiver(), &OvVideoReceiver::frameDrawn, this,
                [this](const QString &uid) { onFrame(uid); });
    }
}

// Releases everything tied to the current engine, and does no harm when there is none. The order
// matters: signals are cut first, so no handler runs on half-cleared maps, then the engine gives
// up each view, and only then are the views deleted.
void PeerLive::detach()
{
    m_sound->attach(nullptr);
    if (m_engine) {
        m_engine->liveObject()->disconnect(this);
        if (auto *local = dynamic_cast<OvLocalLiveEngine *>(m_engine))
            local->videoReceiver()->disconnect(this);
        for (auto it = m_views.begin(); it != m_views.end(); ++it) {
            bool numeric = false;
            const quint64 id = it.key().toULongLong(&numeric);
            if (numeric)
                m_engine->setupRemoteVideo(nullptr, id);
        }
    }
    qDeleteAll(m_views);
    m_views.clear();
    m_counts.clear();
    m_engine = nullptr;
}

// Also serves as the second half of a switch. Init and start run once per engine, so joining again
// after a leave goes straight to the channel. A refused step prints an error and returns before
// the counting timer starts.
bool PeerLive::join()
{
    attach();
    if (!m_engine) {
        printError(QStringLiteral("no live engine"));
        return false;
    }
    const OrvelDeployConfig &deploy = OrvelDeployConfig::instance();
    if (!m_engine->isInited()) {
        OvLiveInitParams params;
        // The App ID depends on the engine type, while both types get the same broker address.
        params.appId = m_engine->engineType() == OV_LIVE_ENGINE_TYPE_1 ? deploy.engine1AppId() : deploy.engine2AppId();
        params.brokerHost = deploy.mqttHost();
        params.brokerPort = deploy.mqttPort();
        if (!m_engine->init(params)) {
            printError(QStringLiteral("the live engine refused its App ID"));
            return false;
        }
        m_engine->start();
    }
    if (!m_engine->joinChannel({m_userId, m_channelId, QString(), QString(), 0})) {
        printError(QStringLiteral("the live engine refused the join"));
        return false;
    }
    m_engine->startLocalStream();
    m_second.start();
    return true;
}

// Leaves the channel but stays attached, so a later join() on the same engine finds its
// connections still in place.
void PeerLive::leave()
{
    if (m_engine)
        m_engine->leaveChannel();
    m_second.stop();
}

bool PeerLive::command(const QJsonObject &line)
{
    const QString what = line.value(QStringLiteral("engine")).toString();
    if (what == QLatin1String("join"))
        return join();
    // Kept for the engine to come when there is none yet.
    if (PeerSound::isCommand(what))
        return m_sound->command(line);
    if (!m_engine) {
        printError(QStringLiteral("no live engine"));
        return false;
    }
    if (what == QLatin1String("mute-camera") || what == QLatin1String("unmute-camera")) {
        // The prefix alone decides the state: "mute-camera" starts with "mute" and gives true,
        // "unmute-camera" does not and gives false.
        m_engine->muteLocalVideo(what.startsWith(QLatin1String("mute")));
    } else if (what == QLatin1String("mute-mic") || what == QLatin1String("unmute-mic")) {
        m_engine->muteLocalAudio(what.startsWith(QLatin1String("mute")));
    } else if (what == QLatin1String("leave")) {
        leave();
    } else if (what == QLatin1String("snapshot")) {
        return snapshot(line.value(QStringLiteral("uid")).toString(), line.value(QStringLiteral("path")).toString());
    } else if (what == QLatin1String("switch")) {
        // A missing or non-numeric type reads as 0 and is refused below, before the running engine
        // is touched.
        const int type = line.value(QStringLiteral("engineType")).toInt();
        if (!ovIsLiveEngineType(type)) {
            printError(QStringLiteral("engine type must be 1 or 2"));
            return false;
        }
        // The old engine must lose its views and connections while it is still the current one;
        // join() below then attaches to whatever the manager returns.
        detach();
        OvLiveEngineManager::instance().switchLiveEngine(type);
        PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("live-switched")},
                                      {QStringLiteral("engineType"), type}});
        return join();
    } else {
        printError(QStringLiteral("unknown engine command"));
        return false;
    }
    return true;
}

bool PeerLive::snapshot(const QString &uid, const QString &path)
{
    // The member's newest picture as it was drawn here, written whole or not at all.
    const OvCpuVideoRender *view = m_views.value(uid);
    // An unknown member and a view that has drawn nothing both end in a null image, so one check
    // covers the two cases.
    const QImage frame = view ? view->currentFrame() : QImage();
    if (frame.isNull()) {
        printError(QStringLiteral("no picture of that member"));
        return false;
    }
    if (path.isEmpty() || !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        printError(QStringLiteral("snapshot needs a path ending in .png"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !frame.save(&file, "PNG") || !file.commit()) {
        printError(QStringLiteral("cannot write the snapshot"));
        return false;
    }
    QJsonObject line = eventOf("live-snapshot", uid);
    line.insert(QStringLiteral("path"), path);
    line.insert(QStringLiteral("width"), frame.width());
    line.insert(QStringLiteral("height"), frame.height());
    PeerMember::print(line);
    return true;
}

// Gives a member a view once. A repeated join signal keeps the existing view, and a uid that is
// not a number gets none, since the engine addresses remote video by number.
void PeerLive::onMemberJoined(const QString &uid)
{
    bool numeric = false;
    const quint64 id = uid.toULongLong(&numeric);
    if (!numeric || m_views.contains(uid) || !m_engine)
        return;
    // The view has no parent; the map owns it until the leave handler or detach() deletes it.
    auto *view = new OvCpuVideoRender;
    view->resize(320, 240);
    m_views.insert(uid, view);
    m_engine->setupRemoteVideo(view, id);
}

// The first frame is counted as well as announced. If 15 frames arrive before the timer fires, the
// first inserts 1, the other 14 raise it to 15, and flushCounts() prints 15.
void PeerLive::onFrame(const QString &uid)
{
    auto it = m_counts.find(uid);
    if (it == m_counts.end()) {
        m_counts.insert(uid, 1);
        OvCpuVideoRender *view = m_views.value(uid);
        const QImage frame = view ? view->currentFrame() : QImage();
        QJsonObject line = eventOf("live-first-frame", uid);
        line.insert(QStringLiteral("width"), frame.width());
        // Sampled 3 pixels in from the left and 3 up from the bottom edge: in a picture 240 high
        // that is row 237.
        line.insert(QStringLiteral("height"), frame.height());
        // The generated camera's label band: its colour tells the sender.
        line.insert(QStringLiteral("colour"),
                    frame.isNull() ? QString() : frame.pixelColor(3, frame.height() - 3).name());
        PeerMember::print(line);
        return;
    }
    ++it.value();
}

void PeerLive::flushCounts()
{
    for (auto it = m_counts.begin(); it != m_counts.end(); ++it) {
        QJsonObject line = eventOf("live-frames", it.key());
        line.insert(QStringLiteral("count"), it.value());
        PeerMember::print(line);
        // The entry stays at 0 instead of being removed, so a stalled member shows up as count 0
        // and the next frame is not taken for a first one.
        it.value() = 0;
    }
}

// Keeps one time stamp per member in the map it is given, so levels and qualities are limited
// separately. Refused calls leave the stamp alone: after a line at 0 ms, one at 999 ms is dropped
// and one at 1000 ms passes, even when signals arrive without a pause.
bool PeerLive::throttled(QHash<QString, qint64> &last, const QString &uid)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto it = last.find(uid);
    if (it != last.end() && now - it.value() < 1000)
        return true;
    last.insert(uid, now);
    return false;
}
