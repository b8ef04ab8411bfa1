#pragma once

// The program's version, as the build names it ("2.0.4.0").
inline const char *orvelVersion()
{
    return TARVO_VERSION;
}
