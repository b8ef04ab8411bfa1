#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

#include <QList>
#include <QPointer>
#include <QTimer>

class OvLiveObject;

// The single road for in-class messages: keeps the IM engines signed in while in class, sends every
// controller's messages and hands every received message to the enrolled handlers.
class OrvelLiveMessageController : public OrvelController
{
    Q_OBJECT
public:
    static constexpr int kWatchdogIntervalMs = 3000;
    static constexpr int kHeartbeatIntervalMs = 10000;

    explicit OrvelLiveMessageController(const QString &name = OrvelViewIds::LIVE_MESSAGE);
    ~OrvelLiveMessageController() override;

    // Appends a handler (no duplicate test): the order in which messages are handed out.
    void addMessageHandler(IOrvelMessageHandle *handler);
    const QList<IOrvelMessageHandle *> &messageHandlers() const { return handlers; }

    QString sendMessage(int type, const QVariantMap &data, const QString &to) override;
    void onInvalidated() override;
    void disponse() override;
    void connectLiveEngine() override;
    void disconnectLiveEngine() override;

    QTimer *watchdogTimer() { return &watchdog; }
    QTimer *heartbeatTimer() { return &heartbeat; }

private slots:
    void onWatchdog();
    void onHeartbeat();
    void onChannelMessage(const QString &json);

private:
    QList<IOrvelMessageHandle *> handlers;
    QTimer watchdog;
    QTimer heartbeat;
    QPointer<OvLiveObject> liveObject;
};
