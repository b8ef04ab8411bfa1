#include "OvLocalAudioMixer.h"

#include "OvLiveObject.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

OvLocalAudioMixer::OvLocalAudioMixer(OvLiveObject *liveObject)
    : m_liveObject(liveObject)
{
}

void OvLocalAudioMixer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
}

bool OvLocalAudioMixer::start(const char *utf8Path, int loopback, int replace, int cycles)
{
    Q_UNUSED(loopback);
    Q_UNUSED(replace);
    const QFileInfo file(QString::fromUtf8(utf8Path ? utf8Path : ""));
    const bool accepted = cycles != 0 && file.isFile() && file.isReadable();
    if (!accepted)
        qWarning("vostra: audio mixer cannot play %s", qUtf8Printable(file.filePath()));
    // Listeners wait for the end of the playback; it comes at once here, accepted or not.
    m_liveObject->postSignal(&OvLiveObject::onBGMPlayFinish);
    return accepted;
}

void OvLocalAudioMixer::stop()
{
}

void OvLocalAudioMixer::pause()
{
}

void OvLocalAudioMixer::resume()
{
}

int OvLocalAudioMixer::getDuration() const
{
    return 0;
}

int OvLocalAudioMixer::getPosition() const
{
    return 0;
}

void OvLocalAudioMixer::setPosition(int ms)
{
    Q_UNUSED(ms);
}

int OvLocalAudioMixer::volume() const
{
    return m_volume;
}
