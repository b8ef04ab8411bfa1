/*
 * Declares the teacher's variant of the prize view: it overrides the base class's calls for user
 * details, mode and video items, and adds controls of its own. The parts it shows are kept as
 * pointer members, and the getters hand these out directly, so a caller works on the live widget
 * and not on a copy. The pointers start as null, and a getter returns whatever its member holds at
 * that moment.
 */
#pragma once

#include "view/class/prize/OrvelLivePrizeView.h"

#include <QMap>

class OrvelLivePrizeRotateLight;
class OrvelLiveStuPrizeVideoItem;
class OrvelLiveTeaPrizeVideoItem;
class OrvelMorePrizeView;
class QComboBox;
class QPushButton;

// The teacher's award stage: the student's tile under a turning light, the mode choice and the
// prize buttons below it, the own tile and a one-row rank list at the right.
class OrvelLiveTeaPrizeView : public OrvelLivePrizeView
{
    Q_OBJECT
public:
    explicit OrvelLiveTeaPrizeView(QWidget *parent = nullptr);
    ~OrvelLiveTeaPrizeView() override;

    void updateTeacherInfo(const OrvelUserInfo &user) override;
    void updateStudentInfo(const OrvelUserInfo &user) override;
    // Moves the mode choice; a change is reported like the teacher's own choice.
    void setMode(int mode) override;
    OrvelLiveVideoItem *getVideoItem(bool second) override;

    void setMoreGiftsEnabled(bool enabled);

    int modeIndex() const;
    // Answers from the stored flag alone, which starts as true; it doesn't ask the button.
    bool isMoreGiftsEnabled() const { return m_moreGifts; }
    OrvelLiveStuPrizeVideoItem *studentItem() const { return m_studentItem; }
    OrvelLiveTeaPrizeVideoItem *teacherItem() const { return m_teacherItem; }
    OrvelMorePrizeView *morePrizeView() const { return m_morePrize; }
    QPushButton *prizeButton(const QString &prizeId) const;
    QPushButton *moreButton() const { return m_btnMore; }
    QComboBox *modeCombo() const { return m_comboBox; }
    // QLabel isn't declared in this header, so the name has to arrive through the base class's
    // header.
    QLabel *rankName() const { return m_rankName; }
    QLabel *rankLikes() const { return m_rankLikes; }

private slots:
    void onComboxChange(int mode);
    void onPrizeClicked();
    void onMoreClicked();
    void onMorePrizeClose();

protected:
    QWidget *studentTile() const override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();
    void placeLight();
    void placeMorePrize();
    void logPlaces() const;

    OrvelMorePrizeView *m_morePrize = nullptr;
    OrvelLiveTeaPrizeVideoItem *m_teacherItem = nullptr;
    OrvelLiveStuPrizeVideoItem *m_studentItem = nullptr;
    OrvelLivePrizeRotateLight *m_light = nullptr;
    QWidget *m_praiseArea = nullptr;
    QWidget *m_praiseTool = nullptr;
    QWidget *m_rightColumn = nullptr;
    class QVBoxLayout *m_teacherVideoLayout = nullptr;
    class QHBoxLayout *m_priseBgLayout = nullptr;
    QComboBox *m_comboBox = nullptr;
    QPushButton *m_btnMore = nullptr;
    // Keyed by button, so a clicked button leads straight to its prize id. Finding the button for
    // an id means searching the values.
    QMap<QPushButton *, QString> m_prizeIds;
    QLabel *m_rankTitle = nullptr;
    QLabel *m_rankName = nullptr;
    QLabel *m_rankLikes = nullptr;
    bool m_moreGifts = true;
    bool m_rankSet = false;
};
