// In-class message round trip, measured two ways in one run:
//   hub:       the program's messaging hub (signed in as student 30001) sends a chat message; the
//              time until tarvo-peer (teacher 9101, its own hub and engines) reports it accepted;
//   reference: the same text written to mosquitto_pub -l; the time until mosquitto_sub prints it.
// Both sides keep their connections open and carry one message at a time, QoS 1.
//   bench_im --deploy <file> --class <id> --teacher <user> [--rounds N]   (TARVO_PEER_PASSWORD set)
#include "controller/OrvelLiveMessageController.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelLiveMessageFormat.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelSessionData.h"

#include "IOvLiveImEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWarmup = 10;

// The timed waits run an event loop that the output handlers end at once: no polling interval
// gets into the figures.
QEventLoop *g_waiting = nullptr;

void wake()
{
    if (g_waiting)
        g_waiting->quit();
}

bool waitForMore(const int &counter, int before, int timeoutMs)
{
    if (counter > before)
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    g_waiting = &loop;
    // Other output (confirmations, for instance) wakes the loop too: wait on until the count moves.
    while (counter <= before && limit.isActive())
        loop.exec();
    g_waiting = nullptr;
    return counter > before;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void addMember(const char *uid, int role, bool self)
{
    OrvelUserInfo u;
    u.uid = QString::fromLatin1(uid);
    u.role = role;
    u.isSelf = self;
    OrvelSessionData::instance().addUser(u);
}

int fail(const char *what)
{
    fprintf(stderr, "bench_im: %s\n", what);
    return 1;
}

// Counts lines a process writes on stdout that satisfy `accept`.
struct LineCounter
{
    explicit LineCounter(QProcess &p, std::function<bool(const QByteArray &)> accept)
    {
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [&p, this, accept] {
            while (p.canReadLine()) {
                if (accept(p.readLine()))
                    ++count;
            }
            wake();
        });
    }
    int count = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption deploy("deploy", "Deployment file.", "file");
    const QCommandLineOption classId("class", "Class id.", "id");
    const QCommandLineOption teacher("teacher", "The peer's teacher account.", "user");
    const QCommandLineOption rounds("rounds", "Messages per side.", "n", "200");
    const QCommandLineOption peerPath("peer", "tarvo-peer program.", "file");
    parser.addOptions({deploy, classId, teacher, rounds, peerPath});
    parser.process(app);
    if (!OrvelDeployConfig::instance().load(parser.value(deploy)))
        return fail("cannot read the deployment file");
    const int n = std::max(1, parser.value(rounds).toInt());
    const QString cls = parser.value(classId);

    // The program's side: student 30001 in the class, its hub signed in.
    addMember("30001", 1, true);
    addMember("9101", 0, false);
    OrvelSessionData::instance().setClassId(cls);
    OrvelSessionData::instance().setInClass(true);
    OrvelLiveMessageController hub;
    hub.onInvalidated();
    const bool hubUp = QTest::qWaitFor(
        [&hub] {
            for (const char *key : {OrvelLiveMessageController::MQTT_IM, OrvelLiveMessageController::TENCENT_IM}) {
                IOvLiveImEngine *e = hub.engine(QString::fromLatin1(key));
                if (!e || !e->isConnected())
                    return false;
            }
            return true;
        },
        15000);
    if (!hubUp)
        return fail("the hub's engines did not sign in");

    // The other member.
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bool ready = false;
    int accepted = 0;
    QObject::connect(&peer, &QProcess::readyReadStandardOutput, [&] {
        while (peer.canReadLine()) {
            const QString ev = QJsonDocument::fromJson(peer.readLine()).object().value("event").toString();
            ready = ready || ev == QLatin1String("ready");
            accepted += ev == QLatin1String("message");
        }
        wake();
    });
    peer.start(
        parser.value(peerPath),
        {"--user", parser.value(teacher), "--role", "teacher", "--class", cls, "--deploy", parser.value(deploy)});
    if (!QTest::qWaitFor([&] { return ready; }, 20000))
        return fail("tarvo-peer did not get ready");

    const QString padding(160, QLatin1Char('x'));
    std::vector<double> hubMs;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < n + kWarmup; ++i) {
        const int before = accepted;
        const qint64 t0 = clock.nsecsElapsed();
        hub.sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", padding}, {"round", i}}, QString());
        if (!waitForMore(accepted, before, 5000))
            return fail("a message did not arrive at the peer");
        if (i >= kWarmup)
            hubMs.push_back(double(clock.nsecsElapsed() - t0) / 1e6);
    }
    peer.closeWriteChannel();
    peer.waitForFinished(5000);

    // The reference: the same envelope text through mosquitto_pub and mosquitto_sub.
    const QString payload = OrvelLiveMessageFormat::buildMessage(OrvelMessageType::IM_TEXT_CHAT,
                                                                 {{"text", padding}, {"round", 0}}, "30001", 1, cls)
                                .json;
    const QString host = OrvelDeployConfig::instance().mqttHost();
    const QString port = QString::number(OrvelDeployConfig::instance().mqttPort());
    const QString topic = OrvelLiveMessageFormat::classTopic(cls) + "/bench";
    QProcess sub;
    QProcess pub;
    LineCounter received(sub, [](const QByteArray &) { return true; });
    sub.start(QStandardPaths::findExecutable("mosquitto_sub"), {"-h", host, "-p", port, "-t", topic, "-q", "1"});
    pub.start(QStandardPaths::findExecutable("mosquitto_pub"), {"-h", host, "-p", port, "-t", topic, "-q", "1", "-l"});
    if (!sub.waitForStarted(5000) || !pub.waitForStarted(5000))
        return fail("mosquitto_pub or mosquitto_sub did not start");
    // Until the subscription stands, messages go nowhere: send until one comes through.
    if (!QTest::qWaitFor(
            [&] {
                pub.write(payload.toUtf8() + "\n");
                return QTest::qWaitFor([&] { return received.count > 0; }, 200);
            },
            10000))
        return fail("mosquitto_sub receives nothing");
    QTest::qWait(300);
    std::vector<double> refMs;
    for (int i = 0; i < n + kWarmup; ++i) {
        const int before = received.count;
        const qint64 t0 = clock.nsecsElapsed();
        pub.write(payload.toUtf8() + "\n");
        if (!waitForMore(received.count, before, 5000))
            return fail("a reference message did not arrive");
        if (i >= kWarmup)
            refMs.push_back(double(clock.nsecsElapsed() - t0) / 1e6);
    }
    pub.closeWriteChannel();
    pub.waitForFinished(3000);
    sub.terminate();
    sub.waitForFinished(3000);

    const double hubMedian = median(hubMs);
    const double refMedian = median(refMs);
    printf("payload %d bytes, %d messages each, one at a time, QoS 1\n", payload.toUtf8().size(), n);
    printf("hub (send -> accepted by the peer's handler): median %.3f ms, p90 %.3f ms\n", hubMedian,
           percentile(hubMs, 0.9));
    printf("mosquitto_pub -l -> mosquitto_sub:            median %.3f ms, p90 %.3f ms\n", refMedian,
           percentile(refMs, 0.9));
    printf("ratio hub / reference (medians): %.2f\n", refMedian > 0 ? hubMedian / refMedian : 0.0);
    hub.disponse();
    QTest::qWait(200);
    return 0;
}
