#pragma once

#include "OvLiveImObject.h"
#include "OvLiveImParams.h"

// One IM engine: sign in with a record, send to the class or to one member, sign out.
class IOvLiveImEngine : public OvLiveImObject
{
    Q_OBJECT
public:
    using OvLiveImObject::OvLiveImObject;

    virtual void setParams(const OvLiveImParams &params) = 0;
    // Returns at once; onLoginSuccess or onLoginFail follows.
    virtual void login() = 0;
    // onLogout follows (also when the engine never got signed in).
    virtual void logout() = 0;
    // To every member of the class; onMessageSend(uuid) once the transport took it.
    virtual void sendMessage(const QString &json, const QString &uuid) = 0;
    // To the member whose user id is `to`.
    virtual void sendC2CMessage(const QString &json, const QString &to, const QString &uuid) = 0;
    virtual bool isConnected() = 0;
};
