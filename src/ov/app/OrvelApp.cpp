/*
 * Assembles the program's models and controllers and takes them apart again. The constructor picks
 * up the shared facade and creates the view manager but registers nothing; that is left to
 * registerModels and registerControllers, to be called in that order. Both hand newly allocated
 * objects to the facade, which holds them until the destructor has it destroy them. A model and a
 * controller may share an identifier, such as LOGIN, because the facade keeps a separate map for
 * each kind.
 */
#include "app/OrvelApp.h"

#include "app/OrvelAppFacade.h"
#include "app/OrvelViewManager.h"
#include "controller/OrvelDeviceController.h"
#include "controller/OrvelFaceNamaController.h"
#include "controller/OrvelLiveChatController.h"
#include "controller/OrvelLiveClassController.h"
#include "controller/OrvelLiveCoursewareController.h"
#include "controller/OrvelLiveMessageController.h"
#include "controller/OrvelLiveVideoController.h"
#include "controller/OrvelLiveVoiceController.h"
#include "controller/OrvelLoginController.h"
#include "controller/OrvelMaterialVideoController.h"
#include "controller/OrvelMediaPlayController.h"
#include "controller/OrvelSettingController.h"
#include "controller/OrvelStickerNamaController.h"
#include "controller/OrvelStuScheduleController.h"
#include "controller/OrvelTeaScheduleController.h"
#include "model/OrvelDeviceModel.h"
#include "model/OrvelFaceNamaModel.h"
#include "model/OrvelLiveChatModel.h"
#include "model/OrvelLiveClassModel.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelLiveVideoModel.h"
#include "model/OrvelLoginModel.h"
#include "model/OrvelSettingModel.h"
#include "model/OrvelStickerNamaModel.h"
#include "model/OrvelStuScheduleModel.h"
#include "model/OrvelTeaScheduleModel.h"

#include "OvLiveEngineManager.h"
#include "utils/OrvelViewIds.h"

// The facade is one per process and is borrowed, while the view manager is owned. A second
// OrvelApp would therefore register into the same maps, and its destruction would empty them for
// both.
OrvelApp::OrvelApp()
    : m_facade(&OrvelAppFacade::instance())
    , m_viewManager(std::make_unique<OrvelViewManager>())
{
}

OrvelApp::~OrvelApp()
{
    // The view manager goes while models and controllers are still registered, so a lookup made
    // during its teardown still finds them.
    m_viewManager.reset();
    m_facade->destroy();
    // The engine is released after the facade has run disponse and destroy on its entries, so one
    // that still uses the engine in those calls does so before the release.
    OvLiveEngineManager::instance().releaseLiveEngine();
}

void OrvelApp::registerModels()
{
    // LIVE_MESSAGE, LIVE_VOICE, MEDIA and MATERIAL_VIDEO get a controller below but no model here,
    // so code serving both kinds must expect a null model for them.
    m_facade->registerModel(new OrvelLoginModel(OrvelViewIds::LOGIN));
    m_facade->registerModel(new OrvelSettingModel(OrvelViewIds::SETTING));
    m_facade->registerModel(new OrvelLiveVideoModel(OrvelViewIds::LIVE_VIDEO));
    m_facade->registerModel(new OrvelDeviceModel(OrvelViewIds::DEVICE));
    m_facade->registerModel(new OrvelLiveClassModel(OrvelViewIds::LIVE_CLASS));
    m_facade->registerModel(new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE));
    m_facade->registerModel(new OrvelLiveChatModel(OrvelViewIds::LIVE_CHAT));
    m_facade->registerModel(new OrvelStuScheduleModel(OrvelViewIds::STU_SCHEDULE));
    m_facade->registerModel(new OrvelTeaScheduleModel(OrvelViewIds::TEA_SCHEDULE));
    m_facade->registerModel(new OrvelFaceNamaModel(OrvelViewIds::BEAUTY));
    m_facade->registerModel(new OrvelStickerNamaModel(OrvelViewIds::STICKER));
}

void OrvelApp::registerControllers()
{
    // Has to stay first: registerController enrols a controller for messages when the live-message
    // controller is already in the map, so one registered above this line would be left out.
    m_facade->registerController(new OrvelLiveMessageController(OrvelViewIds::LIVE_MESSAGE));
    m_facade->registerController(new OrvelLoginController(OrvelViewIds::LOGIN));
    m_facade->registerController(new OrvelSettingController(OrvelViewIds::SETTING));
    m_facade->registerController(new OrvelLiveVideoController(OrvelViewIds::LIVE_VIDEO));
    m_facade->registerController(new OrvelDeviceController(OrvelViewIds::DEVICE));
    m_facade->registerController(new OrvelLiveClassController(OrvelViewIds::LIVE_CLASS));
    m_facade->registerController(new OrvelLiveCoursewareController(OrvelViewIds::LIVE_COURSEWARE));
    m_facade->registerController(new OrvelLiveChatController(OrvelViewIds::LIVE_CHAT));
    m_facade->registerController(new OrvelLiveVoiceController(OrvelViewIds::LIVE_VOICE));
    m_facade->registerController(new OrvelStuScheduleController(OrvelViewIds::STU_SCHEDULE));
    m_facade->registerController(new OrvelTeaScheduleController(OrvelViewIds::TEA_SCHEDULE));
    m_facade->registerController(new OrvelFaceNamaController(OrvelViewIds::BEAUTY));
    m_facade->registerController(new OrvelStickerNamaController(OrvelViewIds::STICKER));
    m_facade->registerController(new OrvelMediaPlayController(OrvelViewIds::MEDIA));
    m_facade->registerController(new OrvelMaterialVideoController(OrvelViewIds::MATERIAL_VIDEO));
}
