// QtMultimedia lives in the media plugin, loaded with the first use of a device: making the engine
// maps nothing of it, and without the plugin every device fails through its usual path (empty
// lists, a failure signal, a silent sound thread), never a crash.
#include "IOvMediaBackend.h"
#include "OvCameraCapture.h"
#include "OvLocalDeviceManager.h"
#include "OvLocalLiveEngine.h"
#include "OvMediaBackend.h"
#include "OvMediaPlayer.h"
#include "OvMicLevelMeter.h"
#include "OvSoundFileDecoder.h"
#include "OvSoundWorker.h"
#include "OvTestCamera.h"
#include "OvTestSoundPlayer.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace {
bool mapped(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.toUtf8());
}

const QString kSound = QStringLiteral(TARVO_SOURCE_DIR "/resources/audioTest/io.wav");
} // namespace

class tst_vostra_mediaplugin : public QObject
{
    Q_OBJECT
private slots:
    void missingPluginFailsEveryDeviceQuietly();
    void pluginLoadedWithTheFirstUse();
};

void tst_vostra_mediaplugin::missingPluginFailsEveryDeviceQuietly()
{
    const QString realPath = OvMediaBackend::pluginPath();
    OvMediaBackend::setPluginPath(QStringLiteral("/nowhere/libtarvo_media.so"));
    auto restore = qScopeGuard([realPath] { OvMediaBackend::setPluginPath(realPath); });
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("vostra: media.*plugin not loaded: /nowhere/libtarvo_media.so"));

    const OvLiveDeviceMap devices = OvLocalDeviceManager::readDevices();
    QVERIFY(devices.contains(OV_DEVICE_MICPHONE) && devices.value(OV_DEVICE_MICPHONE).isEmpty());
    QVERIFY(devices.contains(OV_DEVICE_SPEAKER) && devices.value(OV_DEVICE_SPEAKER).isEmpty());
    // The generated camera needs no plugin.
    QCOMPARE(devices.value(OV_DEVICE_CAMERA),
             OvLiveDeviceList({{OvTestCamera::deviceName(), OvTestCamera::deviceId()}}));
    QVERIFY(OvLocalDeviceManager::audioDevice(OvAudioMode::Output, QString()).isEmpty());
    QVERIFY(!OvCameraCapture::acquire(QStringLiteral("/dev/video0")));
    QVERIFY(OvCameraCapture::acquire(OvTestCamera::deviceId()));

    OvMicLevelMeter meter;
    QVERIFY(!meter.start(QString()));
    QVERIFY(!meter.isRunning());

    OvSoundFileDecoder decoder;
    QSignalSpy decodeFailed(&decoder, &OvSoundFileDecoder::failed);
    decoder.decode(kSound);
    QCOMPARE(decodeFailed.count(), 0); // never inside the call
    QVERIFY(decoder.isBusy());
    QTRY_COMPARE(decodeFailed.count(), 1);
    QVERIFY(!decoder.isBusy());

    OvTestSoundPlayer player;
    QSignalSpy playFailed(&player, &OvTestSoundPlayer::failed);
    player.play(kSound, QStringLiteral("tarvo_speaker"));
    QTRY_COMPARE(playFailed.count(), 1);
    QVERIFY(!player.isActive());

    // The sound thread goes on at its pace with neither device.
    OvSoundWorker worker;
    QSignalSpy deviceFailed(&worker, &OvSoundWorker::deviceFailed);
    worker.start();
    QCOMPARE(deviceFailed.count(), 2);
    QTRY_VERIFY(worker.ticks > 2);
    worker.shutdown();

    QWidget window;
    OvMediaPlayer video(&window);
    QVERIFY(video.videoWidget());
    QCOMPARE(video.videoWidget()->parent(), &window);
    video.setMedia(QUrl(QStringLiteral("http://127.0.0.1:1/v.mp4")));
    video.play();
    QCOMPARE(video.state(), OvMediaPlayer::StoppedState);

    QVERIFY(!OvMediaBackend::isPluginLoaded());
    QVERIFY(!mapped(QStringLiteral("libtarvo_media.so")));
}

void tst_vostra_mediaplugin::pluginLoadedWithTheFirstUse()
{
    {
        // The engine of the program's start, made and gone without a device used.
        OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
        QVERIFY(engine.deviceManager());
    }
    QVERIFY(!OvMediaBackend::isPluginLoaded());
    QVERIFY(!mapped(QStringLiteral("libtarvo_media.so")));

    const OvLiveDeviceMap devices = OvLocalDeviceManager::readDevices();
    QVERIFY(OvMediaBackend::isPluginLoaded());
    QVERIFY(mapped(QStringLiteral("libtarvo_media.so")));
    QVERIFY(
        devices.value(OV_DEVICE_SPEAKER).contains({QStringLiteral("tarvo_speaker"), QStringLiteral("tarvo_speaker")}));
    QCOMPARE(OvLocalDeviceManager::audioDevice(OvAudioMode::Output, QString()), QStringLiteral("tarvo_speaker"));
}

QTEST_MAIN(tst_vostra_mediaplugin)
#include "tst_vostra_mediaplugin.moc"
