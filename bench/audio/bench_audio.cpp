// bench_audio latency <broker port> <seconds>
//   Two sound engines on a private PulseAudio (run it under tests/run_isolated.sh pulse), the first
//   hearing a tone, its frames carried to the second over the local broker. Prints the delay from
//   each frame's capture to the moment the second engine's speaker plays it, and its median split
//   into the stages the frame passes:
//   "frames=<n> median_ms=<m> p95_ms=<p> split: send=<s> broker=<b> receive=<r> speaker=<o>"
//   send: capture to publishing (the capture's wait, encoding, pacing, the hop off the sound
//   thread); broker: publishing to arrival; receive: arrival to decoding (the hop onto the sound
//   thread, the jitter buffer's hold, the wait for room in the speaker); speaker: what the speaker
//   still holds ahead of the frame when it is written.
// bench_audio sound <wav file> <seconds>
//   Writes a speech-like test sound (gliding tones, syllable-like loudness) as 48 kHz mono WAV.
// bench_audio cpu <wav file> <members>
//   The sound's frames through the engine's own parts, without devices: encoding once, then per
//   member the receiving side (packet check, jitter buffer, decoding, level, mix). Prints the CPU
//   time per second of sound: "sound_s=<s> encode_ms_per_s=<e> member_ms_per_s=<r>".
#include "OvAudioPacket.h"
#include "OvJitterBuffer.h"
#include "OvMqttClient.h"
#include "OvOpusDecoder.h"
#include "OvOpusEncoder.h"
#include "OvSoundEngine.h"
#include "OvSoundFormat.h"
#include "OvSoundMix.h"

#include "SoundAnalysis.h"
#include "ToneMicrophone.h"

#include <QApplication>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// The engine's clock of capture and playback times: microseconds since the epoch.
qint64 nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int latency(int port, int seconds)
{
    ToneMicrophone tone(QStringLiteral("bench_tone_mic"));
    if (!tone.start(440)) {
        std::fprintf(stderr, "tone: %s\n", qPrintable(tone.errorString()));
        return 1;
    }
    OvMqttClient sender;
    OvMqttClient receiver;
    const QString topic = QStringLiteral("bench/audio/") + QUuid::createUuid().toString(QUuid::Id128);
    OvMqttClient::Options so;
    so.host = QStringLiteral("127.0.0.1");
    so.port = port;
    so.clientId = QStringLiteral("bench-a");
    OvMqttClient::Options ro = so;
    ro.clientId = QStringLiteral("bench-b");
    ro.subscriptions = QStringList{topic};

    // Before the engines: their sound threads call the hook until the engines are gone.
    std::mutex lock;
    std::vector<double> delays;
    // By capture time: when the frame was published and when it arrived.
    struct Stamps
    {
        qint64 sentUs = 0;
        qint64 arrivedUs = 0;
    };
    std::unordered_map<qint64, Stamps> stamps;
    std::vector<double> send, broker, receive, speaker;
    auto stamp = [&](const QByteArray &packet, qint64 Stamps::*field) {
        const auto p = OvAudioPacket::parse(packet);
        if (!p)
            return;
        std::lock_guard<std::mutex> guard(lock);
        stamps[p->captureUs].*field = nowUs();
    };
    OvSoundEngine a;
    OvSoundEngine b;
    a.setDevices(tone.sourceName(), QStringLiteral("tarvo_speaker"));
    b.setDevices(QStringLiteral("tarvo_silent_mic"), QStringLiteral("tarvo_speaker"));
    b.setPlayedHook([&](const QString &, qint64 captureUs, qint64 heardUs) {
        const qint64 decodedUs = nowUs();
        std::lock_guard<std::mutex> guard(lock);
        delays.push_back((heardUs - captureUs) / 1000.0);
        const auto it = stamps.find(captureUs);
        if (it == stamps.end())
            return;
        const Stamps s = it->second;
        stamps.erase(it);
        if (s.sentUs && s.arrivedUs) {
            send.push_back((s.sentUs - captureUs) / 1000.0);
            broker.push_back((s.arrivedUs - s.sentUs) / 1000.0);
            receive.push_back((decodedUs - s.arrivedUs) / 1000.0);
            speaker.push_back((heardUs - decodedUs) / 1000.0);
        }
    });
    QObject::connect(&a, &OvSoundEngine::packetReady, &sender, [&](const QByteArray &packet) {
        stamp(packet, &Stamps::sentUs);
        sender.publish(topic, packet, 0, false);
    });
    QObject::connect(&receiver, &OvMqttClient::messageArrived, &b, [&](const QString &, const QByteArray &packet) {
        stamp(packet, &Stamps::arrivedUs);
        b.receive(QStringLiteral("a"), packet);
    });
    int ready = 0;
    auto begin = [&]() {
        if (++ready < 2)
            return;
        a.setSending(true);
        a.start();
        b.start();
        // The first second settles the buffers; only what follows counts.
        QTimer::singleShot(1000, qApp, [&]() {
            std::lock_guard<std::mutex> guard(lock);
            delays.clear();
            send.clear();
            broker.clear();
            receive.clear();
            speaker.clear();
        });
        QTimer::singleShot(1000 + seconds * 1000, qApp, &QCoreApplication::quit);
    };
    QObject::connect(&sender, &OvMqttClient::connected, qApp, begin);
    QObject::connect(&receiver, &OvMqttClient::connected, qApp, begin);
    if (!sender.start(so) || !receiver.start(ro)) {
        std::fprintf(stderr, "broker not reached\n");
        return 1;
    }
    qApp->exec();
    a.stop();
    b.stop();
    std::lock_guard<std::mutex> guard(lock);
    if (delays.empty()) {
        std::fprintf(stderr, "no frame was played\n");
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("frames=%zu median_ms=%.1f p95_ms=%.1f split: send=%.1f broker=%.1f receive=%.1f speaker=%.1f\n",
                delays.size(), delays[delays.size() / 2], delays[std::min(delays.size() - 1, delays.size() * 95 / 100)],
                median(send), median(broker), median(receive), median(speaker));
    return 0;
}

int writeSound(const QString &path, int seconds)
{
    const int rate = OvSoundFormat::kSampleRate;
    QVector<qint16> pcm(rate * seconds);
    double phase = 0;
    for (int i = 0; i < pcm.size(); ++i) {
        const double t = double(i) / rate;
        const double pitch = 160 + 60 * std::sin(2 * M_PI * 0.7 * t);
        phase += 2 * M_PI * pitch / rate;
        const double syllable = 0.5 + 0.5 * std::sin(2 * M_PI * 4 * t);
        const double v = syllable * (std::sin(phase) + 0.5 * std::sin(3 * phase) + 0.25 * std::sin(7 * phase));
        pcm[i] = qint16(6000 * v);
    }
    return SoundAnalysis::writeWav(path, pcm, rate).isEmpty() ? 1 : 0;
}

int cpu(const QString &wav, int members)
{
    int rate = 0;
    const QVector<qint16> pcm = SoundAnalysis::readWav(wav, &rate);
    if (pcm.isEmpty() || rate != OvSoundFormat::kSampleRate) {
        std::fprintf(stderr, "need a 48 kHz mono 16-bit WAV\n");
        return 1;
    }
    constexpr int kFrame = OvSoundFormat::kFrameSamples;
    const int frames = pcm.size() / kFrame;
    const double soundS = double(frames) * OvSoundFormat::kFrameMs / 1000.0;

    double t0 = cpuMs();
    OvOpusEncoder encoder;
    QVector<QByteArray> packets;
    packets.reserve(frames);
    for (int f = 0; f < frames; ++f) {
        OvAudioPacket p;
        p.sequence = quint32(f);
        p.captureUs = f;
        p.opus = encoder.encode(pcm.constData() + f * kFrame);
        packets << p.serialize();
    }
    const double encodeMs = cpuMs() - t0;

    t0 = cpuMs();
    std::vector<qint32> acc(kFrame);
    std::vector<qint16> out(kFrame);
    qint64 sink = 0;
    for (int m = 0; m < members; ++m) {
        OvJitterBuffer buffer;
        OvOpusDecoder decoder;
        for (int f = 0; f < frames; ++f) {
            const auto packet = OvAudioPacket::parse(packets[f]);
            buffer.push(packet->sequence, packet->captureUs, packet->opus, qint64(f) * OvSoundFormat::kFrameMs);
            const OvJitterBuffer::Frame frame = buffer.pop();
            QVector<qint16> sound = frame.kind == OvJitterBuffer::Frame::Sound ? decoder.decode(frame.opus)
                                    : frame.kind == OvJitterBuffer::Frame::Lost ? decoder.conceal()
                                                                                : QVector<qint16>();
            if (sound.isEmpty())
                continue;
            sink += OvSoundMix::level(sound.constData(), kFrame);
            std::fill(acc.begin(), acc.end(), 0);
            OvSoundMix::add(acc.data(), sound.constData(), kFrame, 100);
            OvSoundMix::store(out.data(), acc.data(), kFrame);
            sink += out[0];
        }
    }
    const double receiveMs = cpuMs() - t0;
    std::printf("sound_s=%.2f encode_ms_per_s=%.3f member_ms_per_s=%.3f (checksum %lld)\n", soundS, encodeMs / soundS,
                receiveMs / soundS / members, static_cast<long long>(sink));
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv); // the tone's player needs the multimedia plugins of a full application
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("latency"))
        return latency(args.at(2).toInt(), args.at(3).toInt());
    if (args.size() == 4 && args.at(1) == QLatin1String("sound"))
        return writeSound(args.at(2), args.at(3).toInt());
    if (args.size() == 4 && args.at(1) == QLatin1String("cpu"))
        return cpu(args.at(2), qMax(1, args.at(3).toInt()));
    std::fprintf(stderr, "usage: bench_audio latency <broker port> <seconds> | sound <wav> <seconds> | cpu <48 kHz mono wav> <members>\n");
    return 2;
}
