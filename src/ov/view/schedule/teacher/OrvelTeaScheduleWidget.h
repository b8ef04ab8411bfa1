#pragma once

#include "model/OrvelTeaClassDetailInfo.h"
#include "model/OrvelTeaClassInfo.h"
#include "view/schedule/OrvelScheduleWidget.h"

#include <QVector>

#include <memory>
#include <optional>

class NxAny;
class OrvelTeaClassListDelegate;
class OrvelTeaScheduleController;
class OrvelTeaScheduleForm;

// The teacher's home window: avatar, name, the clock in Beijing time, clock-in, the class list of
// the day, and the details of the selected class with its first student's card. It holds no data
// but the class it shows; everything comes from and goes to the teacher schedule controller.
class OrvelTeaScheduleWidget : public OrvelScheduleWidget
{
    Q_OBJECT
public:
    static constexpr int kClockIntervalMs = 1000;

    explicit OrvelTeaScheduleWidget(QWidget *parent = nullptr);
    ~OrvelTeaScheduleWidget() override;

    void setName(const QString &name);
    void setAvatar(const QString &path);
    void setClassList(const QVector<OrvelTeaClassInfo> &rows);
    void showClassDetail(const OrvelTeaClassDetailInfo &info);
    void setClockStatus(int status);
    void showStudentInfo();
    void setDownloadStatus(int status);

    OrvelTeaScheduleForm *formForTesting() const { return form.get(); }
    OrvelTeaClassListDelegate *classListForTesting() const { return delegate; }
    // Test hook: a shorter clock interval (0 restores the default), for windows made later.
    static void setClockIntervalForTesting(int ms);

public slots:
    void onBtnClockClicked();
    void onBtnDownLoadClicked();
    void onBtnMemberCenterClicked();
    void onBtnMemoClicked();
    void onBtnRefreshClicked();
    void onBtnSettingClicked();
    void onBtnJoinClassClicked();
    void onClassSelected(const QString &classId);

protected:
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onAnimationDownloadStatus(const QString &event, const NxAny &data);
    void showClassTexts();
    void showClockTexts();

    std::unique_ptr<OrvelTeaScheduleForm> form;
    OrvelTeaScheduleController *controller = nullptr;
    OrvelTeaClassListDelegate *delegate = nullptr;
    std::optional<OrvelTeaClassDetailInfo> shownClass;
    int clockTimerId = 0;
    int clockStatus = 2;
};
