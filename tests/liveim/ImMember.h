/*
 * Wraps one IM engine with a signal spy on each outcome a test waits for, so a test can play
 * another class member. Construction builds the engine, attaches the spies and sets the
 * parameters; signIn() then has to succeed before messages are sent or awaited. The waits run the
 * event loop, which lets the engine's signals arrive.
 */
#pragma once

#include "OvLiveImAgoraRTM.h"
#include "OvLiveImMQTT.h"
#include "OvLiveImTencent.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelLiveMessageFormat.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include <memory>

// One IM engine of a class member, signed in at a broker, with what it has received.
struct ImMember
{
    enum Kind {
        Mqtt,
        Tencent,
        Rtm
    };

    static IOvLiveImEngine *make(Kind kind)
    {
        switch (kind) {
        case Mqtt:
            return new OvLiveImMQTT;
        case Tencent:
            return new OvLiveImTencent;
        case Rtm:
            return new OvLiveImAgoraRTM;
        }
        return nullptr;
    }

    // Credential and tokens stay unset, so the member signs in without them.
    static OvLiveImParams params(const QString &uid, int role, const QString &classId, const QString &brokerUrl)
    {
        OrvelLiveMessageFormat::SignIn in;
        in.uid = uid;
        in.role = role;
        in.classId = classId;
        in.brokerUrl = brokerUrl;
        // The App IDs of the deployment file, as the program's own engines take them.
        in.engine1AppId = OrvelDeployConfig::instance().engine1AppId();
        in.engine2AppId = OrvelDeployConfig::instance().engine2AppId();
        return OrvelLiveMessageFormat::makeImParams(in);
    }

    ImMember(Kind kind, const QString &uid, int role, const QString &classId, const QString &brokerUrl)
        : engine(make(kind))
        , uid(uid)
        , received(engine.get(), &OvLiveImObject::onMessage)
        , confirmed(engine.get(), &OvLiveImObject::onMessageSend)
        , loggedIn(engine.get(), &OvLiveImObject::onLoginSuccess)
        , failed(engine.get(), &OvLiveImObject::onLoginFail)
        , loggedOut(engine.get(), &OvLiveImObject::onLogout)
        , forced(engine.get(), &OvLiveImObject::onForceOffline)
    {
        engine->setParams(params(uid, role, classId, brokerUrl));
    }

    // Signs in and waits; false when the sign-in failed.
    bool signIn()
    {
        // The counts are never reset, so a member can sign in just once: a second call returns
        // false even if the engine succeeds.
        engine->login();
        if (loggedIn.count() + failed.count() != 0)
            return false; // an outcome must never come inside login()
        return QTest::qWaitFor([this] { return loggedIn.count() + failed.count() > 0; }, 10000)
            && loggedIn.count() == 1;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const QList<QVariant> &args : received)
            out << args.at(0).toString();
        return out;
    }

    // Compares whole message texts, not parts, and also finds a message that came before the call.
    bool waitFor(const QString &text, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return texts().contains(text); }, timeoutMs);
    }

    // Has to stay ahead of the spies: members are initialised in declaration order, and each spy
    // takes engine.get().
    std::unique_ptr<IOvLiveImEngine> engine;
    QString uid;
    QSignalSpy received;
    QSignalSpy confirmed;
    QSignalSpy loggedIn;
    QSignalSpy failed;
    QSignalSpy loggedOut;
    QSignalSpy forced;
};
