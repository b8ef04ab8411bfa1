// Remote video on the receiving side, two receivers of the same frames in one run:
//   engine:    the live engine joined to the channel, each member bound to an OvCpuVideoRender;
//   reference: a plain libmosquitto client that decodes each frame on its network thread and
//              draws it into an OvCpuVideoRender the same way.
// A sending process runs 1, 2, then 4 members with the generated camera at 15 frames a second and
// their microphones off, so both receivers get the same packets: pictures only.
// Each receiver reports capture-to-draw latency (median, p95) and its process CPU time per drawn frame.
// The engine's receiver also runs the live sound (its own thread, ticking whether or not anybody
// speaks; its costs are measured by bench/audio): that thread's CPU time is shown apart, and the
// video ratio is taken without it.
//   bench_video --port <broker port> [--seconds N] [--rounds R]   (driver; run.sh starts the broker)
//   bench_video --port P --send K                         (sending members)
//   bench_video --port P --receive engine|raw --members K --seconds N
#include "OvCpuVideoRender.h"
#include "OvLocalLiveEngine.h"
#include "OvMediaPacket.h"
#include "OvTestCamera.h"
#include "OvVideoReceiver.h"

#include <mosquitto.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// Both sides use this id and the channel below. The reference receiver builds its topic from them,
// so it must stay in step with what the sending engines join.
const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kChannel = QStringLiteral("4242");
// Draws in the first two seconds are dropped, which keeps start-up and joining out of the figures.
constexpr int kWarmupMs = 2000;
// Member i sends as 1001 + i, so four members are 1001 to 1004, and uid minus this number is the
// index of a view. The engine receiver joins as 2001, outside that range.
constexpr quint64 kFirstSender = 1001;

// User plus system time of all threads, so decoding on a network thread counts as well as drawing.
// A value means something only as the difference between two calls.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0
        + usage.ru_stime.tv_usec / 1000.0;
}

// CPU milliseconds of this process's threads of that name so far (the scheduler's own count).
double threadCpuMs(const QByteArray &name)
{
    // A thread that ends during the walk fails to open and is skipped. The kernel keeps 15
    // characters of a thread name, so a longer `name` would match nothing. The first schedstat
    // field is in nanoseconds: 2500000 adds 2.5 ms.
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return total;
}

// Must equal the name the sound thread carries, or its time stays hidden in the video figure. A
// process without such a thread reports 0.
const QByteArray kSoundThread = "vostra-sound";

// Collects draws after the warm-up and prints one JSON line at the end.
class Meter
{
public:
    explicit Meter(int seconds) : m_seconds(seconds) { m_clock.start(); }

    // Both receivers call this on the GUI thread, so the latencies need no lock. The wall clock is
    // used because the capture time comes from another process, where a monotonic timer's start
    // would be unknown.
    void drawn(qint64 captureMs)
    {
        if (!m_measuring)
            return;
        m_latencies.push_back(double(QDateTime::currentMSecsSinceEpoch() - captureMs));
    }
    // Takes the starting values and arms the one timer that ends the process, so it is to be
    // called once. The meter has to outlive the event loop, since the timer holds a bare pointer
    // to it.
    void begin()
    {
        m_measuring = true;
        m_cpuStart = cpuMs();
        m_soundStart = threadCpuMs(kSoundThread);
        m_clock.restart();
        QTimer::singleShot(m_seconds * 1000, qApp, [this] { finish(); });
    }

private:
    void finish()
    {
        // Both CPU readings come before the sorting, so the report's own work is not charged to
        // the frames.
        const double cpu = cpuMs() - m_cpuStart;
        const double sound = threadCpuMs(kSoundThread) - m_soundStart;
        std::vector<double> sorted = m_latencies;
        std::sort(sorted.begin(), sorted.end());
        // Rounds the rank down without interpolating: of 150 draws, q = 0.95 gives 0.95 * 149 =
        // 141.55, hence index 141. With no draws it gives -1, which cannot be mistaken for a
        // latency.
        auto at = [&](double q) { return sorted.empty() ? -1.0 : sorted[size_t(q * double(sorted.size() - 1))]; };
        // Frames of all members are counted together, so four members at 15 frames a second come
        // to about 60 fps. The CPU figures are per drawn frame of any member.
        const QJsonObject line{{"frames", int(sorted.size())},
                               {"fps", sorted.size() * 1000.0 / double(m_clock.elapsed())},
                               {"median_ms", at(0.5)},
                               {"p95_ms", at(0.95)},
                               {"cpu_ms_per_frame", sorted.empty() ? -1.0 : cpu / double(sorted.size())},
                               {"sound_ms_per_frame", sorted.empty() ? -1.0 : sound / double(sorted.size())}};
        // runRound() parses the whole standard output as one JSON document, so a receiver must
        // print nothing else there.
        printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        fflush(stdout);
        QCoreApplication::exit(0);
    }

    int m_seconds;
    bool m_measuring = false;
    double m_cpuStart = 0;
    double m_soundStart = 0;
    QElapsedTimer m_clock;
    std::vector<double> m_latencies;
};

// Entry i belongs to sender kFirstSender + i. Both receivers take their views from here, so they
// draw at the same size and the drawing cost compares.
std::vector<std::unique_ptr<OvCpuVideoRender>> makeViews(int members)
{
    std::vector<std::unique_ptr<OvCpuVideoRender>> views;
    for (int i = 0; i < members; ++i) {
        auto view = std::make_unique<OvCpuVideoRender>();
        view->resize(320, 240);
        view->show();
        views.push_back(std::move(view));
    }
    return views;
}

// One engine per member, all in one process and held until the loop ends. Nothing here ends the
// loop: runRound() kills the process when the receivers are through.
int send(int port, int members)
{
    OvTestCamera::setPlugged(true);
    std::vector<std::unique_ptr<OvLocalLiveEngine>> engines;
    for (int i = 0; i < members; ++i) {
        auto engine = std::make_unique<OvLocalLiveEngine>(OV_LIVE_ENGINE_TYPE_1);
        engine->init(OvLiveInitParams(kAppId, QStringLiteral("127.0.0.1"), port));
        engine->joinChannel({QString::number(kFirstSender + quint64(i)), kChannel, QString(), QString(), 0});
        // Pictures only: the reference receiver takes no sound.
        engine->muteLocalAudio(true);
        engine->startLocalStream();
        engines.push_back(std::move(engine));
    }
    return QCoreApplication::exec();
}

int receiveEngine(int port, int members, int seconds)
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_1);
    engine.init(OvLiveInitParams(kAppId, QStringLiteral("127.0.0.1"), port));
    auto views = makeViews(members);
    // Views are bound and the meter connected before the channel is joined, so the first frames
    // already have somewhere to go.
    for (int i = 0; i < members; ++i)
        engine.setupRemoteVideo(views[size_t(i)].get(), kFirstSender + quint64(i));
    Meter meter(seconds);
    // With qApp as context the lambda runs on the GUI thread even if the signal is emitted on
    // another one.
    QObject::connect(engine.videoReceiver(), &OvVideoReceiver::frameDrawn, qApp,
                     [&meter](const QString &, quint32, qint64 captureMs) { meter.drawn(captureMs); });
    engine.joinChannel({QStringLiteral("2001"), kChannel, QString(), QString(), 0});
    QTimer::singleShot(kWarmupMs, qApp, [&meter] { meter.begin(); });
    return QCoreApplication::exec();
}

// Shared by the network thread and the GUI thread. The views and the meter pointer are set before
// the network loop starts and only read afterwards. `context` is created on the GUI thread, which
// makes calls queued to it run there.
struct RawReceiver {
    std::vector<std::unique_ptr<OvCpuVideoRender>> views;
    Meter *meter = nullptr;
    QObject context;
};

// Runs on libmosquitto's network thread. Parsing and JPEG decoding happen here; only the drawing
// is handed over.
void onRawMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *raw = static_cast<RawReceiver *>(self);
    const QString topic = QString::fromUtf8(message->topic);
    // The last topic level is the sender: ".../media/1002" gives 1002, index 1. Text that is no
    // number gives 0 and falls below the range, so the subtraction further down cannot wrap.
    const quint64 uid = topic.section(QLatin1Char('/'), -1).toULongLong();
    if (uid < kFirstSender || uid >= kFirstSender + raw->views.size())
        return;
    OvMediaPacket packet;
    if (!OvMediaPacket::decode(QByteArray(static_cast<const char *>(message->payload), message->payloadlen), &packet))
        return;
    QImage picture;
    if (!picture.loadFromData(packet.data, "JPEG"))
        return;
    OvCpuVideoRender *view = raw->views[size_t(uid - kFirstSender)].get();
    Meter *meter = raw->meter;
    const qint64 captureMs = packet.captureMs;
    // Widgets may be touched on the GUI thread only. The picture is captured by value because this
    // function returns before the draw, and the time spent waiting in the queue counts towards the
    // latency.
    QMetaObject::invokeMethod(
        &raw->context,
        [view, meter, picture, captureMs] {
            view->renderFrame(picture);
            meter->drawn(captureMs);
        },
        Qt::QueuedConnection);
}

int receiveRaw(int port, int members, int seconds)
{
    RawReceiver raw;
    raw.views = makeViews(members);
    Meter meter(seconds);
    raw.meter = &meter;
    mosquitto_lib_init();
    // `raw` comes back as the callback's `self`, so it must live until the network thread has
    // stopped.
    mosquitto *mosq = mosquitto_new(nullptr, true, &raw);
    mosquitto_message_callback_set(mosq, onRawMessage);
    if (mosquitto_connect(mosq, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS) {
        fprintf(stderr, "reference receiver: broker not reached\n");
        return 1;
    }
    // The "+" matches exactly one level, so one subscription covers every sender of the channel.
    const QByteArray topic = QStringLiteral("vostra/1/%1/%2/media/+").arg(kAppId, kChannel).toUtf8();
    mosquitto_subscribe(mosq, nullptr, topic.constData(), 0);
    mosquitto_loop_start(mosq);
    QTimer::singleShot(kWarmupMs, qApp, [&meter] { meter.begin(); });
    const int rc = QCoreApplication::exec();
    // The order matters: loop_stop without force waits for the network thread, which ends only
    // after a disconnect. Once it has ended no callback can reach `raw`, and the client can be
    // destroyed.
    mosquitto_disconnect(mosq);
    mosquitto_loop_stop(mosq, false);
    mosquitto_destroy(mosq);
    mosquitto_lib_cleanup();
    return rc;
}

// For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3. With no usable
// round it gives -1, printed as -1.00x.
double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One round: a sending process and both receivers side by side; their JSON lines.
bool runRound(int port, int members, int seconds, QJsonObject *engineResult, QJsonObject *referenceResult)
{
    const QString self = QCoreApplication::applicationFilePath();
    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sender.start(self, {"--port", QString::number(port), "--send", QString::number(members)});
    if (!sender.waitForStarted())
        return false;
    QProcess engine;
    QProcess reference;
    const QStringList common{"--port", QString::number(port), "--members", QString::number(members), "--seconds",
                             QString::number(seconds)};
    // Both receivers run at the same time, so they see the same packets and compete under the same
    // machine load.
    engine.start(self, QStringList{"--receive", "engine"} + common);
    reference.start(self, QStringList{"--receive", "raw"} + common);
    // Allows 30 seconds beyond the measurement for starting, warm-up and exit: 10 measured seconds
    // give 40000 ms. The limit applies to each wait separately.
    const int limitMs = (seconds + 30) * 1000;
    engine.waitForFinished(limitMs);
    reference.waitForFinished(limitMs);
    // Waiting after the kill makes sure these members no longer publish when the next round starts
    // with the same uids.
    sender.kill();
    sender.waitForFinished();
    *engineResult = QJsonDocument::fromJson(engine.readAllStandardOutput().trimmed()).object();
    *referenceResult = QJsonDocument::fromJson(reference.readAllStandardOutput().trimmed()).object();
    // True even when a receiver printed nothing: its object is then empty and its fields read as
    // 0. False means the sender did not start.
    return true;
}

int drive(int port, int seconds, int rounds)
{
    printf("members  round  receiver   frames   fps   median_ms  p95_ms  cpu_ms/frame  of it sound\n");
    for (int members : {1, 2, 4}) {
        std::vector<double> video;
        std::vector<double> whole;
        std::vector<double> latency;
        for (int round = 1; round <= rounds; ++round) {
            QJsonObject e;
            QJsonObject r;
            if (!runRound(port, members, seconds, &e, &r))
                return 1;
            auto row = [members, round](const char *name, const QJsonObject &o) {
                printf("%7d  %5d  %-9s %7d  %5.1f  %9.1f  %6.1f  %12.2f  %11.2f\n", members, round, name,
                       o.value("frames").toInt(), o.value("fps").toDouble(), o.value("median_ms").toDouble(),
                       o.value("p95_ms").toDouble(), o.value("cpu_ms_per_frame").toDouble(),
                       o.value("sound_ms_per_frame").toDouble());
            };
            row("engine", e);
            row("reference", r);
            fflush(stdout);
            // A missing result reads as 0 and a receiver without draws as -1, so the test for
            // above 0 keeps both out of the CPU ratios.
            const double rc = r.value("cpu_ms_per_frame").toDouble();
            const double rm = r.value("median_ms").toDouble();
            const double ec = e.value("cpu_ms_per_frame").toDouble();
            if (rc > 0 && ec > 0) {
                // Only the engine has sound to subtract. With 6.0 ms per frame, 1.5 of it sound,
                // against 4.0 for the reference, this ratio is 1.125 and the whole one 1.5.
                video.push_back((ec - e.value("sound_ms_per_frame").toDouble()) / rc);
                whole.push_back(ec / rc);
            }
            if (rm > 0)
                latency.push_back(e.value("median_ms").toDouble() / rm);
        }
        // Medians of per-round ratios, so a disturbed round weighs little. The goal is only
        // printed; the exit code does not depend on it.
        printf("         %d member(s), engine/reference, median of %d round(s): CPU per frame without the live "
               "sound %.2fx (goal within 1.5x), with it %.2fx; median latency %.2fx\n",
               members, rounds, median(video), median(whole), median(latency));
        fflush(stdout);
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, which picks its platform plugin when constructed. The child
    // processes inherit the setting, and one given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption port("port", "Broker port.", "port");
    const QCommandLineOption seconds("seconds", "Measured seconds per round.", "s", "10");
    const QCommandLineOption sendOption("send", "Run this many sending members.", "k");
    const QCommandLineOption receive("receive", "engine or raw.", "kind");
    const QCommandLineOption members("members", "Members to receive.", "k", "1");
    const QCommandLineOption rounds("rounds", "Rounds per member count (the ratios are their medians).", "n", "3");
    parser.addOptions({port, seconds, sendOption, receive, members, rounds});
    parser.process(app);
    // A missing port or one that is no number becomes 0 and ends with code 2.
    const int p = parser.value(port).toInt();
    if (p <= 0)
        return 2;
    // The role options come first because the driver starts this same program with them; without
    // one the process becomes the driver.
    if (parser.isSet(sendOption))
        return send(p, parser.value(sendOption).toInt());
    if (parser.value(receive) == QLatin1String("engine"))
        return receiveEngine(p, parser.value(members).toInt(), parser.value(seconds).toInt());
    if (parser.value(receive) == QLatin1String("raw"))
        return receiveRaw(p, parser.value(members).toInt(), parser.value(seconds).toInt());
    // Zero, negative or unreadable rounds become one round.
    return drive(p, parser.value(seconds).toInt(), qMax(1, parser.value(rounds).toInt()));
}
