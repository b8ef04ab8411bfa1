/*
 * Keeps one current engine and swaps it when another type is asked for. Both selecting calls end
 * in replaceEngine(), which retires the old engine instead of deleting it; switchLiveEngine()
 * additionally needs a type to be selected already. Retired engines go at the next replacement or
 * at the release.
 */
#include "OvLiveEngineManager.h"

#include "OvLiveObject.h"
#include "OvLocalLiveEngine.h"

OvLiveEngineManager &OvLiveEngineManager::instance()
{
    static OvLiveEngineManager manager;
    return manager;
}

OvLiveEngineManager::OvLiveEngineManager() = default;

OvLiveEngineManager::~OvLiveEngineManager()
{
    releaseLiveEngine();
}

bool OvLiveEngineManager::setLiveEngineType(int type)
{
    if (!ovIsLiveEngineType(type))
        return false;
    if (m_engine && m_type == type)
        return true;
    replaceEngine(static_cast<OvLiveEngineType>(type));
    return true;
}

bool OvLiveEngineManager::switchLiveEngine(int type)
{
    if (!ovIsLiveEngineType(type) || m_type == OV_LIVE_ENGINE_NONE)
        return false;
    if (m_engine && m_type == type)
        return true;
    replaceEngine(static_cast<OvLiveEngineType>(type));
    return true;
}

IOvLiveEngine *OvLiveEngineManager::getLiveEngine() const
{
    return m_engine.get();
}

OvLiveEngineType OvLiveEngineManager::getCurEngineType() const
{
    return m_type;
}

// Deletes the current engine at once instead of retiring it, so this must not run inside a slot of
// that engine's signal.
void OvLiveEngineManager::releaseLiveEngine()
{
    m_retired.clear();
    m_engine.reset();
    m_type = OV_LIVE_ENGINE_NONE;
}

void OvLiveEngineManager::setEngineFactoryForTesting(EngineFactory factory)
{
    m_factory = std::move(factory);
}

void OvLiveEngineManager::replaceEngine(OvLiveEngineType type)
{
    // Older retirees cannot be on the call stack any more; the engine being replaced might be.
    m_retired.clear();
    if (m_engine) {
        if (m_engine->isInChannel())
            m_engine->leaveChannel();
        // Also silences signals already queued by postSignal(), because they are emitted from this
        // object only when its event loop gets to them.
        if (OvLiveObject *object = m_engine->liveObject())
            object->blockSignals(true);
        m_retired.push_back(std::move(m_engine));
    }
    m_engine = m_factory ? m_factory(type) : std::make_unique<OvLocalLiveEngine>(type);
    // A factory may return null; the type then falls back to none, and switchLiveEngine() refuses
    // until setLiveEngineType() succeeds in making an engine.
    m_type = m_engine ? type : OV_LIVE_ENGINE_NONE;
}
