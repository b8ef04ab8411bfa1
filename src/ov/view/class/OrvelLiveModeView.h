#pragma once

// A page of the class window, one per class mode. The window leaves the current page before it
// shows another one and enters the new one afterwards; pages bind their video tiles on enter and
// unbind them on leave.
class OrvelLiveModeView
{
public:
    virtual ~OrvelLiveModeView() = default;

    virtual void enterMode() = 0;
    virtual void leaveMode() = 0;
};
