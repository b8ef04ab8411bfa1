#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class IOvLiveEngine;
class NxAny;
class OvLiveObject;
class OrvelLiveVideoItem;
class OrvelLiveVideoSignals;
class OrvelLiveVideoView;
class OrvelPingThread;
class OrvelRequest;
struct OrvelUserInfo;

// The live video of a class: starts the live engine after sign-in, joins its channel once per
// class, keeps the member records in step with the engine's and the members' news, binds the two
// tiles of the current class-mode view to members, turns the tile buttons into member state,
// engine calls and messages, handles likes, and watches the network (level per member, pings,
// reports to the log tracking service). GUI thread only.
class OrvelLiveVideoController : public OrvelController
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;
    using SoundPlayer = std::function<void(const QString &path)>;

    // An observer shows the teacher first and looks again after this delay ...
    static int adminViewDelayMs;
    // ... acting only when at least this long passed since the last arming.
    static constexpr qint64 kAdminViewMinDelayMs = 2000;
    // No quality-triggered ping run within this time of the previous one or of (re)entering.
    static constexpr qint64 kPingIntervalMs = 25000;
    static constexpr int kPingCount = 3;
    // Failed error reports kept for a resend; the oldest go first.
    static constexpr int kMaxFailedLogUrls = 20;
    // Longest member name and member message text kept from another member's message.
    static constexpr int kMaxNameLength = 64;
    static constexpr int kMaxMessageLength = 500;

    explicit OrvelLiveVideoController(const QString &name = OrvelViewIds::LIVE_VIDEO);
    ~OrvelLiveVideoController() override;

    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    bool isHandleMessage(int type) override;
    void onInvalidated() override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;
    void disponse() override;
    void connectLiveEngine() override;
    void disconnectLiveEngine() override;

    // Called by the video views: the tile shows the member from now on (and the engine draws the
    // member's video into it); unbinding stops the engine drawing into the tile.
    void bindVideoItem(OrvelLiveVideoItem *item, const OrvelUserInfo &user);
    void unbindVideoItem(OrvelLiveVideoItem *item);

    // Network warning data for the log tracking service.
    QString packetNetworkLogJson(double cpu, double mem, const QVariantMap &perf);

    OrvelPingThread *getPingThread() const { return pingThread; }
    OrvelLiveVideoView *currentVideoView() const { return videoView; }
    // The tile mapped to a member, or null.
    OrvelLiveVideoItem *videoItemOf(const QString &uid) const;
    QStringList failedLogUrlList() const { return failedLogUrls; }
    bool isLikeRequestPending() const { return !pendingLikeRequest.isNull(); }
    // Error reports (and resends) not yet answered.
    int logRequestsInFlight() const { return logRequestCount; }

    // Tests replace the clock, the sound player and the host pinged.
    void setClockForTesting(Clock clock);
    static void setSoundPlayerForTesting(SoundPlayer player);
    void setPingHostForTesting(const QString &host);

public slots:
    void slot_setAdminView();
    // Tile buttons.
    void onCameraMuteChanged(QString userId, bool mute);
    void onMicphoneMuteChanged(QString userId, bool mute);
    void onPaintMuteChanged(QString userId, bool mute);
    void onVideoWidgetCut(QString userId, bool cut);
    void onHandControlMuteChanged(QString userId, bool mute);
    void onPingResult(bool bSuccess, ulong delayTime);

private slots:
    // Engine signals.
    void onLiveInvalidated();
    void onLiveInvalidateFail(const QString &reason);
    void onLiveJoinSuccess(const QString &uid);
    void onLiveUserLeave(const QString &uid);
    void onLiveForceOffline();
    void onLiveDeviceMute(const QString &uid, int kind, bool muted);
    void onLiveVolumeChange(const QString &uid, int level);
    void onLiveNetworkDisconnected();
    void onLiveNetworkQuality(const QString &uid, int txQuality, int rxQuality);
    void onLiveNetworkResume();
    void onHighCpuWarning();
    void onSDKDeviceError(int code, const QString &remark, const QString &deviceId, const QString &deviceName);
    // Requests.
    void onPostLikeSuccess(const QString &response);
    void onPostLikeFail(int errType, int errCode, const QString &err);
    void onSaveLogRequestResult(int errType, int errCode, const QString &err);
    void onSaveLogRequestSuccess(const QString &response);

private:
    void initLiveEngine(const QString &event, const NxAny &data);
    void onDeviceInsert(const QString &event, const NxAny &data);
    void onDeviceOut(const QString &event, const NxAny &data);
    void onSwitchEngine(const QString &event, const NxAny &data);
    void onSendLikeEffect(const QString &event, const NxAny &data);

    void onRcvUserEnter(const QString &userId, const QString &name, bool isEngineJoin);
    OrvelUserInfo *joinUser(const QString &userId, const QString &name, bool isEngineJoin);
    void onRcvDeviceState(const QVariantMap &data);
    void onRcvLike(const QVariantMap &data);
    void onRcvMemberMessage(const QVariantMap &data);
    void joinChannel();
    void sendCurPageMessage();
    QString sendDeviceState(const QString &uid, int type, bool enabled);
    bool bindAndShow(OrvelLiveVideoItem *item, const OrvelUserInfo *user);
    bool playsSoundFor(const OrvelUserInfo *user) const;
    void watchLogRequest(OrvelRequest *request);
    void playJoinSound();
    void reportSDKDeviceError(int code, const QString &remark, const QString &deviceId, const QString &deviceName);
    void startPing();
    void refreshUser(const OrvelUserInfo *user);
    void connectVideoItemSignals(OrvelLiveVideoItem *item);
    void disconnectVideoItemSignals();
    bool isNormalTile(const QString &uid) const;
    void showLikeEffect(int type, OrvelLiveVideoItem *item);
    qint64 now() const;

    // A tile and a guard that clears when the tile is destroyed (its signal object goes with it).
    struct MappedItem
    {
        OrvelLiveVideoItem *item = nullptr;
        QPointer<OrvelLiveVideoSignals> guard;
    };

    IOrvelModel *model = nullptr;
    QMap<QString, MappedItem> videoItems;
    IOvLiveEngine *engine = nullptr;
    QPointer<OvLiveObject> liveObject;
    OrvelLiveVideoView *videoView = nullptr;
    // Class mode the view was bound in: likes are shown only on tiles of the normal column.
    int videoViewMode = -1;
    QList<QPointer<OrvelLiveVideoSignals>> connectedSignals;
    QPointer<OrvelRequest> pendingLikeRequest;
    QMutex mutex;
    qint64 adminViewArmedAt = 0;
    qint64 lastPingAt = 0;
    OrvelPingThread *pingThread = nullptr;
    QStringList failedLogUrls;
    int logRequestCount = 0;
    QString pingHost;
    Clock clock;
};
