/*
 * Lets the user pick a mask size with a slider and a button at each end. Buttons and dragging both
 * end in the slider's value; its change signal runs onSliderChange, which disables the button at a
 * reached end and emits sigMaskChange. Set the maximum before calling resetSlider, which relies on
 * it.
 */
#include "view/class/normal/courseware/OrvelMaskControlWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>

namespace {
constexpr int kMinimumSide = 50;
constexpr int kStartSide = 100;
// A button press moves the slider by this share of its range.
constexpr int kStepsPerRange = 75;
} // namespace

OrvelMaskControlWidget::OrvelMaskControlWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelMaskControlWidget"));
    setFixedSize(300, 36);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setStyleSheet(QStringLiteral(
        "QPushButton { border: none; }\n"
        "QPushButton#btnDecrease { border-image: url(:/image/class/mask_small_on.png); }\n"
        "QPushButton#btnDecrease:disabled { border-image: url(:/image/class/mask_small_off.png); }\n"
        "QPushButton#btnIncrease { border-image: url(:/image/class/mask_big_on.png); }\n"
        "QPushButton#btnIncrease:disabled { border-image: url(:/image/class/mask_big_off.png); }\n"
        "QSlider#sliderControl::groove:horizontal { border-image: url(:/image/class/mask_slider2.png); height: 4px; }\n"
        "QSlider#sliderControl::handle:horizontal { image: url(:/image/class/mask_slider1.png); width: 12px;"
        " height: 18px; margin: -7px 0; }\n"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(13);
    m_btnDecrease = new QPushButton(this);
    m_btnDecrease->setObjectName(QStringLiteral("btnDecrease"));
    m_btnDecrease->setFixedSize(36, 36);
    m_btnDecrease->setCursor(Qt::PointingHandCursor);
    m_btnDecrease->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_btnDecrease);
    m_sliderControl = new QSlider(Qt::Horizontal, this);
    m_sliderControl->setObjectName(QStringLiteral("sliderControl"));
    m_sliderControl->setFixedWidth(202);
    m_sliderControl->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_sliderControl);
    m_btnIncrease = new QPushButton(this);
    m_btnIncrease->setObjectName(QStringLiteral("btnIncrease"));
    m_btnIncrease->setFixedSize(36, 36);
    m_btnIncrease->setCursor(Qt::PointingHandCursor);
    m_btnIncrease->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_btnIncrease);

    // The buttons only move the slider, so sigMaskChange has this one source and is not emitted
    // twice for a press.
    connect(m_sliderControl, &QSlider::valueChanged, this, &OrvelMaskControlWidget::onSliderChange);
    connect(m_btnDecrease, &QPushButton::clicked, this, &OrvelMaskControlWidget::onDecrease);
    connect(m_btnIncrease, &QPushButton::clicked, this, &OrvelMaskControlWidget::onIncrease);
}

// A maximum below the present value pulls the value down with it, which emits sigMaskChange.
void OrvelMaskControlWidget::setSliderMaximum(int maximum) { m_sliderControl->setMaximum(maximum); }
int OrvelMaskControlWidget::sliderMaximum() const { return m_sliderControl->maximum(); }
int OrvelMaskControlWidget::sliderValue() const { return m_sliderControl->value(); }

// QSlider clamps the start value to its range: with a maximum of 300 it becomes 100 and both
// buttons are on, with 100 it sits at the end and the increase button is off. A maximum below 50
// is raised to 50 by setMinimum.
void OrvelMaskControlWidget::resetSlider()
{
    m_sliderControl->setMinimum(kMinimumSide);
    m_sliderControl->setValue(kStartSide);
    // An unchanged value emits nothing, but the maximum may have moved since the last reset.
    m_btnDecrease->setEnabled(m_sliderControl->value() != m_sliderControl->minimum());
    m_btnIncrease->setEnabled(m_sliderControl->value() != m_sliderControl->maximum());
}

void OrvelMaskControlWidget::onSliderChange(int value)
{
    m_btnDecrease->setEnabled(value != m_sliderControl->minimum());
    m_btnIncrease->setEnabled(value != m_sliderControl->maximum());
    emit sigMaskChange(value);
}

// The step is a whole number taken from the maximum: 600 gives 8. From 52 the slider is asked for
// 44, stops at the minimum of 50, and the button turns off.
void OrvelMaskControlWidget::onDecrease()
{
    m_sliderControl->setValue(m_sliderControl->value() - m_sliderControl->maximum() / kStepsPerRange);
}

// The same step upwards: with a maximum of 600, a press at 596 asks for 604 and ends at 600. A
// press that leaves the value unchanged emits nothing.
void OrvelMaskControlWidget::onIncrease()
{
    m_sliderControl->setValue(m_sliderControl->value() + m_sliderControl->maximum() / kStepsPerRange);
}
