#pragma once

#include <QString>
#include <QVariantMap>

// Receiver (and sender) of in-class messages. Every controller is one.
class IOrvelMessageHandle
{
public:
    virtual ~IOrvelMessageHandle() = default;

    // An IM engine of the class (Tencent IM or Agora RTM) has signed in.
    virtual void onImLoginSuccess() = 0;
    // One received in-class message; sender holds "userId", "userType" and "classId".
    virtual void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) = 0;
    // Sends an in-class message to member `to` (empty: everybody); returns its uuid or an empty text.
    virtual QString sendMessage(int type, const QVariantMap &data, const QString &to) = 0;
    // Whether onRcvMessage wants this message type.
    virtual bool isHandleMessage(int type) = 0;
};
