/*
 * Ties a vertical slider to a label and reports each change of level through onVolumeChange. The
 * slider's value is the only stored level. A user's move and a call to setVolumeLevel both end in
 * onSliderValueChanged, which updates the label and emits the signal, provided the value really
 * changed.
 */
#include "view/class/normal/bottom/OrvelLiveVolume.h"

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

OrvelLiveVolume::OrvelLiveVolume(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveVolume"));
    setFixedSize(40, 220);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "#OrvelLiveVolume { border-image: url(:/image/class/pbbackground.png); }\n"
        "QLabel#labelVolume { color: white; font-size: 14px; }\n"
        "QSlider#volumeSlider::groove:vertical { background: rgba(255, 255, 255, 60); width: 4px; border-radius: 2px; }\n"
        "QSlider#volumeSlider::sub-page:vertical { background: rgba(255, 255, 255, 60); border-radius: 2px; }\n"
        "QSlider#volumeSlider::add-page:vertical { background: #f06450; border-radius: 2px; }\n"
        "QSlider#volumeSlider::handle:vertical { background: white; height: 12px; width: 12px; margin: 0 -4px;"
        " border-radius: 6px; }\n"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 14);
    layout->setSpacing(6);
    m_label = new QLabel(QStringLiteral("x1"), this);
    m_label->setObjectName(QStringLiteral("labelVolume"));
    m_label->setFixedWidth(25);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    m_volumeSlider = new QSlider(Qt::Vertical, this);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    // A new slider stands at 0, so this range moves it to 1, the level the label already shows.
    // The signal is connected further down, so this first move isn't reported.
    m_volumeSlider->setRange(1, 4);
    // The default page step of 10 would jump from one end of this range to the other.
    m_volumeSlider->setPageStep(1);
    m_volumeSlider->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_volumeSlider, 1, Qt::AlignHCenter);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &OrvelLiveVolume::onSliderValueChanged);
}

void OrvelLiveVolume::onSliderValueChanged(int value)
{
    m_label->setText(QStringLiteral("x%1").arg(value));
    emit onVolumeChange(value);
}

void OrvelLiveVolume::setVolumeLevel(int level)
{
    // The slider would clamp a stored level out of range; the label must show what it holds.
    level = qBound(m_volumeSlider->minimum(), level, m_volumeSlider->maximum());
    // Written directly because setValue emits nothing when the value stays the same. A level of 9
    // becomes 4 and shows "x4" even if the slider already stood at 4.
    m_label->setText(QStringLiteral("x%1").arg(level));
    m_volumeSlider->setValue(level);
}

int OrvelLiveVolume::volumeLevel() const
{
    return m_volumeSlider->value();
}
