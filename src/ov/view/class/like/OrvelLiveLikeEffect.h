#pragma once

#include <QDialog>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLabel;
class QPropertyAnimation;

// One row of the effect table: the frames and the sound of one like effect.
struct OrvelLikeEffectAsset
{
    int frameCount = 0;
    QString soundPath;
    QString imageStyle; // style-sheet prefix of the frame pictures
};

// Plays one like effect over the class window: the effect's sound, its picture frames one after
// another, then the picture shrinks into the liked member's tile and the dialog closes itself.
class OrvelLiveLikeEffect : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 41;
    static constexpr int kShrinkMs = 600;

    explicit OrvelLiveLikeEffect(QWidget *parent = nullptr);
    ~OrvelLiveLikeEffect() override;

    // Starts the effect aimed at globalPos (screen coordinates).
    void startEffect(int type, QPoint globalPos);

    QLabel *pictureLabel() const { return m_label; }
    int shownFrame() const { return m_frame; }

    // Test hook: shorter frame and shrink times (0 restores the defaults), for players made later.
    static void setTimingForTesting(int frameMs, int shrinkMs);

private slots:
    void onFrameTimer();

private:
    QMap<int, OrvelLikeEffectAsset> m_assets;
    QPoint m_target;
    int m_frame = 0;
    int m_frameCount = 0;
    QString m_soundPath;
    QString m_imageStyle;
    QLabel *m_label = nullptr;
    QTimer m_frameTimer;
    QPointer<QPropertyAnimation> m_shrink;
};
