#pragma once

#include <QString>

class IOrvelCtroller;

// The view interface.
class IOrvelView
{
public:
    virtual const QString &getName() const = 0;
    virtual IOrvelCtroller *getController() const = 0;
    // Lets a view drop what it shows of the last class; most views have nothing to reset.
    virtual void resetView() {}
    virtual ~IOrvelView() = default;
};
