#pragma once

// The two live engines the service can ask for. 0 means that no engine is selected.
enum OvLiveEngineType {
    OV_LIVE_ENGINE_NONE = 0,
    OV_LIVE_ENGINE_TYPE_1 = 1,
    OV_LIVE_ENGINE_TYPE_2 = 2,
};

inline bool ovIsLiveEngineType(int type)
{
    return type == OV_LIVE_ENGINE_TYPE_1 || type == OV_LIVE_ENGINE_TYPE_2;
}
