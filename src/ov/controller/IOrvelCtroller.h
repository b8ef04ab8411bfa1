#pragma once

#include "controller/IOrvelMessageHandle.h"

class IOrvelModel;
class IOrvelView;

// The controller interface: the four message operations, then the feature operations.
class IOrvelCtroller : public IOrvelMessageHandle
{
public:
    virtual const QString &getName() const = 0;
    virtual IOrvelModel *getModel() = 0;
    // The class information of the class being joined is available.
    virtual void onInvalidated() = 0;
    virtual void setupView(IOrvelView *view) = 0;
    virtual void releaseView() = 0;
    // Drops per-class state (class left, or program exit).
    virtual void disponse() = 0;
    // Frees the controller; the last call it receives.
    virtual void destroy() = 0;
    virtual void connectLiveEngine() = 0;
    virtual void disconnectLiveEngine() = 0;
};
