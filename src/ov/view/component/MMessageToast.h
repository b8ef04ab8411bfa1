#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// A short tip over a window: fades in, stays, fades out and deletes itself. The fades are driven
// by our own steps over one clock (not by a property animation), so that tests can walk through
// them without waiting, and so that a window without a compositor still ends the toast in time.
class MMessageToast : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;

    static constexpr int kFadeMs = 1000;   // length of each fade
    static constexpr int kVisibleMs = 4000; // from showing to the start of the fade-out
    static constexpr int kStepMs = 40;      // how often the opacity is updated

    // Shows one toast centred over the parent and returns at once. Each call makes a new toast.
    static MMessageToast *showMessage(const QString &text, QWidget *parent);

    // Tests shorten the intervals and drive the clock; an empty clock restores the real one.
    static void setTimingForTesting(int fadeMs, int visibleMs);
    static void setClockForTesting(Clock clock);

    void fadeIn(int visibleMs);
    void fadeOut();
    QString text() const;
    qreal opacity() const { return m_opacity; }

public slots:
    // One step of the current fade at the clock's time.
    void advance();
    void onCloseAnimationFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit MMessageToast(QWidget *parent);
    void setOpacity(qreal value);

    enum class Phase { Idle, In, Shown, Out, Done };
    QLabel *m_label = nullptr;
    QTimer *m_steps = nullptr;
    Phase m_phase = Phase::Idle;
    qint64 m_shownAt = 0;
    qint64 m_fadeOutAt = 0;
    int m_visibleMs = kVisibleMs;
    qreal m_opacity = 0.0;
};
