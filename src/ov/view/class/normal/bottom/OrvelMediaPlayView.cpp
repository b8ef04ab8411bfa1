/*
 * Hosts the player's picture and mirrors the playback state in a control strip. Binding to the
 * controller comes after the form is built. startPlay needs the picture from setVideoOutput and
 * the path from setFilePath, so both must be set first. The button's playStatus property names
 * what the next click will do, and onPlay reads it to choose between resume and pause. Times are
 * in milliseconds throughout.
 */
#include "view/class/normal/bottom/OrvelMediaPlayView.h"

#include "controller/OrvelMediaPlayController.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

OrvelMediaPlayView::OrvelMediaPlayView(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::MEDIA))
{
    // Binding can call back into the window, for example with the picture, so the form must be
    // complete before it.
    buildForm();
    setWindowTitle(tr("Video"));
    if (IOrvelCtroller *bound = getController())
        bound->setupView(this);
    m_controlStrip->hide();
    // Changing the window flags hides a widget that is already shown, so the window has to be
    // shown after this.
    setWindowFlags(Qt::FramelessWindowHint);
}

OrvelMediaPlayView::~OrvelMediaPlayView() = default;

void OrvelMediaPlayView::buildForm()
{
    setObjectName(QStringLiteral("OrvelMediaPlayView"));
    resize(763, 603);
    setStyleSheet(QStringLiteral("#OrvelMediaPlayView { background-color: #000000; }"));
    setAttribute(Qt::WA_StyledBackground, true);
    // Kept as a member because startPlay later inserts the picture above the strip.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_controlStrip = new QWidget(this);
    m_controlStrip->setObjectName(QStringLiteral("wdtControlContainer"));
    m_controlStrip->setFixedHeight(30);
    m_controlStrip->setAttribute(Qt::WA_StyledBackground, true);
    m_controlStrip->setStyleSheet(QStringLiteral(
        "#wdtControlContainer { background-color: rgb(216, 216, 216); }"
        "#btnPlayPause { border: none; border-image: url(:/image/class/icon_audio_play.png); }"
        "#btnPlayPause[playStatus=\"play\"] { border-image: url(:/image/class/icon_audio_play.png); }"
        "#btnPlayPause[playStatus=\"pause\"] { border-image: url(:/image/class/icon_audio_pause.png); }"));
    auto *strip = new QHBoxLayout(m_controlStrip);
    strip->setContentsMargins(12, 0, 18, 0);
    m_btnPlayPause = new QPushButton(m_controlStrip);
    m_btnPlayPause->setObjectName(QStringLiteral("btnPlayPause"));
    m_btnPlayPause->setFixedSize(24, 24);
    m_btnPlayPause->setFocusPolicy(Qt::NoFocus);
    strip->addWidget(m_btnPlayPause);
    m_slider = new QSlider(Qt::Horizontal, m_controlStrip);
    m_slider->setObjectName(QStringLiteral("sliderMedia"));
    strip->addWidget(m_slider, 1);
    m_lblPosition = new QLabel(QStringLiteral("00:00"), m_controlStrip);
    m_lblPosition->setObjectName(QStringLiteral("lblPosition"));
    strip->addWidget(m_lblPosition);
    m_layout->addWidget(m_controlStrip);
}

// Gives null without a controller or with one of another type, so each caller checks the result.
OrvelMediaPlayController *OrvelMediaPlayView::controller() const
{
    return dynamic_cast<OrvelMediaPlayController *>(getController());
}

// Only stores the path; the player receives it at the next startPlay.
void OrvelMediaPlayView::setFilePath(const QString &path)
{
    m_filePath = path;
}

void OrvelMediaPlayView::setVideoOutput(QWidget *output)
{
    // The first picture stays for the life of the window; null and later ones are ignored.
    if (m_videoOutput || !output)
        return;
    m_videoOutput = output;
    // As the Qt parent, the window now also deletes the picture when it is destroyed.
    m_videoOutput->setParent(this);
    m_videoOutput->setObjectName(QStringLiteral("videoOutput"));
}

void OrvelMediaPlayView::startPlay()
{
    // Without a picture nothing starts, not even the sound.
    if (!m_videoOutput)
        return;
    setSliderMinimum(0);
    // Playback begins at once, so the next click has to mean pause.
    m_btnPlayPause->setProperty("playStatus", QStringLiteral("pause"));
    // Index 0 puts the picture above the strip, and the stretch of 1 gives it all the remaining
    // height.
    m_layout->insertWidget(0, m_videoOutput, 1);
    if (OrvelMediaPlayController *player = controller()) {
        // The file goes in first, so that play starts on the path stored last.
        player->setFile(m_filePath);
        player->play();
    }
    // startPlay may run again for another file. A second connection would call onPlay twice per
    // click, and the second call would undo the first.
    connect(m_btnPlayPause, &QPushButton::clicked, this, &OrvelMediaPlayView::onPlay, Qt::UniqueConnection);
}

void OrvelMediaPlayView::onPlay()
{
    const QString status = m_btnPlayPause->property("playStatus").toString();
    OrvelMediaPlayController *player = controller();
    // A click during playback finds "pause", changes it to "play" and pauses the player; the next
    // click reverses this. Before startPlay the property is empty and neither branch runs.
    if (status == QLatin1String("play")) {
        m_btnPlayPause->setProperty("playStatus", QStringLiteral("pause"));
        if (player)
            player->resume();
    } else if (status == QLatin1String("pause")) {
        m_btnPlayPause->setProperty("playStatus", QStringLiteral("play"));
        if (player)
            player->pause();
    }
    // The icon depends on the property, and Qt evaluates that selector again only when the button
    // is polished anew.
    m_btnPlayPause->style()->unpolish(m_btnPlayPause);
    m_btnPlayPause->style()->polish(m_btnPlayPause);
}

void OrvelMediaPlayView::setSliderMinimum(int value)
{
    m_slider->setMinimum(value);
}

void OrvelMediaPlayView::setSliderMaximum(int value)
{
    // A duration of 60000 gives a maximum of 59900.
    m_slider->setMaximum(value - 100);
}

QString OrvelMediaPlayView::formatPosition(qint64 positionMs)
{
    // Negative positions count as 0 and fractions of a second are dropped. For example, 3725000 ms
    // is 3725 s, which gives 1 h, 2 min and 5 s, or "01:02:05"; 65000 ms gives "01:05".
    const qint64 seconds = qMax<qint64>(0, positionMs / 1000);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 secs = seconds % 60;
    if (hours == 0)
        return QString::asprintf("%02lld:%02lld", minutes, secs);
    return QString::asprintf("%02lld:%02lld:%02lld", hours, minutes, secs);
}

void OrvelMediaPlayView::showPosition(qint64 positionMs)
{
    // While the user holds the handle it isn't moved, though the label goes on. The position is
    // clamped as a 64-bit value, so the cast to int can't overflow.
    if (!m_slider->isSliderDown())
        m_slider->setValue(int(qBound<qint64>(m_slider->minimum(), positionMs, m_slider->maximum())));
    m_lblPosition->setText(formatPosition(positionMs));
}

void OrvelMediaPlayView::closeEvent(QCloseEvent *event)
{
    // Emitted before the base class handles the event, so directly connected receivers run while
    // the window is still open.
    emit sigClose();
    QWidget::closeEvent(event);
}
