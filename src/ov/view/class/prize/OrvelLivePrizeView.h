#pragma once

#include "model/OrvelUserInfo.h"
#include "view/class/OrvelLiveModeView.h"
#include "view/class/normal/video/OrvelLiveVideoView.h"

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class OrvelLiveVideoController;
class QLabel;
class QPropertyAnimation;

// Page of class mode 1, the award stage: the teacher's and the student's tiles, and a prize
// picture that flies onto the student's tile for every award. The teacher's edition adds the
// mode choice and the prize buttons; the student's only shows.
class OrvelLivePrizeView : public QWidget, public OrvelLiveVideoView, public OrvelLiveModeView
{
    Q_OBJECT
public:
    static constexpr int kFlightMs = 1500;

    explicit OrvelLivePrizeView(QWidget *parent = nullptr);
    ~OrvelLivePrizeView() override;

    // Flies the prize onto the student's tile; ignored while the previous one still flies. Also
    // works while the page is hidden.
    virtual void showPrize(const QString &prizeId);
    virtual void updateTeacherInfo(const OrvelUserInfo &user) = 0;
    virtual void updateStudentInfo(const OrvelUserInfo &user) = 0;
    virtual void setMode(int mode) = 0;

    void attach() override;
    void detach() override;
    void enterMode() override;
    void leaveMode() override;

    bool isActive() const { return m_active; }
    QString lastPrize() const { return m_prizeId; }
    QLabel *prizePicture() const { return m_prize; }
    QLabel *ropePicture() const { return m_rope; }
    bool isFlying() const { return m_animation != nullptr; }
    // The student's tile in this view's coordinates: where every flight is measured from.
    QRect studentTileRect() const;

    // The flying picture of a prize, null when the prize has none (an unknown more gift).
    static QString flyingPicture(const QString &prizeId);
    // Test hook: a shorter flight (0 restores the default), for flights started later.
    static void setFlightTimeForTesting(int ms);

signals:
    void onClassModeChange(int mode);
    void onClassPrize(QString prize);

protected:
    virtual QWidget *studentTile() const = 0;
    OrvelLiveVideoController *controller() const;
    // Removes a more gift's picture from the stage (it may not stay once more gifts are off).
    void dropMoreGiftPicture();

private slots:
    void onPrizeAnimationFinished();

private:
    bool m_active = false;
    QPointer<QLabel> m_prize;
    QPointer<QLabel> m_rope;
    QPropertyAnimation *m_animation = nullptr;
    QString m_prizeId;
};
