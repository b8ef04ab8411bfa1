/*
 * Runs a like effect as a timer-driven sequence in a modal, translucent dialog: startEffect picks
 * the asset and starts sound and timer, onFrameTimer steps through the pictures and then starts
 * the shrink animation, whose end accepts the dialog. The frame counter is not reset, so one
 * object plays one effect.
 */
#include "view/class/like/OrvelLiveLikeEffect.h"

#include "OvLiveEngineManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QPropertyAnimation>

namespace {
int g_frameMs = 0;
int g_shrinkMs = 0;

int frameInterval() { return g_frameMs > 0 ? g_frameMs : OrvelLiveLikeEffect::kFrameIntervalMs; }
int shrinkTime() { return g_shrinkMs > 0 ? g_shrinkMs : OrvelLiveLikeEffect::kShrinkMs; }
} // namespace

void OrvelLiveLikeEffect::setTimingForTesting(int frameMs, int shrinkMs)
{
    g_frameMs = frameMs;
    g_shrinkMs = shrinkMs;
}

OrvelLiveLikeEffect::OrvelLiveLikeEffect(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowModal);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("likeEffectPicture"));
    m_label->resize(450, 386);

    const QString dir = QCoreApplication::applicationDirPath();
    const struct
    {
        int type;
        const char *sound;
        const char *name;
    } rows[] = {{1, "/audioTest/praiseSoundEffect.mp3", "trophy"}, {2, "/audioTest/love.mp3", "love"},
                {3, "/audioTest/fairyStick.mp3", "fairyStick"},   {4, "/audioTest/car.mp3", "car"},
                {5, "/audioTest/great.mp3", "great"},             {6, "/audioTest/thumbs.mp3", "thumbs"}};
    for (const auto &row : rows) {
        const QString name = QLatin1String(row.name);
        // The style prefix is left open on purpose: for type 2 it ends in "love/love", and
        // onFrameTimer adds for example "_3.png);" to complete it.
        m_assets.insert(row.type, OrvelLikeEffectAsset{15, dir + QLatin1String(row.sound),
                                                       QStringLiteral("border-image: url(:/image/%1/%1").arg(name)});
    }
    m_frameTimer.setInterval(frameInterval());
    connect(&m_frameTimer, &QTimer::timeout, this, &OrvelLiveLikeEffect::onFrameTimer);
}

OrvelLiveLikeEffect::~OrvelLiveLikeEffect() = default;

void OrvelLiveLikeEffect::startEffect(int type, QPoint globalPos)
{
    const OrvelLikeEffectAsset asset = m_assets.value(type); // an unknown type shows no frame
    m_frameCount = asset.frameCount;
    m_soundPath = asset.soundPath;
    m_imageStyle = asset.imageStyle;
    // Converted once, from the dialog's position at this moment, so the dialog has to be in place
    // before the call.
    m_target = mapFromGlobal(globalPos);
    if (!m_assets.contains(type)) {
        // No sound either: an empty start would fail and end a teaching-audio row that plays.
        qWarning() << "like effect of unknown type" << type;
    } else if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine()) {
        if (IOvLiveAudioMixer *mixer = engine->audioMixer())
            mixer->start(m_soundPath.toUtf8().constData(), 1, 1, 1);
    }
    m_frameTimer.start(frameInterval());
}

void OrvelLiveLikeEffect::onFrameTimer()
{
    const int w = m_label->width();
    const int h = m_label->height();
    // With 15 frames at 41 ms the last picture appears after about 615 ms. The 16th tick, at about
    // 656 ms, starts the 600 ms shrink.
    if (m_frame < m_frameCount) {
        ++m_frame;
        m_label->setStyleSheet(QStringLiteral("%1_%2.png);").arg(m_imageStyle).arg(m_frame));
        // Centres the picture at three eighths of the width, 100 pixels above the bottom. In a
        // 1120 x 652 dialog the 450 x 386 label goes to x = 420 - 225 = 195 and y = 652 - 386 -
        // 100 = 166.
        m_label->move(width() * 3 / 8 - w / 2, height() - h - 100);
        return;
    }
    m_frameTimer.stop();
    if (m_shrink)
        return;
    auto *shrink = new QPropertyAnimation(m_label, "geometry", this);
    m_shrink = shrink;
    shrink->setDuration(shrinkTime());
    shrink->setStartValue(m_label->geometry());
    // Ends at a sixth of the size, centred on the target: for a target of (500, 300) the rectangle
    // starts at (463, 268) and measures 75 x 64.
    shrink->setEndValue(QRect(m_target.x() - w / 12, m_target.y() - h / 12, w / 6, h / 6));
    connect(shrink, &QPropertyAnimation::finished, this, &QDialog::accept);
    shrink->start();
}
