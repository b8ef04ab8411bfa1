#pragma once

#include "NxAny.h"

#include <QString>
#include <functional>

using NxEventFunction = std::function<void(const QString &event, const NxAny &data)>;

// One registered handler: an id text and the function to call.
struct NxEventHandle
{
    QString id;
    NxEventFunction function;
};
