#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

struct mosquitto;

// One MQTT connection on libmosquitto. The network loop runs on a thread of its own; what it sees
// is posted back and emitted on the thread the client lives in (the GUI thread), so receivers
// never run on the loop thread and no signal of an ended connection arrives after stop().
//
//   start()  ->  connected()            (CONNACK accepted and every subscription acknowledged)
//            ->  connectFailed(reason)  (refused, unreachable, or no answer within connectTimeoutMs)
//   connected()  ->  disconnected(reason)   (the connection was lost; nothing reconnects by itself)
//   stop()   ends the connection and the thread; no signal is emitted after it returns.
class OvMqttClient : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString host;
        int port = 1883;
        QString clientId;
        QString username;
        QString password;
        QStringList subscriptions; // subscribed with QoS 1 right after the broker accepted us
        int keepAliveSec = 30;
        int connectTimeoutMs = 10000;
        // Last will (sent by the broker when the connection dies without a goodbye); empty topic: none.
        QString willTopic;
        QByteArray willPayload;
        bool willRetain = false;
        // Runs on the network thread for every arriving message before it is posted; true takes
        // the message (it is not posted). For bulk data whose receiver keeps only the newest
        // piece, so a busy receiving thread never builds a queue. Must not block.
        std::function<bool(const QString &topic, const QByteArray &payload)> directHandler;
    };

    explicit OvMqttClient(QObject *parent = nullptr);
    ~OvMqttClient() override; // stops

    // "tcp://host:port" (also "mqtt://"; no port: 1883). False for any other form.
    static bool parseBrokerUrl(const QString &url, QString *host, int *port);

    // Starts connecting; false (and no signal) when the options cannot be used or a start is running.
    bool start(const Options &options);
    void stop();
    bool isConnected() const { return m_state.load() == Connected; }

    // Queues one publication; the message id (> 0), or -1 when not connected or refused.
    // With QoS 1 published(id) follows once the broker acknowledged it.
    int publish(const QString &topic, const QByteArray &payload, int qos = 1, bool retain = false);

signals:
    void connected();
    void connectFailed(const QString &reason);
    void disconnected(const QString &reason);
    void messageArrived(const QString &topic, const QByteArray &payload);
    void published(int messageId);

private:
    enum State {
        Idle,
        Connecting,
        Subscribing,
        Connected,
        Ended
    };

    void run();
    void acknowledgeNow(); // loop thread
    template <typename Fn>
    void post(Fn fn);

    static void onConnectCb(mosquitto *, void *self, int rc);
    static void onSubscribeCb(mosquitto *, void *self, int mid, int qosCount, const int *granted);
    static void onMessageCb(mosquitto *, void *self, const struct mosquitto_message *message);
    static void onPublishCb(mosquitto *, void *self, int mid);

    Options m_options;
    mosquitto *m_mosq = nullptr;
    std::thread m_thread;
    std::atomic<int> m_state{Idle};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_pendingSubscriptions{0};
    std::atomic<bool> m_refused{false};
    std::atomic<unsigned> m_generation{0};
    unsigned m_runGeneration = 0; // the generation the running loop posts under
};
