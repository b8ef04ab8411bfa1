/*
 * Mediates between the live engine's devices, the model that stores lists and choices, and at most
 * one bound view. Engine signals drive updates from engine to model to view; the setters go the
 * other way and write the model before the engine. The test wizard opens along two paths: modeless
 * from the device checks, and modal, through a short timer, on SHOW_DEVICE_WIDGET. Model, engine
 * and view can each be null, so the entry points check them, while updateDeviceList and
 * updateCurDevice rely on the check made in onLiveDeviceUpdate.
 */
#include "controller/OrvelDeviceController.h"

#include "app/OrvelEvents.h"
#include "model/OrvelDeviceModel.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/device/OrvelDeviceDetectWidget.h"
#include "view/device/OrvelDeviceView.h"

#include "OvLiveEngineManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace {
// Types in the order a device-list update examines them.
constexpr int kTypesInOrder[] = {OrvelDeviceType::MICPHONE, OrvelDeviceType::SPEAKER, OrvelDeviceType::CAMERA};

bool isDeviceType(int type)
{
    return type == OrvelDeviceType::MICPHONE || type == OrvelDeviceType::SPEAKER || type == OrvelDeviceType::CAMERA;
}
} // namespace

OrvelDeviceController::OrvelDeviceController(const QString &name)
    : OrvelController(name)
{
    // Goes through QObject because qobject_cast needs one to start from. The pointer is fetched
    // just this once, so the model has to be registered before this controller is built; otherwise
    // it stays null and device updates are ignored.
    model = qobject_cast<OrvelDeviceModel *>(dynamic_cast<QObject *>(getModel()));
    connectLiveEngine();
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_DEVICE_WIDGET,
                                                    &OrvelDeviceController::onShowDeviceWidget, this);
}

OrvelDeviceController::~OrvelDeviceController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_DEVICE_WIDGET,
                                                    &OrvelDeviceController::onShowDeviceWidget, this);
    disconnectLiveEngine();
}

void OrvelDeviceController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
    deviceView = dynamic_cast<OrvelDeviceView *>(v);
    qInfo() << "OrvelDeviceController setupView...";
    // Fills the new view from the stored lists at once, so it need not wait for the next device
    // update of the engine.
    setDeviceDetectWidget();
}

void OrvelDeviceController::releaseView()
{
    OrvelController::releaseView();
    deviceView = nullptr;
}

void OrvelDeviceController::connectLiveEngine()
{
    IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine();
    if (!engine)
        return;
    // Without this, a second call would connect the slots again and each engine signal would be
    // handled twice. When the manager has no engine, the return above leaves an existing
    // connection as it is.
    if (liveEngine)
        disconnectLiveEngine();
    liveEngine = engine;
    OvLiveObject *object = engine->liveObject();
    // The handles are kept so that disconnectLiveEngine can undo exactly these three connections.
    engineConnections << connect(object, &OvLiveObject::onLiveInvalidated, this, &OrvelDeviceController::onLiveInvalidated)
                      << connect(object, &OvLiveObject::onLiveDeviceUpdate, this, &OrvelDeviceController::onLiveDeviceUpdate)
                      << connect(object, &OvLiveObject::onLiveVolumeChange, this, &OrvelDeviceController::onLiveVolumeChange);
    // Made at program start, before the first window: the lists follow on their own.
    if (IOvLiveDeviceManager *devices = engine->deviceManager())
        devices->refreshDevicesLater();
}

void OrvelDeviceController::disconnectLiveEngine()
{
    // With nothing connected the list is empty and the loop does nothing, so the destructor can
    // call this whether or not an engine was ever found.
    for (const QMetaObject::Connection &c : qAsConst(engineConnections))
        disconnect(c);
    engineConnections.clear();
    liveEngine = nullptr;
}

QString OrvelDeviceController::getCurAudioId() const
{
    return model ? model->getCurDeviceId(OrvelDeviceType::SPEAKER) : QString();
}

QString OrvelDeviceController::getCurCameraId() const
{
    return model ? model->getCurDeviceId(OrvelDeviceType::CAMERA) : QString();
}

QString OrvelDeviceController::getCurMicId() const
{
    return model ? model->getCurDeviceId(OrvelDeviceType::MICPHONE) : QString();
}

void OrvelDeviceController::setCurAudioId(const QString &id)
{
    setCurId(OrvelDeviceType::SPEAKER, id);
}

void OrvelDeviceController::setCurCameraId(const QString &id)
{
    setCurId(OrvelDeviceType::CAMERA, id);
}

void OrvelDeviceController::setCurMicId(const QString &id)
{
    setCurId(OrvelDeviceType::MICPHONE, id);
}

void OrvelDeviceController::setCurId(int type, const QString &id)
{
    // The model is written first, and even without an engine, so the choice is remembered;
    // updateCurDevice hands it over later to an engine that has no device of that kind.
    if (model)
        model->setCurDeviceId(type, id);
    IOvLiveDeviceManager *devices = liveEngine ? liveEngine->deviceManager() : nullptr;
    if (!devices)
        return;
    // Each case compares ids first, so choosing the device already in use does not make the engine
    // select it again.
    switch (type) {
    case OrvelDeviceType::SPEAKER:
        if (devices->currentSpeaker().second != id)
            devices->selectSpeaker(id);
        break;
    case OrvelDeviceType::MICPHONE:
        if (devices->currentMicphone().second != id)
            devices->selectMicphone(id);
        break;
    case OrvelDeviceType::CAMERA: {
        const QString current = devices->currentCamera().second;
        qInfo().noquote() << "setCurCameraId deviceId: " << id << ", deviceGuid: " << current;
        if (current != id)
            devices->selectCamera(id);
        break;
    }
    default:
        break;
    }
}

void OrvelDeviceController::switchDownloadLine(bool mainLine)
{
    OrvelEvents::dispatch(OrvelEvents::SWITCH_DOWNLOAD_LINE, mainLine);
}

QString OrvelDeviceController::testSoundPath()
{
    // The language decides the file, not the role of the user: ZH_CN gives studentPlayerTest.mp3,
    // and any other language gives teacherPlayerTest.mp3.
    const bool chinese = OrvelHelper::getLanguage() == QLatin1String("ZH_CN");
    return QCoreApplication::applicationDirPath()
           + (chinese ? QStringLiteral("/audioTest/studentPlayerTest.mp3") : QStringLiteral("/audioTest/teacherPlayerTest.mp3"));
}

void OrvelDeviceController::playTestSound(bool play)
{
    // Built and passed when stopping too.
    const QString path = testSoundPath();
    if (IOvLiveDeviceManager *devices = liveEngine ? liveEngine->deviceManager() : nullptr)
        devices->playTestAudio(path, play);
}

void OrvelDeviceController::setCameraTest(IOvLiveVideoView *view, bool on)
{
    if (!liveEngine)
        return;
    // The view is set before the test is switched on, so the picture has a target from the start.
    // Switching off passes null, which drops the view given earlier, and then ends the test.
    liveEngine->setupLocalVideo(on ? view : nullptr);
    if (IOvLiveDeviceManager *devices = liveEngine->deviceManager())
        devices->enableCameraTest(on);
}

void OrvelDeviceController::setMicphoneTest(bool on)
{
    if (IOvLiveDeviceManager *devices = liveEngine ? liveEngine->deviceManager() : nullptr)
        devices->enableMicphoneTest(on);
}

void OrvelDeviceController::setDeviceDetectWidget()
{
    if (!deviceView || !model)
        return;
    qInfo() << "setDeviceDetectWidget...";
    deviceView->setCameraDevice(model->getDevices(OrvelDeviceType::CAMERA), getCurCameraId());
    // The view may have gone while it was filled (a nested event loop); look again each time.
    if (deviceView)
        deviceView->setMicphoneDevice(model->getDevices(OrvelDeviceType::MICPHONE), getCurMicId());
    if (deviceView)
        deviceView->setAudioDevice(model->getDevices(OrvelDeviceType::SPEAKER), getCurAudioId());
}

void OrvelDeviceController::onLiveInvalidated()
{
    if (IOvLiveDeviceManager *devices = liveEngine ? liveEngine->deviceManager() : nullptr)
        devices->refreshDevices();
}

void OrvelDeviceController::onLiveDeviceUpdate()
{
    // The steps below use the model and the device manager without checking them again, so this
    // guard must stay in front of them.
    if (!model || !liveEngine || !liveEngine->deviceManager())
        return;
    // The order matters. The comparison needs the lists of the previous update, which
    // updateDeviceList clears; updateCurDevice picks defaults from the new lists;
    // checkDeviceSetting then looks at the resulting choices, and the view is filled last, from
    // the finished state.
    checkDeviceChange();
    updateDeviceList();
    updateCurDevice();
    checkDeviceSetting();
    setDeviceDetectWidget();
    emit model->onDeviceUpdated();
}

void OrvelDeviceController::onLiveVolumeChange(const QString &, int level)
{
    // The uid is ignored: each level the engine reports goes to the bound view, and it is dropped
    // when none is bound.
    if (deviceView)
        deviceView->setMicphoneLevel(level);
}

OrvelDeviceList OrvelDeviceController::engineDevices(int type) const
{
    OrvelDeviceList list;
    const IOvLiveDeviceManager *devices = liveEngine ? liveEngine->deviceManager() : nullptr;
    if (!devices)
        return list;
    // A type without an entry in the map yields an empty list, which compareDeviceList then reads
    // as every stored device of that type having been removed.
    for (const OvLiveDevice &device : devices->deviceMap().value(type))
        list.append({device.first, device.second, type});
    return list;
}

// Compares by id alone, so a renamed device with the same id counts as unchanged. Additions are
// examined first: with A and B stored, B chosen, and A and C coming from the engine, C is new and
// the result is 1, not 4. With only A coming from the engine, nothing is added, B is missing and
// the result is 4.
int OrvelDeviceController::compareDeviceList(int type, const OrvelDeviceList &engineList) const
{
    const OrvelDeviceList &modelList = model->getDevices(type);
    const QString chosen = model->getCurDeviceId(type);
    auto contains = [](const OrvelDeviceList &list, const QString &id) {
        return std::any_of(list.begin(), list.end(), [&id](const OrvelDeviceInfo &d) { return d.id == id; });
    };
    // An addition decides over a removal in the same type.
    bool added = false;
    for (const OrvelDeviceInfo &device : engineList) {
        if (contains(modelList, device.id))
            continue;
        // Possible only when the stored choice names a device that the stored list lacks, as when
        // the chosen device was unplugged, stayed chosen and now returns.
        if (device.id == chosen)
            return 2;
        added = true;
    }
    if (added)
        return 1;
    bool removed = false;
    for (const OrvelDeviceInfo &device : modelList) {
        if (contains(engineList, device.id))
            continue;
        if (device.id == chosen)
            return 4;
        removed = true;
    }
    return removed ? 3 : 0;
}

void OrvelDeviceController::checkDeviceChange()
{
    // The first update after start only fills the lists.
    if (model->getDevices(OrvelDeviceType::CAMERA).isEmpty() && model->getDevices(OrvelDeviceType::MICPHONE).isEmpty()
        && model->getDevices(OrvelDeviceType::SPEAKER).isEmpty())
        return;
    // Codes 1 and 3 let the scan go on to the next type; the first 2 or 4 ends it. If the chosen
    // microphone goes and the chosen camera returns in one update, the microphone is examined
    // first and only DEVICE_OUT_EVENT is sent.
    for (int type : kTypesInOrder) {
        const int code = compareDeviceList(type, engineDevices(type));
        if (code == 2) {
            OrvelEvents::dispatch(OrvelEvents::DEVICE_INSERT_EVENT);
            return;
        }
        if (code == 4) {
            OrvelEvents::dispatch(OrvelEvents::DEVICE_OUT_EVENT);
            return;
        }
    }
}

void OrvelDeviceController::updateDeviceList()
{
    model->clearDevices();
    const OvLiveDeviceMap map = liveEngine->deviceManager()->deviceMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Types outside the three known ones are skipped as a whole, so the model receives only
        // kinds that the rest of this class can look up.
        if (!isDeviceType(it.key())) {
            qWarning() << "device list of unknown type" << it.key() << "ignored," << it.value().size() << "entries";
            continue;
        }
        for (const OvLiveDevice &device : it.value())
            model->addDevice({device.first, device.second, it.key()});
    }
}

void OrvelDeviceController::updateCurDevice()
{
    for (int type : {OrvelDeviceType::CAMERA, OrvelDeviceType::MICPHONE, OrvelDeviceType::SPEAKER}) {
        const OrvelDeviceList &list = model->getDevices(type);
        // Only an empty choice is filled, with the first device listed. A stored id that is no
        // longer in the list is left alone; that is what lets compareDeviceList recognise the
        // device when it comes back.
        if (model->getCurDeviceId(type).isEmpty() && !list.isEmpty())
            model->setCurDeviceId(type, list.first().id);
    }
    IOvLiveDeviceManager *devices = liveEngine->deviceManager();
    // An engine that already uses a device keeps it.
    if (devices->currentSpeaker().second.isEmpty())
        devices->selectSpeaker(getCurAudioId());
    if (devices->currentCamera().second.isEmpty()) {
        qInfo().noquote() << "deviceGuid is empty getCurDeviceId = " << getCurCameraId();
        devices->selectCamera(getCurCameraId());
    }
    if (devices->currentMicphone().second.isEmpty())
        devices->selectMicphone(getCurMicId());
}

// Holds two separate prompts. The first depends only on the stored choices and the bound view, so
// it can appear for an administrator or during a class; the second, with the warning box, is held
// back in both cases.
void OrvelDeviceController::checkDeviceSetting()
{
    // Nothing chosen at all (no device anywhere): the test opens by itself, everywhere.
    if (getCurCameraId().isEmpty() && getCurMicId().isEmpty() && getCurAudioId().isEmpty() && !deviceView)
        showAutomaticWizard();

    const int role = OrvelHelper::getRoleType();
    if (role == OrvelRole::ADMIN)
        return;
    if (OrvelSessionData::instance().isInClass()) {
        qWarning() << "Now is in class.";
        return;
    }
    if (!liveEngine) {
        qCritical() << "liveEngine is null.";
        return;
    }
    const OvLiveDeviceMap map = liveEngine->deviceManager()->deviceMap();
    // Counts map entries, not devices: a kind without devices must still have its key to get past
    // this point. With keys for cameras and speakers only, the size is 2 and no warning is shown.
    if (map.size() < 3) {
        qCritical() << "deviceMap size is: " << map.size();
        return;
    }
    const int cameraCount = map.value(OrvelDeviceType::CAMERA).size();
    const int micCount = map.value(OrvelDeviceType::MICPHONE).size();
    const int audioCount = map.value(OrvelDeviceType::SPEAKER).size();
    // Warns when at least one kind is empty, for example 1 camera, 0 microphones and 2 speakers. A
    // bound device view means a test is already open, so the user is not prompted again.
    if ((cameraCount && micCount && audioCount) || deviceView || warningShown)
        return;
    qInfo().noquote() << "cameraCount: " << cameraCount << ", micCount: " << micCount << ", audioCount: " << audioCount;
    const QString text = role == OrvelRole::TEACHER
                             ? tr("It sees that your device have changed, you'd better detecting again!")
                             : tr("您的音视频设备有变动，建议您重新进行设备测试！");
    // Engine signals can still arrive while the box is up, and another device update would come
    // back to this function; the flag keeps it from opening a second box on top.
    warningShown = true;
    OrvelMessagePresenter::warning(nullptr, tr("tarvo"), text);
    warningShown = false;
    // A view may have bound while the box was up (the user opened the test meanwhile).
    if (!deviceView)
        showAutomaticWizard();
}

void OrvelDeviceController::showAutomaticWizard()
{
    // Without owner and not modal; it deletes itself when closed, which releases the binding, so a
    // later prompt can come again.
    auto *wizard = new OrvelDeviceDetectWidget(nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->show();
}

void OrvelDeviceController::onShowDeviceWidget(const QString &, const NxAny &data)
{
    QWidget *parent = nxAnyValue<QWidget *>(data);
    dialogParent = parent;
    // A null dialogParent alone is ambiguous, since the QPointer also clears itself when the
    // window is destroyed. The flag tells a request made without a parent, which still opens the
    // wizard, from one whose parent has since gone.
    dialogParentGiven = parent != nullptr;
    // With this as the context object, the timer does not call into the controller once it has
    // been destroyed.
    QTimer::singleShot(kShowDelayMs, this, &OrvelDeviceController::execDeviceDetectWidget);
}

void OrvelDeviceController::execDeviceDetectWidget()
{
    // The settings window went away before the timer fired: there is nothing to open the test over.
    if (dialogParentGiven && !dialogParent)
        return;
    // Held in a QPointer because exec() runs a nested event loop in which the parent can be
    // destroyed and take the wizard with it; a plain pointer would then dangle.
    QPointer<OrvelDeviceDetectWidget> wizard = new OrvelDeviceDetectWidget(dialogParent);
    const int result = wizard->exec();
    // Deleted with its parent during exec(): not touched again, and no completion is reported.
    if (!wizard)
        return;
    // Deleted before the event goes out, so handlers of DEVICE_DETECT_COMPLETE run when the wizard
    // no longer exists. A wizard that was closed without being accepted sends nothing.
    delete wizard.data();
    if (result == QDialog::Accepted)
        OrvelEvents::dispatch(OrvelEvents::DEVICE_DETECT_COMPLETE);
}
