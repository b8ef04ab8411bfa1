/*
 * Sets the pure virtual contract for models; the virtual destructor allows deletion through it.
 */
#pragma once

#include <QString>

// The model interface.
class IOrvelModel
{
public:
    virtual ~IOrvelModel() = default;
    virtual const QString &getName() const = 0;
    virtual void disponse() = 0;
    virtual void destroy() = 0;
};
