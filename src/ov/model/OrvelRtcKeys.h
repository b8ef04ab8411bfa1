#pragma once

#include <QString>

// The keys of one live engine type for the current class.
struct OrvelRtcKeys
{
    QString token;    // IM sign-in token (engine type 1) or user signature (engine type 2)
    QString mediaKey; // channel key passed when joining the engine's channel
};
