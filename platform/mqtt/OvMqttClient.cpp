/*
 * Runs a mosquitto connection on a private thread and turns its callbacks into Qt signals. start()
 * configures the handle and stores the options before the thread exists; run() then drives
 * mosquitto_loop(), and the static callbacks fire inside those loop calls. They report by setting
 * atomics such as m_state and m_refused, which run() examines after a round, or by handing a
 * lambda to post(). After a connection has ended by itself, stop() is still needed before the next
 * start(), because the finished thread stays joinable until then.
 */
#include "OvMqttClient.h"

#include "OvMosquittoLibrary.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace {

// The library, loaded by the first client that starts.
const OvMosquittoLibrary &library()
{
    // Dereferenced without a test: start() has already turned away a null library before any other
    // code here gets a handle or a thread to work with.
    return *OvMosquittoLibrary::get();
}

// The loop wakes on its own only this often (for the connect time-out): arriving data, a publish from
// another thread and stop() wake it at once. Every needless wake-up costs a context switch.
constexpr int kLoopTimeoutMs = 500;
constexpr int kGoodbyeRounds = 10; // loop rounds given to send DISCONNECT before the socket closes

} // namespace

OvMqttClient::OvMqttClient(QObject *parent)
    : QObject(parent)
{ }

OvMqttClient::~OvMqttClient()
{
    stop();
}

bool OvMqttClient::parseBrokerUrl(const QString &url, QString *host, int *port)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    if (parsed.scheme() != QLatin1String("tcp") && parsed.scheme() != QLatin1String("mqtt"))
        return false;
    if (!parsed.path().isEmpty() && parsed.path() != QLatin1String("/"))
        return false;
    const int p = parsed.port(1883);
    if (p <= 0 || p > 65535)
        return false;
    // The outputs are written after all checks have passed, so a failed parse leaves them
    // untouched; either pointer may be null.
    if (host)
        *host = parsed.host();
    if (port)
        *port = p;
    return true;
}

template <typename Fn>
void OvMqttClient::post(Fn fn)
{
    // Runs on the client's own thread; a connection that was stopped (or restarted) meanwhile
    // drops what its loop saw.
    const unsigned generation = m_runGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, generation, fn]() {
            // Both tests are needed. m_stop covers the time after stop(), but the next start()
            // clears it again; the generation covers that case. The first start runs under 1,
            // stop() makes it 2 and the next start 3, so a lambda still queued from run 1 finds 3
            // and is dropped.
            if (m_generation.load() != generation || m_stop.load())
                return;
            fn();
        },
        Qt::QueuedConnection);
}

bool OvMqttClient::start(const Options &options)
{
    if (m_thread.joinable() || options.host.isEmpty() || options.port <= 0 || options.port > 65535)
        return false;
    if (!OvMosquittoLibrary::get())
        return false;
    const QByteArray clientId = options.clientId.toUtf8();
    // libmosquitto makes up a client id when given null, which it accepts only together with a
    // clean session (the true).
    m_mosq = library().mosquitto_new(clientId.isEmpty() ? nullptr : clientId.constData(), true, this);
    if (!m_mosq)
        return false;
    // Tells the library that its handle is used from several threads although the loop is our own,
    // so publish() and stop() may call in while run() is looping.
    library().mosquitto_threaded_set(m_mosq, true);
    if (!options.username.isEmpty()) {
        const QByteArray user = options.username.toUtf8();
        const QByteArray password = options.password.toUtf8();
        library().mosquitto_username_pw_set(m_mosq, user.constData(),
                                  options.password.isEmpty() ? nullptr : password.constData());
    }
    // The will travels in the CONNECT packet, so it has to be set before run() connects.
    if (!options.willTopic.isEmpty()) {
        const QByteArray topic = options.willTopic.toUtf8();
        library().mosquitto_will_set(m_mosq, topic.constData(), options.willPayload.size(), options.willPayload.constData(), 1,
                           options.willRetain);
    }
    library().mosquitto_connect_callback_set(m_mosq, &OvMqttClient::onConnectCb);
    library().mosquitto_subscribe_callback_set(m_mosq, &OvMqttClient::onSubscribeCb);
    library().mosquitto_message_callback_set(m_mosq, &OvMqttClient::onMessageCb);
    library().mosquitto_publish_callback_set(m_mosq, &OvMqttClient::onPublishCb);

    // Everything the loop thread reads is set before the thread is created. m_options and
    // m_runGeneration need no lock, because they stay unchanged until the next start(), which is
    // refused while this thread is joinable.
    m_options = options;
    m_stop = false;
    m_refused = false;
    m_pendingSubscriptions = 0;
    m_state = Connecting;
    m_runGeneration = ++m_generation;
    m_thread = std::thread([this] { run(); });
    return true;
}

void OvMqttClient::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    ++m_generation;
    // Queues the goodbye and wakes the loop (the library does so for calls from other threads), so
    // the loop ends now instead of after its time-out. Harmless before the connection is up.
    library().mosquitto_disconnect(m_mosq);
    // The handle may be destroyed only after the join, since run() uses it up to its last step.
    m_thread.join();
    library().mosquitto_destroy(m_mosq);
    m_mosq = nullptr;
    m_state = Idle;
}

int OvMqttClient::publish(const QString &topic, const QByteArray &payload, int qos, bool retain)
{
    if (!m_mosq || m_state.load() != Connected)
        return -1;
    int mid = 0;
    const QByteArray t = topic.toUtf8();
    const int rc = library().mosquitto_publish(m_mosq, &mid, t.constData(), payload.size(), payload.constData(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        qWarning() << "mqtt publish refused:" << library().mosquitto_strerror(rc);
        return -1;
    }
    return mid;
}

void OvMqttClient::run()
{
    const QByteArray host = m_options.host.toUtf8();
    int rc = library().mosquitto_connect_async(m_mosq, host.constData(), m_options.port, m_options.keepAliveSec);
    // A failure here ends the run before the first loop round; the reason is still posted, so
    // connectFailed() arrives after start() has returned true.
    if (rc != MOSQ_ERR_SUCCESS) {
        const QString reason = QString::fromUtf8(rc == MOSQ_ERR_ERRNO ? strerror(errno) : library().mosquitto_strerror(rc));
        m_state = Ended;
        post([this, reason] { emit connectFailed(reason); });
        return;
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    while (!m_stop.load()) {
        rc = library().mosquitto_loop(m_mosq, kLoopTimeoutMs, 1);
        // Read after the loop round, because the callbacks inside it may just have changed the
        // state. It also decides below whether the end counts as a lost connection or a failed
        // attempt.
        const int state = m_state.load();
        QString failure;
        // A refusal is tested first, as it says more than the loop error that may come with it.
        // The time-out also covers waiting for subscriptions; with the default 10000 ms and loop
        // waits of 500 ms it is noticed after about 10 to 10.5 seconds.
        if (m_refused.load())
            failure = QStringLiteral("connection refused by the broker");
        else if (rc != MOSQ_ERR_SUCCESS)
            failure = QString::fromUtf8(rc == MOSQ_ERR_ERRNO ? strerror(errno) : library().mosquitto_strerror(rc));
        else if (state != Connected && sinceStart.elapsed() > m_options.connectTimeoutMs)
            failure = QStringLiteral("no answer from the broker");
        if (failure.isEmpty())
            continue;
        // Set before posting, so isConnected() is already false when the receiver gets the signal.
        m_state = Ended;
        if (state == Connected)
            post([this, failure] { emit disconnected(failure); });
        else
            post([this, failure] { emit connectFailed(failure); });
        return;
    }
    // Asked to stop: say goodbye so the broker does not send our last will (stop() queued it already
    // unless the connection came up only after that).
    if (library().mosquitto_disconnect(m_mosq) == MOSQ_ERR_SUCCESS) {
        // At most 10 rounds of 20 ms, about 200 ms of waiting, so a dead connection cannot hold up
        // the join in stop() for long.
        for (int i = 0; i < kGoodbyeRounds; ++i) {
            if (library().mosquitto_loop(m_mosq, 20, 1) != MOSQ_ERR_SUCCESS)
                break;
        }
    }
    m_state = Ended;
}

void OvMqttClient::onConnectCb(mosquitto *mosq, void *self, int rc)
{
    auto *client = static_cast<OvMqttClient *>(self);
    if (rc != 0) {
        client->m_refused = true;
        return;
    }
    const QStringList &topics = client->m_options.subscriptions;
    // The count must stand before the first subscribe call, since onSubscribeCb counts it down to
    // zero. With no topics no acknowledgement would come, so that case reports connected at once.
    client->m_pendingSubscriptions = topics.size();
    if (topics.isEmpty()) {
        client->m_state = Connected;
        client->post([client] { emit client->connected(); });
        return;
    }
    client->m_state = Subscribing;
    for (const QString &topic : topics) {
        const QByteArray t = topic.toUtf8();
        // A failed request is only flagged here; run() sees the flag when the loop call returns
        // and ends the attempt.
        if (library().mosquitto_subscribe(mosq, nullptr, t.constData(), 1) != MOSQ_ERR_SUCCESS)
            client->m_refused = true;
    }
}

void OvMqttClient::onSubscribeCb(mosquitto *, void *self, int, int qosCount, const int *granted)
{
    auto *client = static_cast<OvMqttClient *>(self);
    for (int i = 0; i < qosCount; ++i) {
        if (granted[i] > 2) // 0x80: the broker refused this subscription
            client->m_refused = true;
    }
    // Topics are requested one by one, so one acknowledgement stands for one topic. With two
    // topics the count goes 2, 1, 0 and the second reports connected, unless a refusal was flagged
    // before.
    if (--client->m_pendingSubscriptions == 0 && !client->m_refused.load()) {
        client->m_state = Connected;
        client->post([client] { emit client->connected(); });
    }
}

void OvMqttClient::onMessageCb(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *client = static_cast<OvMqttClient *>(self);
    const QString topic = QString::fromUtf8(message->topic);
    // Copies the bytes: the library frees the message after this callback, while the posted signal
    // is delivered later.
    const QByteArray payload(static_cast<const char *>(message->payload), message->payloadlen);
    if (client->m_options.directHandler && client->m_options.directHandler(topic, payload))
        return;
    client->post([client, topic, payload] { emit client->messageArrived(topic, payload); });
}

void OvMqttClient::onPublishCb(mosquitto *, void *self, int mid)
{
    auto *client = static_cast<OvMqttClient *>(self);
    // As this is queued, a caller of publish() on the client's own thread has the returned id
    // before published() arrives with it.
    client->post([client, mid] { emit client->published(mid); });
}
