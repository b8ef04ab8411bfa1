#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <functional>

class IOvLiveImEngine;
class OvLiveObject;
struct OvLiveImParams;

// The single road for in-class messages. While the user is in a class it keeps the IM engines
// signed in (MQTT and Tencent IM always, Agora RTM while live engine type 1 is in use), re-creates
// one that failed or signed out (one per watchdog tick), sends the room heartbeat while the MQTT
// engine is signed in, sends every controller's message through every engine and the live
// engine's channel, and hands each received message to the interested handlers once, however
// many transports carried it.
//
//   inactive --onInvalidated--> active --disponse / forced offline--> inactive
//   per engine: created and signing in --success--> signed in --logout / lost--> removed
//                                      --failure--> removed (the watchdog creates it anew)
class OrvelLiveMessageController : public OrvelController
{
    Q_OBJECT
public:
    static constexpr int kWatchdogIntervalMs = 3000;
    static constexpr int kHeartbeatIntervalMs = 10000;
    // A remembered message id is forgotten once a message accepted this much later arrives.
    static constexpr qint64 kRememberMs = 5000;

    // Engine keys; the engines are visited in ascending key order.
    static constexpr const char AGORA_RTM_IM[] = "AGORA_RTM_IM";
    static constexpr const char MQTT_IM[] = "MQTT_IM";
    static constexpr const char TENCENT_IM[] = "TENCENT_IM";

    using Clock = std::function<qint64()>; // milliseconds since the epoch

    // `clock` is the time source of the duplicate rule; none: the system clock.
    explicit OrvelLiveMessageController(const QString &name = OrvelViewIds::LIVE_MESSAGE, Clock clock = {});
    ~OrvelLiveMessageController() override;

    // Appends a handler (no duplicate test): the order in which messages are handed out.
    void addMessageHandler(IOrvelMessageHandle *handler);
    const QList<IOrvelMessageHandle *> &messageHandlers() const { return m_handlers; }

    QString sendMessage(int type, const QVariantMap &data, const QString &to) override;
    void onInvalidated() override;
    void disponse() override;
    void connectLiveEngine() override;
    void disconnectLiveEngine() override;

    bool isActive() const { return m_active; }
    QTimer *watchdogTimer() { return &m_watchdog; }
    QTimer *heartbeatTimer() { return &m_heartbeat; }
    // The engine under a key, or null.
    IOvLiveImEngine *engine(const QString &key) const { return m_engines.value(key, nullptr); }

signals:
    // An engine was created for the key and asked to sign in.
    void engineCreated(const QString &key);

public slots:
    void onMessage(const QString &json);
    void sendHeartbeat();

private slots:
    void onEngineLoginSuccess();
    void onEngineLoginFail();
    void onEngineLogout();
    void onEngineForceOffline();
    void onEngineMessageSend(const QString &uuid);
    void onWatchdog();

private:
    void createImEngine(const QString &key);
    OvLiveImParams makeImParams() const;
    QString keyOf(QObject *engine) const;
    void rememberMessageId(const QString &uuid);
    bool wantsAgoraRtm() const;
    qint64 now() const;

    QList<IOrvelMessageHandle *> m_handlers;
    QMap<QString, IOvLiveImEngine *> m_engines; // owned; deleted with deleteLater
    QHash<QString, qint64> m_rememberedIds;
    QString m_classId;
    bool m_active = false;
    QTimer m_watchdog;
    QTimer m_heartbeat;
    QPointer<OvLiveObject> m_liveObject;
    Clock m_clock;
};
