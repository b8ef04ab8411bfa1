/*
 * Runs a sound worker on a thread of its own and gives the owner's thread a front to it. Commands
 * are queued to the worker and return at once, and the worker's signals are passed on as this
 * object's own. Background duration, position and the tick count are read straight from the
 * worker's fields, without a trip through the queue.
 */
#include "OvSoundEngine.h"

#include "OvSoundFormat.h"
#include "OvSoundWorker.h"

// The worker is created without a parent because Qt refuses to move an object that has one to
// another thread. It is moved and connected before the thread starts.
OvSoundEngine::OvSoundEngine(QObject *parent)
    : QObject(parent)
    , m_worker(new OvSoundWorker)
{
    m_thread.setObjectName(QStringLiteral("vostra-sound"));
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &OvSoundWorker::packetReady, this, &OvSoundEngine::packetReady);
    connect(m_worker, &OvSoundWorker::levelChanged, this, &OvSoundEngine::levelChanged);
    connect(m_worker, &OvSoundWorker::backgroundFinished, this, &OvSoundEngine::backgroundFinished);
    connect(m_worker, &OvSoundWorker::deviceFailed, this, &OvSoundEngine::deviceFailed);
    m_thread.start(QThread::TimeCriticalPriority);
}

// Must not run on the sound thread: the blocking call would then wait for itself. It also needs
// the thread's event loop to be running.
OvSoundEngine::~OvSoundEngine()
{
    // The devices are closed on the thread that opened them. Closing a device runs events of the
    // sound thread, so this call may run inside another of the worker's calls (a stop just asked
    // for): the worker itself goes only once its thread has ended and no call of it is left.
    QMetaObject::invokeMethod(m_worker, [w = m_worker]() { w->shutdown(); }, Qt::BlockingQueuedConnection);
    // quit() only asks the event loop to end; wait() holds until the thread has really finished,
    // which the delete below depends on.
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

// The capture copies the arguments, since the call runs after the caller has returned. Queued
// calls from one thread run in the order they were made. The macro is variadic because the wrapped
// call may contain commas.
#define OV_ON_SOUND_THREAD(...) QMetaObject::invokeMethod(m_worker, [=, w = m_worker]() { __VA_ARGS__; }, Qt::QueuedConnection)

void OvSoundEngine::setDevices(const QString &micphone, const QString &speaker)
{
    OV_ON_SOUND_THREAD(w->setDevices(micphone, speaker));
}

void OvSoundEngine::start()
{
    // Set on the caller's side at once, while the worker starts only when it reaches the queued
    // call.
    m_running = true;
    OV_ON_SOUND_THREAD(w->start());
}

void OvSoundEngine::stop()
{
    m_running = false;
    OV_ON_SOUND_THREAD(w->stop());
}

void OvSoundEngine::setSending(bool on)
{
    OV_ON_SOUND_THREAD(w->setSending(on));
}

void OvSoundEngine::setPlaybackVolume(int percent)
{
    OV_ON_SOUND_THREAD(w->setPlaybackVolume(percent));
}

void OvSoundEngine::setRemoteMuted(const QString &uid, bool muted)
{
    OV_ON_SOUND_THREAD(w->setRemoteMuted(uid, muted));
}

void OvSoundEngine::receive(const QString &uid, const QByteArray &packet)
{
    OV_ON_SOUND_THREAD(w->receive(uid, packet));
}

void OvSoundEngine::removeMember(const QString &uid)
{
    OV_ON_SOUND_THREAD(w->removeMember(uid));
}

int OvSoundEngine::playBackground(const QVector<qint16> &pcm, bool loopback, bool replace, int cycles)
{
    // Each start takes a new number, given both to the worker and to the caller, so one playback
    // can be told from the next. The length below is samples times 1000 over the rate; the product
    // is 64-bit because an int would overflow above 2,147,483 samples.
    const int playback = ++m_playback;
    // Known at once, so a caller asking right after the start sees the length.
    m_worker->durationMs = int(qint64(pcm.size()) * 1000 / OvSoundFormat::kSampleRate);
    m_worker->positionMs = 0;
    OV_ON_SOUND_THREAD(w->playBackground(pcm, loopback, replace, cycles, playback));
    return playback;
}

void OvSoundEngine::pauseBackground(bool paused)
{
    OV_ON_SOUND_THREAD(w->pauseBackground(paused));
}

void OvSoundEngine::stopBackground()
{
    // Zeroed here so that the getters report no background right away, before the worker has
    // handled the stop.
    m_worker->durationMs = 0;
    m_worker->positionMs = 0;
    OV_ON_SOUND_THREAD(w->stopBackground());
}

void OvSoundEngine::setBackgroundVolume(int percent)
{
    OV_ON_SOUND_THREAD(w->setBackgroundVolume(percent));
}

void OvSoundEngine::setBackgroundPosition(int ms)
{
    // Unlike a start or stop, this doesn't touch positionMs itself, so backgroundPosition() may
    // still give the old value just afterwards.
    OV_ON_SOUND_THREAD(w->setBackgroundPosition(ms));
}

int OvSoundEngine::backgroundPosition() const
{
    return m_worker->positionMs;
}

int OvSoundEngine::backgroundDuration() const
{
    return m_worker->durationMs;
}

int OvSoundEngine::tickCount() const
{
    return m_worker->ticks;
}

void OvSoundEngine::setMicrophoneSamples(const QVector<qint16> &pcm)
{
    OV_ON_SOUND_THREAD(w->setMicrophoneSamples(pcm));
}

void OvSoundEngine::setSpeakerTap(SpeakerTap tap, bool instead)
{
    // The tap is copied into the queued call, so whatever it refers to must outlive this function.
    OV_ON_SOUND_THREAD(w->setSpeakerTap(tap, instead));
}

void OvSoundEngine::setReceiveFilter(ReceiveFilter filter)
{
    OV_ON_SOUND_THREAD(w->setReceiveFilter(filter));
}

void OvSoundEngine::setSendDelay(SendDelay delay)
{
    OV_ON_SOUND_THREAD(w->setSendDelay(delay));
}

void OvSoundEngine::setPlayedHook(PlayedHook hook)
{
    OV_ON_SOUND_THREAD(w->setPlayedHook(hook));
}
