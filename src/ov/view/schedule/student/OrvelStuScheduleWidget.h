#pragma once

#include "model/OrvelBannerInfo.h"
#include "model/OrvelClassDayInfo.h"
#include "model/OrvelNoticeInfo.h"
#include "model/OrvelStuClassInfo.h"
#include "view/schedule/OrvelScheduleWidget.h"

#include <QVector>
#include <memory>

class NxAny;
class OrvelBannerLabel;
class OrvelClassDetailWidget;
class OrvelNotice;
class OrvelStuScheduleController;
class OrvelStuScheduleForm;
class OrvelTimeLabelList;

// The student's home window: title bar, user column with the page buttons, banner carousel, week
// strip and class cards, and the notice popup. It holds no data of its own; everything comes from
// and goes to the student schedule controller.
class OrvelStuScheduleWidget : public OrvelScheduleWidget
{
    Q_OBJECT
public:
    explicit OrvelStuScheduleWidget(QWidget *parent = nullptr);
    ~OrvelStuScheduleWidget() override;

    void setUserAvatar(const QString &path);
    void setBannerList(const QVector<OrvelBannerInfo> &list);
    void setDateList(const QVector<OrvelClassDayInfo> &list, uint selectedDate);
    void setClassList(const QVector<OrvelStuClassInfo> &list);
    void setNoticeList(const QVector<OrvelNoticeInfo> &list);
    void updateUserName();

    OrvelStuScheduleForm *formForTesting() const { return form.get(); }
    OrvelBannerLabel *bannerForTesting() const { return banner; }
    OrvelTimeLabelList *weekStripForTesting() const { return weekStrip; }
    OrvelClassDetailWidget *classCardsForTesting() const { return classDetail; }
    OrvelNotice *noticeForTesting() const { return notice; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onAnimationDownloadStatus(const QString &event, const NxAny &data);
    void placeNotice();

    std::unique_ptr<OrvelStuScheduleForm> form;
    OrvelBannerLabel *banner = nullptr;
    OrvelTimeLabelList *weekStrip = nullptr;
    OrvelClassDetailWidget *classDetail = nullptr;
    OrvelNotice *notice = nullptr;
    OrvelStuScheduleController *controller = nullptr;
};
