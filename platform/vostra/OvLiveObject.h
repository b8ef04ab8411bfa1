#pragma once

#include <QObject>
#include <QString>

#include <tuple>
#include <type_traits>
#include <utility>

// The engine's signals. An empty uid is the own user. Engines emit them only from a queued slot or
// through postSignal, so a listener always runs after the engine call that caused the signal.
class OvLiveObject : public QObject
{
    Q_OBJECT

public:
    explicit OvLiveObject(QObject *parent = nullptr);

    // Emits the signal with the values on the next pass of this object's event loop (from any thread).
    template <typename... SigArgs, typename... Values>
    void postSignal(void (OvLiveObject::*signal)(SigArgs...), Values &&...values)
    {
        static_assert(sizeof...(SigArgs) == sizeof...(Values), "wrong number of signal arguments");
        auto args = std::make_tuple(std::decay_t<SigArgs>(std::forward<Values>(values))...);
        QMetaObject::invokeMethod(
            this, [this, signal, args]() { std::apply([this, signal](const auto &...a) { (this->*signal)(a...); }, args); },
            Qt::QueuedConnection);
    }

signals:
    void onLiveInvalidated();
    void onLiveInvalidateFail(const QString &reason);
    void onLiveJoinSuccess(const QString &uid);
    void onLiveUserLeave(const QString &uid);
    void onLiveForceOffline();
    void onLiveDeviceMute(const QString &uid, int kind, bool muted); // kind 3 camera, 1 microphone
    void onLiveVolumeChange(const QString &uid, int level);        // 0..100
    void onLiveNetworkDisconnected();
    // Quality 1 best, 5 and up worst, 0 or less not measured.
    void onLiveNetworkQuality(const QString &uid, int txQuality, int rxQuality);
    void onLiveNetworkResume();
    void onHighCpuWarning();
    void onSDKDeviceError(int code, const QString &remark, const QString &deviceId, const QString &deviceName);
    void onLiveChannelMessage(const QString &json);
    void onBGMPlayFinish();
    void onLiveDeviceUpdate();
};
