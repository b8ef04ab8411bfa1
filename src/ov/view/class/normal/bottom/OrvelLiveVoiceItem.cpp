/*
 * Plays one sound file through a mixer borrowed from the current live engine. startPlay takes the
 * mixer and starts a timer that polls it for the position; stopping, finishing or losing the
 * engine ends in resetPlay, which gives the pointer up. The pointer is set exactly while m_playing
 * is true, and liveMixer checks it against the current engine before it is used. Dragging the
 * slider halts the polling, and releasing it seeks and restarts the polling after a delay.
 */
#include "view/class/normal/bottom/OrvelLiveVoiceItem.h"

#include "OvLiveEngineManager.h"
#include "view/component/MySlider.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by all rows. Zero or less means the built-in value, so 0 gives 41 ms ticks and a 1000 ms
// wait.
int g_progressMs = 0;
int g_seekResumeMs = 0;

int progressInterval() { return g_progressMs > 0 ? g_progressMs : OrvelLiveVoiceItem::kProgressMs; }
int seekResumeDelay() { return g_seekResumeMs > 0 ? g_seekResumeMs : OrvelLiveVoiceItem::kSeekResumeMs; }

// Asked anew each time and not stored, so that liveMixer can notice a replaced engine. Callers
// must expect null.
IOvLiveEngine *currentEngine() { return OvLiveEngineManager::instance().getLiveEngine(); }
} // namespace

void OrvelLiveVoiceItem::setIntervalsForTesting(int progressMs, int seekResumeMs)
{
    // A timer already running keeps its old interval until it is next started.
    g_progressMs = progressMs;
    g_seekResumeMs = seekResumeMs;
}

OrvelLiveVoiceItem::OrvelLiveVoiceItem(QWidget *parent)
    : QWidget(parent)
{
    // Must come first, since the connections below need the widgets it creates.
    buildForm();
    m_progress.setInterval(progressInterval());
    connect(&m_progress, &QTimer::timeout, this, &OrvelLiveVoiceItem::onProgressTimer);
    connect(m_btnPlay, &QPushButton::clicked, this, &OrvelLiveVoiceItem::onPlayClicked);
    connect(m_slider, &QSlider::sliderPressed, this, &OrvelLiveVoiceItem::onSliderPressed);
    connect(m_slider, &QSlider::sliderMoved, this, &OrvelLiveVoiceItem::onSliderMoved);
    connect(m_slider, &QSlider::sliderReleased, this, &OrvelLiveVoiceItem::onSliderReleased);
}

OrvelLiveVoiceItem::~OrvelLiveVoiceItem() = default;

void OrvelLiveVoiceItem::buildForm()
{
    setObjectName(QStringLiteral("OrvelLiveVoiceItem"));
    resize(249, 62);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("voiceItemBackground"));
    background->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(background);
    auto *row = new QHBoxLayout(background);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    m_btnPlay = new QPushButton(background);
    m_btnPlay->setObjectName(QStringLiteral("btnPlay"));
    m_btnPlay->setFixedSize(24, 24);
    m_btnPlay->setCursor(Qt::PointingHandCursor);
    m_btnPlay->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_btnPlay);
    auto *column = new QVBoxLayout();
    column->setSpacing(2);
    m_lblName = new QLabel(QStringLiteral("Audio_1"), background);
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_lblName->setTextFormat(Qt::PlainText); // names come from the class information
    column->addWidget(m_lblName);
    auto *line = new QHBoxLayout();
    line->setSpacing(4);
    m_lblCurrent = new QLabel(QStringLiteral("00:00"), background);
    m_lblCurrent->setObjectName(QStringLiteral("lblCurrentTime"));
    line->addWidget(m_lblCurrent);
    m_slider = new MySlider(Qt::Horizontal, background);
    m_slider->setObjectName(QStringLiteral("sliderProgress"));
    // The slider counts whole percent, so a seek in a 200 s file moves in steps of 2 s.
    m_slider->setRange(0, 100);
    m_slider->setPageStep(1);
    line->addWidget(m_slider, 1);
    m_lblTotal = new QLabel(QStringLiteral("00:00"), background);
    m_lblTotal->setObjectName(QStringLiteral("lblTotalTime"));
    line->addWidget(m_lblTotal);
    column->addLayout(line);
    row->addLayout(column, 1);
    setStyleSheet(QStringLiteral(
        "#voiceItemBackground { background-color: #cccccc; border-radius: 4px; }"
        "#lblName { font: bold 12px; color: rgb(49, 49, 49); }"
        "#lblCurrentTime, #lblTotalTime { font-size: 12px; }"
        "#sliderProgress::groove:horizontal { height: 4px; background: #ffffff; border-radius: 2px; }"
        "#sliderProgress::sub-page:horizontal { background: #ff320e; border-radius: 2px; }"
        "#sliderProgress::handle:horizontal { width: 12px; height: 12px; margin: -4px 0; border-radius: 6px;"
        " background: #ff320e; }"));
    refreshState();
}

void OrvelLiveVoiceItem::setVoiceInfo(const OrvelVoiceInfo &voice)
{
    m_name = voice.name;
    m_url = voice.url;
    m_localPath = voice.localPath;
    m_downloaded = voice.downloaded;
    refreshState();
}

void OrvelLiveVoiceItem::setDownloaded()
{
    m_downloaded = true;
    refreshState();
}

void OrvelLiveVoiceItem::refreshState()
{
    // A null name keeps the label's current text, while an empty but non-null one clears it.
    if (!m_name.isNull())
        m_lblName->setText(m_name);
    // Set before setChecked, which a button that is not checkable ignores. Checked means playing
    // and shows the pause icon.
    m_btnPlay->setCheckable(m_downloaded);
    m_btnPlay->setChecked(m_downloaded && m_playing && !m_paused);
    if (m_downloaded)
        m_btnPlay->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(:/image/class/icon_audio_play.png); }"
                                                "QPushButton:checked { border-image: url(:/image/class/icon_audio_pause.png); }"));
    else
        m_btnPlay->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(:/image/class/icon_audio_download.png); }"));
}

void OrvelLiveVoiceItem::onPlayClicked()
{
    if (!m_downloaded) {
        emit onDownload(m_url);
        return;
    }
    // A checkable button has already flipped itself when clicked arrives, so pausing and resuming
    // need not touch its look.
    if (!m_playing)
        startPlay();
    else if (!m_paused)
        pausePlay();
    else
        resumePlay();
}

void OrvelLiveVoiceItem::listenTo(OvLiveObject *liveObject)
{
    // The connection outlives a playback, so starting again on the same object must not connect
    // twice. The QPointer turns null by itself when the object is destroyed, which skips the
    // disconnect below.
    if (m_liveObject == liveObject)
        return;
    if (m_liveObject)
        disconnect(m_liveObject, &OvLiveObject::onBGMPlayFinish, this, &OrvelLiveVoiceItem::onPlayFinish);
    m_liveObject = liveObject;
    if (liveObject)
        connect(liveObject, &OvLiveObject::onBGMPlayFinish, this, &OrvelLiveVoiceItem::onPlayFinish, Qt::UniqueConnection);
}

IOvLiveAudioMixer *OrvelLiveVoiceItem::liveMixer()
{
    if (!m_mixer)
        return nullptr;
    IOvLiveEngine *engine = currentEngine();
    // Only the addresses are compared; the held mixer is not called until it has matched. Callers
    // that get null must stop there, as the row may just have been reset to idle.
    if (!engine || engine->audioMixer() != m_mixer) {
        // The engine that lent the mixer is gone or replaced: never touch its mixer again.
        m_mixer = nullptr;
        resetPlay();
        return nullptr;
    }
    return m_mixer;
}

void OrvelLiveVoiceItem::startPlay()
{
    IOvLiveEngine *engine = currentEngine();
    IOvLiveAudioMixer *mixer = engine ? engine->audioMixer() : nullptr;
    if (!mixer) {
        // Undoes the flip made by the press, so the row does not look as if it were playing.
        m_btnPlay->setChecked(false);
        return;
    }
    qInfo() << "OrvelLiveVoiceItem::startPlay...";
    // Rows on one engine share its mixer, so a stop from another row after start() would end this
    // playback.
    emit onAudioPlay(); // every other row stops first
    listenTo(engine->liveObject());
    // Taken only after the signal: should that reach this row too, its stopPlay finds no mixer and
    // does nothing.
    m_mixer = mixer;
    mixer->setVolume(kVolume);
    // The UTF-8 buffer lives only until this call returns.
    mixer->start(m_localPath.toUtf8().constData(), 0, 0, 1);
    m_playing = true;
    m_paused = false;
    m_progress.start(progressInterval());
    m_btnPlay->setChecked(true);
}

void OrvelLiveVoiceItem::pausePlay()
{
    IOvLiveAudioMixer *mixer = liveMixer();
    if (!mixer)
        return;
    qInfo() << "OrvelLiveVoiceItem::pausePlay...";
    mixer->pause();
    m_paused = true;
    // The labels and the slider keep the last polled position while paused.
    m_progress.stop();
}

void OrvelLiveVoiceItem::resumePlay()
{
    IOvLiveAudioMixer *mixer = liveMixer();
    if (!mixer)
        return;
    qInfo() << "OrvelLiveVoiceItem::resumePlay...";
    mixer->resume();
    m_paused = false;
    m_progress.start(progressInterval());
}

void OrvelLiveVoiceItem::onPlayFinish()
{
    // An idle row stays connected and hears the end of other rows' playback, which it must ignore.
    if (!m_mixer)
        return;
    qInfo() << "OrvelLiveVoiceItem::onPlayFinish()";
    stopPlay();
}

void OrvelLiveVoiceItem::stopPlay()
{
    IOvLiveAudioMixer *mixer = liveMixer();
    if (!mixer)
        return;
    // The time has to be read before resetPlay sets the label back to 00:00.
    qInfo().noquote() << "OrvelLiveVoiceItem::stopPlay... at" << m_lblCurrent->text();
    mixer->stop();
    resetPlay();
}

void OrvelLiveVoiceItem::resetPlay()
{
    // Touches only the row's own state and never calls the mixer, so it also works when the engine
    // is gone. The download state and the finish connection are kept.
    m_mixer = nullptr;
    m_playing = false;
    m_paused = false;
    m_duration = 0;
    m_progress.stop();
    m_lblCurrent->setText(QStringLiteral("00:00"));
    m_lblTotal->setText(QStringLiteral("00:00"));
    m_slider->setValue(0);
    m_btnPlay->setChecked(false);
}

void OrvelLiveVoiceItem::onEngineSwitched()
{
    if (!m_downloaded)
        return;
    // The old engine's mixer is not told to stop: it went with its engine.
    if (IOvLiveEngine *engine = currentEngine())
        listenTo(engine->liveObject());
    resetPlay();
}

void OrvelLiveVoiceItem::onProgressTimer()
{
    if (m_paused)
        return;
    IOvLiveAudioMixer *mixer = liveMixer();
    if (!mixer)
        return;
    m_duration = mixer->getDuration();
    const int position = mixer->getPosition();
    // At 45000 of 180000 ms this gives 0.25 * 100 = 25. A duration of 0 gives 0 and avoids the
    // division.
    const int value = m_duration > 0 ? int(double(position) / m_duration * m_slider->maximum()) : 0;
    m_slider->setValue(value);
    const QString shown = formatTime(position);
    // Once a second of playing, not every tick.
    if (shown != m_lblCurrent->text())
        qInfo().noquote() << QStringLiteral("voice \"%1\" at %2 of %3").arg(m_lblName->text(), shown, formatTime(m_duration));
    m_lblCurrent->setText(shown);
    m_lblTotal->setText(formatTime(m_duration));
}

void OrvelLiveVoiceItem::onSliderPressed()
{
    // Otherwise the next tick would pull the handle back to the playing position.
    m_progress.stop();
}

void OrvelLiveVoiceItem::onSliderMoved(int value)
{
    // Only the label follows the drag; the mixer is not moved until release. Value 50 of 180000 ms
    // shows 01:30. The product is 64-bit because times 100 an int would overflow for files longer
    // than about 5 h 57 min.
    m_lblCurrent->setText(formatTime(int(qint64(m_duration) * value / m_slider->maximum())));
    m_lblTotal->setText(formatTime(m_duration));
}

void OrvelLiveVoiceItem::onSliderReleased()
{
    IOvLiveAudioMixer *mixer = liveMixer();
    if (!mixer)
        return;
    qInfo() << "OrvelLiveVoiceItem::onSliderReleased...";
    // A paused row seeks too, but its polling stays off until it is resumed.
    mixer->setPosition(int(qint64(m_duration) * m_slider->value() / m_slider->maximum()));
    // Bound to the row: nothing happens once the row is gone.
    QTimer::singleShot(seekResumeDelay(), this, [this] {
        // The row may have been stopped, paused or resumed during the wait, so the state is
        // checked again. A timer that already runs is left alone.
        if (m_mixer && !m_paused && !m_progress.isActive())
            m_progress.start(progressInterval());
    });
}

QString OrvelLiveVoiceItem::formatTime(int ms)
{
    // Fractions of a second are cut: 61999 ms gives 01:01. Minutes do not roll over into hours, so
    // 3600000 ms gives 60:00, and two digits are a minimum, so 100 minutes give 100:00.
    const int minutes = ms / 60000;
    const int seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}
