/*
 * Builds a virtual microphone from two PulseAudio modules and plays a generated tone into it.
 * start loads the modules, writes the tone to a WAV file and plays that file into the sink, from
 * where it reaches the source. The module ids printed by pactl stay in m_modules for the
 * destructor, and silence drops only the player, so a later start can play another tone on the
 * same devices.
 */
#include "ToneMicrophone.h"

#include "OvLocalDeviceManager.h"
#include "OvTestSoundPlayer.h"
#include "SoundAnalysis.h"
#include "TestSupport.h"

#include <QAudioDeviceInfo>
#include <QProcess>
#include <QtTest>

namespace {
// ok must not be null, as it is written on every call. For load-module the returned text is the
// new module's id.
QString pactlOut(const QStringList &args, bool *ok)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    *ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

ToneMicrophone::ToneMicrophone(const QString &name)
    : m_name(name)
{
}

ToneMicrophone::~ToneMicrophone()
{
    // The player goes before the sink it plays into, and the modules go in reverse order because
    // the source is built on the sink's monitor.
    m_player.reset();
    bool ok = false;
    for (auto it = m_modules.crbegin(); it != m_modules.crend(); ++it)
        pactlOut({QStringLiteral("unload-module"), *it}, &ok);
}

bool ToneMicrophone::start(double frequency, double amplitude)
{
    const QString feed = m_name + QStringLiteral("_feed");
    bool ok = false;
    // A filled list makes a later start go straight to the tone.
    if (m_modules.isEmpty()) {
        m_modules << pactlOut({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                               QStringLiteral("sink_name=") + feed}, &ok);
        if (!ok) {
            m_error = QStringLiteral("null sink not loaded");
            return false;
        }
        m_modules << pactlOut({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                               QStringLiteral("master=") + feed + QStringLiteral(".monitor"),
                               QStringLiteral("source_name=") + m_name}, &ok);
        if (!ok) {
            m_error = QStringLiteral("remap source not loaded");
            return false;
        }
    }
    // One second of a whole number of periods loops without a click (44.1 kHz stereo, the player's format).
    const int rate = 44100;
    // The sample count equals the rate, so 440 Hz fits exactly 440 periods into the loop.
    QVector<qint16> mono = SoundAnalysis::sine(frequency, rate, rate, amplitude);
    QVector<qint16> stereo;
    stereo.reserve(mono.size() * 2);
    for (qint16 s : mono)
        stereo << s << s;
    QByteArray wav = SoundAnalysis::toBytes(stereo);
    const QString path = TestSupport::testTmpDir() + QStringLiteral("/%1-%2.raw").arg(m_name).arg(frequency);
    // The player decodes files: give it a WAV (stereo header written by hand).
    QByteArray file("RIFF");
    auto u32 = [&file](quint32 v) { file.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&file](quint16 v) { file.append(reinterpret_cast<const char *>(&v), 2); };
    // The 36 are the header bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head.
    u32(quint32(36 + wav.size()));
    file.append("WAVEfmt ");
    // Plain PCM in two channels of 16 bits: 4 bytes per frame, 176400 bytes per second.
    u32(16); u16(1); u16(2); u32(rate); u32(rate * 4); u16(4); u16(16);
    file.append("data");
    u32(quint32(wav.size()));
    file.append(wav);
    TestSupport::writeFile(path + QStringLiteral(".wav"), file);
    // The assignment destroys an earlier player, which ends its tone.
    m_player = std::make_unique<OvTestSoundPlayer>();
    m_player->play(path + QStringLiteral(".wav"), OvLocalDeviceManager::audioDevice(OvAudioMode::Output, feed));
    // A player that turns inactive ends the wait early; the second check tells that case from a
    // tone that is playing.
    if (!QTest::qWaitFor([this]() { return m_player->processedUSecs() > 0 || !m_player->isActive(); }, 10000)
        || !m_player->isActive()) {
        m_error = QStringLiteral("the tone did not start");
        return false;
    }
    return true;
}

void ToneMicrophone::silence()
{
    m_player.reset();
}
