/*
 * Stands in for the live engine and the user, so that a test can drive the device controller and
 * read back what it did. A test calls `setUp()`, hands device lists to `update()`, which passes
 * them through the engine's callback to the controller, and then inspects `events`, `warnings`,
 * `selections()` and the stored ids. Much of the state sits in process-wide singletons, so each
 * `setUp()` needs its `tearDown()` before the next test. The free functions at the end build the
 * lists.
 */
#pragma once

// The device feature's test setting: the recording engine as the live engine, the device model and
// controller registered in the facade, the stored choices cleared, the warning box taken by the test,
// and the device events recorded.
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "controller/OrvelDeviceController.h"
#include "model/OrvelDeviceModel.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"

#include "NxEventDispatcher.h"
#include "OvLiveEngineManager.h"
#include "OvRecordingDeviceManager.h"
#include "OvRecordingLiveEngine.h"

#include <QCoreApplication>
#include <QStringList>

// The handlers registered in `setUp()` capture `this`, so the fixture must stay at its address and
// alive until `tearDown()` has removed them.
struct DeviceFixture {
    struct Warning {
        QString title;
        QString text;
    };

    // Set by `setUp()` and not reset by `tearDown()`; use these three pointers only between the
    // two calls.
    OvRecordingLiveEngine *engine = nullptr;
    OrvelDeviceModel *model = nullptr;
    OrvelDeviceController *controller = nullptr;
    QStringList events;
    QList<Warning> warnings;
    // Runs inside the warning box, as if the user did something while it is up.
    std::function<void()> whileWarningUp;

    // Registration and removal both loop over this list, so an event added here is also cleaned
    // up.
    static constexpr const char *kRecorded[] = {OrvelEvents::DEVICE_INSERT_EVENT, OrvelEvents::DEVICE_OUT_EVENT,
                                                OrvelEvents::DEVICE_DETECT_COMPLETE, OrvelEvents::SWITCH_DOWNLOAD_LINE};

    void setUp()
    {
        // Cleared before the model is created, so that no choice from an earlier test carries
        // over.
        for (const char *key : {"devices/camera", "devices/micphone", "devices/audio"})
            OrvelIniValue::setNormalValue(QLatin1String(key), QString());
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
        OrvelSessionData::instance().setInClass(false);
        // The factory has to be in place before the engine type is set, so that the engine picked
        // is the recording one; only then is `current()` read.
        OvRecordingLiveEngine::installFactory();
        OvLiveEngineManager::instance().setLiveEngineType(2);
        engine = OvRecordingLiveEngine::current();
        model = new OrvelDeviceModel(QString::fromLatin1(OrvelViewIds::DEVICE));
        OrvelAppFacade::instance().registerModel(model);
        controller = new OrvelDeviceController(QString::fromLatin1(OrvelViewIds::DEVICE));
        OrvelAppFacade::instance().registerController(controller);
        for (const char *event : kRecorded) {
            const QString name = QString::fromLatin1(event);
            NxEventDispatcher::instance().registEventHandle(
                name, NxEventHandle{QStringLiteral("device-fixture"), [this, name](const QString &, const NxAny &data) {
                                        // Only this event's payload is recorded: true appends
                                        // "(main)", false "(backup)". The others are logged by
                                        // name alone.
                                        if (name == QLatin1String(OrvelEvents::SWITCH_DOWNLOAD_LINE))
                                            events << name + (nxAnyValue<bool>(data) ? "(main)" : "(backup)");
                                        else
                                            events << name;
                                    }});
        }
        // The warning is stored before the hook runs, so the hook already sees it. The hook runs
        // synchronously, while the code that raised the warning is still waiting. The check
        // matters because calling an empty `std::function` throws.
        OrvelMessagePresenter::setWarningHandlerForTesting([this](QWidget *, const QString &title, const QString &text) {
            warnings.append({title, text});
            if (whileWarningUp)
                whileWarningUp();
        });
    }

    void tearDown()
    {
        // The handle passed here has an empty callback; the name "device-fixture" identifies the
        // handler to remove.
        for (const char *event : kRecorded)
            NxEventDispatcher::instance().removeEventHandle(QString::fromLatin1(event),
                                                            NxEventHandle{QStringLiteral("device-fixture"), {}});
        OrvelMessagePresenter::setWarningHandlerForTesting({});
        // The controller and model go before the engine they work with, and the factory is reset
        // last.
        OrvelAppFacade::instance().destroy();
        OvLiveEngineManager::instance().releaseLiveEngine();
        OvLiveEngineManager::instance().setEngineFactoryForTesting({});
        OrvelSessionData::instance().setInClass(false);
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
    }

    OvRecordingDeviceManager *devices() const { return engine->recordingDevices(); }

    // The engine reports these lists; the controller's update has run when this returns.
    void update(const OvLiveDeviceMap &map)
    {
        // The lists are set before the notification, so they are in place when the controller
        // reacts; `processEvents()` then delivers what was queued.
        devices()->setDeviceMap(map);
        engine->post(&OvLiveObject::onLiveDeviceUpdate);
        QCoreApplication::processEvents();
    }

    void store(int type, const QString &id) { model->setCurDeviceId(type, id); }
    QString stored(int type) const { return model->getCurDeviceId(type); }

    // "devices.selectCamera(c1)", ... : the selections the engine received, in order.
    QStringList selections() const
    {
        QStringList out;
        for (const OvRecordedCall &call : engine->calls()) {
            // Cutting 8 characters drops the "devices." prefix, so camera c1 gives
            // "selectCamera(c1)". A call without arguments gives empty brackets.
            if (call.name.startsWith(QLatin1String("devices.select")))
                out << call.name.mid(8) + "(" + call.args.value(0).toString() + ")";
        }
        return out;
    }
};

// Three of each kind, short to write in tables: "c1", "m2", "s3", ...
inline OvLiveDeviceList devs(const QStringList &ids)
{
    // Id "c1" becomes a device named "Device c1"; the order of the ids is kept, and no ids give an
    // empty list.
    OvLiveDeviceList list;
    for (const QString &id : ids)
        list.append({QStringLiteral("Device ") + id, id});
    return list;
}

// The keys are the device types: 1 microphone, 2 speaker, 3 camera. All three are present even
// when a list is empty, which stands for no device of that kind.
inline OvLiveDeviceMap devmap(const QStringList &mics, const QStringList &speakers, const QStringList &cameras)
{
    return {{1, devs(mics)}, {2, devs(speakers)}, {3, devs(cameras)}};
}
