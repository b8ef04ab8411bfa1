/*
 * Each operation writes a "mixer.<operation>" entry into the engine's shared call list and plays
 * nothing. The getters answer from two stored numbers, which the setters at the end change without
 * leaving an entry.
 */
#include "OvRecordingAudioMixer.h"

#include "OvRecordingLiveEngine.h"

OvRecordingAudioMixer::OvRecordingAudioMixer(const OvRecordingLiveEngine *engine)
    : m_engine(engine)
{
}

void OvRecordingAudioMixer::setVolume(int volume)
{
    m_engine->record(QStringLiteral("mixer.setVolume"), {volume});
}

bool OvRecordingAudioMixer::start(const char *utf8Path, int loopback, int replace, int cycles)
{
    // A null path is recorded as an empty string, so the entry has four arguments in either case.
    m_engine->record(QStringLiteral("mixer.start"), {QString::fromUtf8(utf8Path ? utf8Path : ""), loopback, replace, cycles});
    return true;
}

void OvRecordingAudioMixer::stop()
{
    m_engine->record(QStringLiteral("mixer.stop"));
}

void OvRecordingAudioMixer::pause()
{
    m_engine->record(QStringLiteral("mixer.pause"));
}

void OvRecordingAudioMixer::resume()
{
    m_engine->record(QStringLiteral("mixer.resume"));
}

int OvRecordingAudioMixer::getDuration() const
{
    // The true marks a query, which actionNames() leaves out.
    m_engine->record(QStringLiteral("mixer.getDuration"), {}, true);
    return m_duration;
}

int OvRecordingAudioMixer::getPosition() const
{
    m_engine->record(QStringLiteral("mixer.getPosition"), {}, true);
    return m_position;
}

void OvRecordingAudioMixer::setPosition(int ms)
{
    m_engine->record(QStringLiteral("mixer.setPosition"), {ms});
    // A later getPosition() returns this value unchanged, even beyond the duration.
    m_position = ms;
}

void OvRecordingAudioMixer::setDuration(int ms)
{
    m_duration = ms;
}

void OvRecordingAudioMixer::setReportedPosition(int ms)
{
    m_position = ms;
}
