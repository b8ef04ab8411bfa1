/*
 * Lets other threads change the effect settings while one worker thread applies them to pictures.
 * The setters store pending values under m_mutex and raise m_version; apply() compares that with
 * the version it last handed over and passes the settings to its plugin worker only when they
 * differ. The setters and cascadeFile() put their questions to a short-lived probe worker, so they
 * do not touch the one apply() is using. The cascade path is shared by all instances and has a
 * mutex of its own.
 */
#include "OvFrameEffects.h"

#include "IOvFrameEffectsWorker.h"

#include "PluginLibrary.h"

#include <QDebug>
#include <QMutexLocker>

namespace {
QMutex &cascadeMutex()
{
    static QMutex mutex;
    return mutex;
}

// Use the reference only while holding cascadeMutex(); configuredCascade() returns a copy that
// stays valid after the lock is gone.
QString &cascadePath()
{
    static QString path;
    return path;
}

QString configuredCascade()
{
    QMutexLocker lock(&cascadeMutex());
    return cascadePath();
}

// The effects plugin, loaded once for the whole run and never unloaded.
PluginLibrary &plugin()
{
    static PluginLibrary library("vostra: effects (no beauty or stickers without it)",
                                 QStringLiteral("libtarvo_effects.so"), OV_EFFECTS_INTERFACE_VERSION_SYMBOL,
                                 OV_EFFECTS_PLUGIN_INTERFACE_VERSION);
    return library;
}

using WorkerPtr = std::unique_ptr<IOvFrameEffectsWorker, OvEffectsDestroyFn>;

// A new worker of the plugin, loading it first; null when the plugin cannot be used.
WorkerPtr makeWorker()
{
    OvEffectsCreateFn create = nullptr;
    OvEffectsDestroyFn destroy = nullptr;
    if (!plugin().load({pluginEntry(OV_EFFECTS_CREATE_SYMBOL, create), pluginEntry(OV_EFFECTS_DESTROY_SYMBOL, destroy)}))
        return WorkerPtr(nullptr, nullptr);
    // The plugin's destroy function becomes the deleter, so a worker is freed by the library that
    // made it.
    return WorkerPtr(create(), destroy);
}
} // namespace

struct OvFrameEffects::Worker {
    // Differs from the 0 that m_version starts at, so the first comparison in apply() hands the
    // settings over.
    quint64 appliedVersion = ~quint64(0);
    WorkerPtr effects{nullptr, nullptr};
    bool unavailable = false; // the plugin could not be loaded: pictures pass unchanged
};

OvFrameEffects::OvFrameEffects()
    : m_worker(std::make_unique<Worker>())
{
}

// Defaulted here because unique_ptr needs the complete Worker type to delete it, and the header
// only declares it.
OvFrameEffects::~OvFrameEffects() = default;

QRect OvFrameEffects::face() const
{
    return m_worker->effects ? m_worker->effects->face() : QRect();
}

quint64 OvFrameEffects::detections() const
{
    return m_worker->effects ? m_worker->effects->detections() : 0;
}

void OvFrameEffects::setCascadeFile(const QString &path)
{
    QMutexLocker lock(&cascadeMutex());
    cascadePath() = path;
}

QString OvFrameEffects::cascadeFile()
{
    const QString configured = configuredCascade();
    if (!configured.isEmpty())
        return configured;
    const WorkerPtr probe = makeWorker();
    return probe ? probe->defaultCascadeFile() : QString();
}

void OvFrameEffects::setPluginPath(const QString &path)
{
    plugin().setPath(path);
}

QString OvFrameEffects::pluginPath()
{
    return plugin().path();
}

bool OvFrameEffects::isPluginLoaded()
{
    return plugin().isLoaded();
}

void OvFrameEffects::setBeautyParams(const OvLiveBeautyParams &params)
{
    bool active = false;
    // Asked before m_mutex is taken, so apply() does not wait for the plugin to load. Without a
    // plugin the parameters are still stored, but beauty counts as inactive.
    if (const WorkerPtr probe = makeWorker()) {
        probe->setBeautyParams(params);
        active = probe->beautyActive();
    }
    QMutexLocker lock(&m_mutex);
    m_pendingBeauty = params;
    m_beautyActive = active;
    ++m_version;
}

void OvFrameEffects::setSticker(int bundleType, const QString &bundleItem)
{
    QString id;
    if (bundleItem != QLatin1String("none_filter") && !bundleItem.isEmpty()) {
        const WorkerPtr probe = makeWorker();
        // Without a plugin the id stays empty too, so sticker() returns an empty string and the
        // request does not make isActive() true.
        if (probe && probe->knowsSticker(bundleItem))
            id = bundleItem;
        else if (probe)
            qInfo().noquote() << "vostra: no sticker of the id" << bundleItem.left(40) << "type" << bundleType;
    }
    QMutexLocker lock(&m_mutex);
    m_pendingSticker = id;
    ++m_version;
}

QString OvFrameEffects::sticker() const
{
    QMutexLocker lock(&m_mutex);
    return m_pendingSticker;
}

bool OvFrameEffects::isActive() const
{
    QMutexLocker lock(&m_mutex);
    return m_beautyActive || !m_pendingSticker.isEmpty();
}

void OvFrameEffects::apply(QImage &frame, qint64 timeMs)
{
    Worker &w = *m_worker;
    // The plugin's worker is made with the first effect asked for.
    if (!w.effects && !w.unavailable && isActive()) {
        w.effects = makeWorker();
        // Remembered for the life of this object, so a failed load is not repeated for each
        // picture.
        w.unavailable = !w.effects;
    }
    if (!w.effects)
        return;
    {
        QMutexLocker lock(&m_mutex);
        // Both settings are handed over under one lock, so they belong to the same version. The
        // image work below runs after the lock is released, so setters do not wait for it.
        if (m_version != w.appliedVersion) {
            w.appliedVersion = m_version;
            w.effects->setBeautyParams(m_pendingBeauty);
            w.effects->setSticker(m_pendingSticker);
        }
    }
    w.effects->apply(frame, timeMs, configuredCascade());
}
