#pragma once

#include "IOvLiveEngine.h"
#include "OvLiveEngineType.h"

#include <functional>
#include <memory>
#include <vector>

// Owns the one current live engine. GUI thread only.
class OvLiveEngineManager
{
public:
    using EngineFactory = std::function<std::unique_ptr<IOvLiveEngine>(OvLiveEngineType)>;

    static OvLiveEngineManager &instance();

    // Selects the engine type and makes its engine current (replacing one of another type).
    // False, with nothing changed, for a type other than 1 and 2.
    bool setLiveEngineType(int type);
    // Replaces the current engine by a new one of the type. True when the type is in use afterwards
    // (already current: the engine is kept); false, with nothing changed, for an unknown type or
    // when no engine type has been selected yet.
    bool switchLiveEngine(int type);
    // The current engine, or null before a type is selected and after releaseLiveEngine.
    IOvLiveEngine *getLiveEngine() const;
    OvLiveEngineType getCurEngineType() const;
    // Deletes every engine; getLiveEngine is null until the next setLiveEngineType.
    void releaseLiveEngine();

    // Engines are made by this factory from now on; an empty factory restores the real engines.
    void setEngineFactoryForTesting(EngineFactory factory);

    OvLiveEngineManager(const OvLiveEngineManager &) = delete;
    OvLiveEngineManager &operator=(const OvLiveEngineManager &) = delete;

private:
    OvLiveEngineManager();
    ~OvLiveEngineManager();

    void replaceEngine(OvLiveEngineType type);

    EngineFactory m_factory;
    std::unique_ptr<IOvLiveEngine> m_engine;
    OvLiveEngineType m_type = OV_LIVE_ENGINE_NONE;
    // Engines replaced by a switch. A switch usually runs inside a slot of the old engine's
    // signal, so the old engine lives on (silenced) until the next switch or the release.
    std::vector<std::unique_ptr<IOvLiveEngine>> m_retired;
};
