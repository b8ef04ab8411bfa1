/*
 * Declares the student's edition of the award page, which fills in what the base class leaves
 * open: the user updates, the mode and the target of the flights.
 */
#pragma once

#include "view/class/prize/OrvelLivePrizeView.h"

class OrvelLivePrizeRotateLight;
class OrvelLiveStuPrizeVideoItem;
class OrvelLiveTeaPrizeVideoItem;

// The student's award stage: the own tile in the middle under a turning light, the teacher's
// tile with its name at the top right. It only shows.
class OrvelLiveStuPrizeView : public OrvelLivePrizeView
{
    Q_OBJECT
public:
    explicit OrvelLiveStuPrizeView(QWidget *parent = nullptr);
    ~OrvelLiveStuPrizeView() override;

    void updateTeacherInfo(const OrvelUserInfo &user) override;
    void updateStudentInfo(const OrvelUserInfo &user) override;
    void setMode(int mode) override;
    OrvelLiveVideoItem *getVideoItem(bool second) override;

    OrvelLiveStuPrizeVideoItem *studentItem() const { return m_studentItem; }
    OrvelLiveTeaPrizeVideoItem *teacherItem() const { return m_teacherItem; }
    QLabel *teacherNameLabel() const { return m_labelName; }

protected:
    QWidget *studentTile() const override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    // Needed after each resize, because no layout holds the tile.
    void placeStudentTile();

    OrvelLiveStuPrizeVideoItem *m_studentItem = nullptr;
    OrvelLiveTeaPrizeVideoItem *m_teacherItem = nullptr;
    OrvelLivePrizeRotateLight *m_light = nullptr;
    QWidget *m_praiseBackground = nullptr;
    // The right column; the light and the student's tile are stacked beneath it.
    QWidget *m_verticalWidget = nullptr;
    QWidget *m_teacherWidget = nullptr;
    // The strip over the top 30 pixels of the teacher's tile.
    QWidget *m_nameWidget = nullptr;
    QLabel *m_labelName = nullptr;
    // Set by the first updateTeacherInfo(); from then on a language change leaves the name label
    // alone.
    bool m_nameSet = false;
};
