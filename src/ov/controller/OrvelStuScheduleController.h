#pragma once

#include "controller/OrvelController.h"
#include "model/OrvelStudentWebData.h"
#include "utils/OrvelViewIds.h"

#include <QPointer>

class NxAny;
class OrvelRequest;
class OrvelStuScheduleModel;
class OrvelStuScheduleWidget;
class QTimer;

// Logic of the student's home window: day counts, the selected day's classes, banners and
// notices from the service into the model and on to the bound window; web pages opened with a
// fresh sign-in token; Join turned into JOIN_CLASS; a periodic refresh while a window is bound.
class OrvelStuScheduleController : public OrvelController
{
    Q_OBJECT
public:
    static constexpr int kRefreshIntervalMs = 120000;
    // Requests the service API leaves without a time limit (day counts, day classes, banners)
    // are given up after this long, so a hung service cannot block them for the rest of the run.
    static constexpr int kRequestLimitMs = 30000;
    struct Timing
    {
        int refreshIntervalMs = kRefreshIntervalMs;
        int requestLimitMs = kRequestLimitMs;
    };

    explicit OrvelStuScheduleController(const QString &name = OrvelViewIds::STU_SCHEDULE);
    ~OrvelStuScheduleController() override;

    void setupView(IOrvelView *view) override;
    void releaseView() override;

    void requestDateList();
    void requestClassDetail(int date);
    void joinClass(const QString &classId);
    void openWebPage(const OrvelStudentWebData &data);
    void openPersonCenter();
    void openOnlineService();
    void openBookClasses();
    void openPreview(const QString &classId, bool isAssessmentCourse);
    void openMemo(const QString &classId);
    void openPlayback(const QString &classId, bool animation, const QString &courseName);
    void openMicroClass(const QString &classId);
    void openHelpCenter();

    uint getSelectedDate() const { return selectedDate; }
    QTimer *refreshTimerForTesting() const { return refreshTimer; }
    bool isDateListPending() const { return dateListRequest != nullptr; }
    bool isClassDetailPending() const { return classDetailRequest != nullptr; }

    // Shorter intervals for tests; a value of 0 or less keeps the default. The refresh interval
    // applies from the next binding on.
    void setTiming(const Timing &timing);
    const Timing &getTiming() const { return timing; }

public slots:
    void onBannerRequestSuccess(const QString &response);
    void onBannerRequestFail(int errType, int errCode, const QString &err);
    void onDateListRequestSuccess(const QString &response);
    void onDateListRequestFail(int errType, int errCode, const QString &err);
    void onClassDetailRequestSuccess(const QString &response);
    void onClassDetailRequestFail(int errType, int errCode, const QString &err);
    void onClassDetailRequestQuit();
    void onAllNoticeRequestSuccess(const QString &response);
    void onCurNoticeRequestSuccess(const QString &response);
    void onFastLandTokenSuccess(const QString &response);
    void onAvatarDownload(const QString &url, const QString &filePath);
    void onRefreshTimeout();

private:
    void onScheduleShowSize(const QString &event, const NxAny &data);
    void onOpenOnlineHelp(const QString &event, const NxAny &data);
    void onGotoAppraiseTeacher(const QString &event, const NxAny &data);
    void onShowCurNotice(const QString &event, const NxAny &data);
    void onRefreshSchedule(const QString &event, const NxAny &data);

    void registerHandlers(bool on);
    void openTokenPage(int type, const QString &classId = QString());
    bool isStudent() const;

    QPointer<OrvelStuScheduleWidget> window;
    OrvelStuScheduleModel *model = nullptr;
    OrvelRequest *bannerRequest = nullptr;
    OrvelRequest *dateListRequest = nullptr;
    OrvelRequest *classDetailRequest = nullptr;
    uint selectedDate = 0;
    QTimer *refreshTimer = nullptr;
    Timing timing;
};
