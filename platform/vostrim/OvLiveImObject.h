#pragma once

#include <QObject>
#include <QString>

// The signals of an IM engine. Engines emit them on the thread they live in, never from inside
// the call that caused them (a sign-in outcome always comes after login() has returned).
class OvLiveImObject : public QObject
{
    Q_OBJECT
public:
    explicit OvLiveImObject(QObject *parent = nullptr);

signals:
    void onLoginSuccess();
    void onLoginFail();
    void onLogout();                         // after logout(), or when the connection was lost
    void onMessage(const QString &json);     // every message that reaches the member, own ones included
    void onForceOffline();                   // the same account signed in elsewhere
    void onMessageSend(const QString &uuid); // the transport accepted the message with this id
};
