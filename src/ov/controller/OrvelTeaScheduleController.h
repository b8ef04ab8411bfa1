#pragma once

#include "controller/OrvelController.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelViewIds.h"

#include <QPointer>

class NxAny;
class OrvelTeaScheduleModel;
class OrvelTeaScheduleWidget;
class QTimer;

// Logic of the teacher's home window: the class list of the day and the details of the selected
// class from the service into the model and on to the bound window; the clock-in state polled on a
// tick while a window is bound (the list too, on every twelfth tick); the clock-in itself; the
// member-centre and memo pages opened with a one-time token; Start Class turned into JOIN_CLASS.
class OrvelTeaScheduleController : public OrvelController
{
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 10000;
    // The class list is fetched on every this many ticks, the first tick included.
    static constexpr int kListEveryTicks = 12;
    // The class list and details requests have no time limit of the API's own: like the student's
    // schedule requests they are given up after this long, so that a hung service cannot keep the
    // list from being fetched again for the rest of the run.
    static constexpr int kRequestLimitMs = 30000;

    explicit OrvelTeaScheduleController(const QString &name = OrvelViewIds::TEA_SCHEDULE);
    ~OrvelTeaScheduleController() override;

    void setupView(IOrvelView *view) override;
    void releaseView() override;

    void requestClassList();
    void checkClockStatus();
    void requestClassDetail(const QString &classId);
    void clockIn();
    void openMemberCenter();
    void openMemo(const QString &classId);
    void joinClass(const QString &classId);

    bool isClassListPending() const { return classListRequest != nullptr; }
    bool isClassDetailPending() const { return classDetailRequest != nullptr; }
    bool isClockCheckPending() const { return clockCheckRequest != nullptr; }
    bool isTokenPending() const { return tokenRequest != nullptr; }
    // True while any clock-in is on its way (each click sends one).
    bool isClockInPending() const;
    QTimer *checkTimerForTesting() const { return checkTimer; }
    int tickCountForTesting() const { return tickCount; }

    // Test hook: a shorter tick (0 restores the default). Takes effect for the next bound window.
    static void setCheckIntervalForTesting(int ms);
    // Test hook: a shorter limit of the list and details requests (0 restores the default).
    static void setRequestLimitForTesting(int ms);

public slots:
    void onClassListRequestSuccess(const QString &response);
    void onClassListRequestFail(int errType, int errCode, const QString &err);
    void onClassDetailRequestSuccess(const QString &response);
    void onClassDetailRequestFail(int errType, int errCode, const QString &err);
    void onClassDetailRequestQuit();
    void onTeaClockStatusSuccess(const QString &response);
    void onTeaClockStatusFail(int errType, int errCode, const QString &err);
    void onTeaClockSuccess(const QString &response);
    void onTeaClockFail(int errType, int errCode, const QString &err);
    void onFastLandTokenSuccess(const QString &response);
    void onFastLandTokenFail(int errType, int errCode, const QString &err);
    void onCheckTimer();
    void onAvatarDownload(const QString &url, const QString &filePath);

private:
    void forgetClockIn(QObject *request);
    void onRefreshSchedule(const QString &event, const NxAny &data);
    void onScheduleShowSize(const QString &event, const NxAny &data);
    void registerHandlers(bool on);
    void requestFastLandToken();
    void showClockStatus();

    OrvelTeaScheduleModel *model = nullptr;
    QPointer<OrvelTeaScheduleWidget> window;
    QPointer<OrvelRequest> classListRequest;
    QPointer<OrvelRequest> classDetailRequest;
    QPointer<OrvelRequest> tokenRequest;
    QPointer<OrvelRequest> clockCheckRequest;
    QList<QPointer<OrvelRequest>> clockInRequests;
    QTimer *checkTimer = nullptr;
    QString memoClassId;
    QString wantedDetailId;
    bool memberCenterWanted = false;
    int tickCount = 0;
};
