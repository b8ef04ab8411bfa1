#pragma once

#include "controller/OrvelController.h"
#include "http/OrvelRequest.h"
#include "view/class/OrvelLiveClassWidget.h"

#include <QJsonObject>
#include <QVariantMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

class NxAny;
class OrvelFaceNamaModel;
class OrvelLiveClassModel;
class OrvelStickerNamaModel;
class OrvelTeaScheduleModel;

// The life of a class on this client: joining (class information into the session store, the
// class window, the announcement to the other members), the class-wide states the window shows,
// leaving, and moving with the teacher to the next class.
//
//   not in class --JOIN_CLASS--> joining (class information requested; in-class flag set)
//   joining --answer--> in class (window open, every controller entered)
//   joining --failure / empty class id / leave--> not in class
//   in class --quitClass--> not in class (104, window gone, every controller left, class-out report)
//
// An engine switch another client orders (682) runs apart from that:
//   idle --682 naming another engine--> waiting (channel left; until the engine's first leave
//   report or kEngineLeaveWaitMs) --> switched (controllers on the new engine, SWITCH_ENGINE, 683) --> idle
class OrvelLiveClassController : public OrvelController
{
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 5000;
    static constexpr qint64 kStudentClassLimitMs = 3600000; // a student's class ends one hour after its start
    static constexpr qint64 kSwitchWindowMs = 600000;       // next class offered 10 minutes before the end
    static constexpr qint64 kExitTestAfterSecs = 1200;      // exit test opens 20 minutes after the start
    static constexpr int kEngineLeaveWaitMs = 5000;         // an engine switch waits this long for the leave

    using Clock = std::function<qint64()>;
    // One row of the teacher's class list of the day: the class and its first student.
    struct TeacherClassRow
    {
        QString classId;
        QStringList studentIds;
    };
    using TeacherRowsSource = std::function<QVector<TeacherClassRow>()>;

    explicit OrvelLiveClassController(const QString &name = QStringLiteral("orvel_live_class"));
    ~OrvelLiveClassController() override;

    void onImLoginSuccess() override;
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    bool isHandleMessage(int type) override;
    void onInvalidated() override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;
    void disponse() override;

    void doRealJoinClass(const QString &classId, bool isChange);
    void quitClass();
    QString getSwitchClassId();

    // Local milliseconds since the epoch, shifted by the service clock of the class information.
    qint64 serverNow() const;

    OrvelLiveClassWidget *classWidget() const { return m_classWidget; }
    bool isJoinPending() const { return m_classInfoRequest != nullptr; }
    QTimer *checkTimer() { return &m_classCheck; }
    void setClockForTesting(Clock clock);
    // Replaces the teacher schedule model as the source of the next-class rows.
    void setTeacherRowsForTesting(TeacherRowsSource source);
    // Test hook: a shorter wait for the engine's leave (0 restores kEngineLeaveWaitMs).
    void setEngineLeaveWaitForTesting(int ms);
    bool isEngineSwitchWaiting() const { return m_engineLeaveTimer.isActive(); }

    // The class information answer as logged: the live-engine keys replaced by asterisks.
    // The capability list members exchange in message 103, as compact JSON text.
    static QString compatibleData();
    // The data of message 103 announcing the own user (also re-sent by the video controller).
    static QVariantMap userEnterData();
    // The local file name of a material: the material id itself when it is a plain id, otherwise
    // a hash of it, so that no text of the answer leads outside the materials folder.
    static QString materialFileName(const QString &mid);

public slots:
    void onClassWidgetClosed();
    void checkClass();
    void sendClassModeMessage(int mode);
    void sendAwardMessage(const QString &prizeId);
    void sendSwitchClassMessage();
    void setPlayVolume(int level);
    void setVideoZoom(const QString &userId, bool cut);
    void saveSelfTip(const QString &tip, int page, const QString &mid, int materialType);
    void onLiveUserLeave(const QString &uid);
    void onBeautyRequestSuccess(const QString &response);
    void onBeautyRequestFail(int errType, int errCode, const QString &err);

private:
    void onJoinClass(const QString &event, const NxAny &data);
    void onForceQuitClass(const QString &event, const NxAny &data);
    void onLiveShowMax(const QString &event, const NxAny &data);
    void onLiveShowMin(const QString &event, const NxAny &data);
    void onShowLikeEffect(const QString &event, const NxAny &data);
    void onShowTooltips(const QString &event, const NxAny &data);
    void onAppraiseTeacherComplete(const QString &event, const NxAny &data);
    void onSwitchMessageSend(const QString &event, const NxAny &data);

    void requestClassInfo();
    void cancelPendingJoin();
    void onClassInfoRequestSuccess(const QString &response);
    void onClassInfoRequestFail(int errType, int errCode, const QString &err);
    void parseBaseClassInfo(const QJsonObject &data);
    void parseMaterialInfo(const QJsonObject &data);
    void parseRtcInfo(const QJsonObject &data);
    void parseClassUsers(const QJsonObject &data);
    void parseCompatibleData(const QString &text);
    void sendJoinMessage();
    void sendLeaveMessage();
    void onRcvUserLeave(const QString &userId);
    void onRcvSwitchClass(const QVariantMap &data);
    void setSwitchWaiting(bool waiting);
    void onRcvSwitchRtc(const QVariantMap &data);
    void sendSwitchRtcResultMsg();
    void applyOwnSticker();
    void applyBeautyParams();
    qint64 now() const;
    QVector<TeacherClassRow> teacherRowsOfModel() const;

    OrvelLiveClassModel *m_model = nullptr;
    OrvelStickerNamaModel *m_stickerModel = nullptr;
    OrvelFaceNamaModel *m_beautyModel = nullptr;
    OrvelTeaScheduleModel *m_teaScheduleModel = nullptr;
    QPointer<OrvelLiveClassWidget> m_classWidget;
    QPointer<OrvelRequest> m_classInfoRequest;
    QString m_pendingSwitchMsgId;
    QString m_nextClassId;
    bool m_kickedOut = false;
    bool m_announced = false; // message 103 went out in this class
    bool m_wasMaximised = false;
    QPointer<OrvelRequest> m_beautyRequest;
    bool m_switchQuestionAsked = false;
    bool m_switchWaiting = false;
    QTimer m_classCheck;
    QTimer m_engineLeaveTimer;
    QMetaObject::Connection m_engineLeaveConnection;
    int m_switchTarget = 0;       // rtc_sdk_type of the last 682 acted on
    bool m_engineSwitchDone = true;
    Clock m_clock;
    TeacherRowsSource m_teacherRows;
};
