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

OrvelApp::OrvelApp()
    : m_facade(&OrvelAppFacade::instance())
    , m_viewManager(std::make_unique<OrvelViewManager>())
{
}

OrvelApp::~OrvelApp()
{
    m_viewManager.reset();
    m_facade->destroy();
    OvLiveEngineManager::instance().releaseLiveEngine();
}

void OrvelApp::registerModels()
{
    m_facade->registerModel(new OrvelLoginModel(QStringLiteral("orvel_login")));
    m_facade->registerModel(new OrvelSettingModel(QStringLiteral("orvel_setting")));
    m_facade->registerModel(new OrvelLiveVideoModel(QStringLiteral("orvel_live_video")));
    m_facade->registerModel(new OrvelDeviceModel(QStringLiteral("orvel_device")));
    m_facade->registerModel(new OrvelLiveClassModel(QStringLiteral("orvel_live_class")));
    m_facade->registerModel(new OrvelLiveCoursewareModel(QStringLiteral("orvel_live_courseware")));
    m_facade->registerModel(new OrvelLiveChatModel(QStringLiteral("orvel_live_chat")));
    m_facade->registerModel(new OrvelStuScheduleModel(QStringLiteral("orvel_stu_schedule")));
    m_facade->registerModel(new OrvelTeaScheduleModel(QStringLiteral("orvel_tea_schedule")));
    m_facade->registerModel(new OrvelFaceNamaModel(QStringLiteral("orvel_beauty")));
    m_facade->registerModel(new OrvelStickerNamaModel(QStringLiteral("orvel_sticker")));
}

void OrvelApp::registerControllers()
{
    m_facade->registerController(new OrvelLiveMessageController(QStringLiteral("orvel_live_message")));
    m_facade->registerController(new OrvelLoginController(QStringLiteral("orvel_login")));
    m_facade->registerController(new OrvelSettingController(QStringLiteral("orvel_setting")));
    m_facade->registerController(new OrvelLiveVideoController(QStringLiteral("orvel_live_video")));
    m_facade->registerController(new OrvelDeviceController(QStringLiteral("orvel_device")));
    m_facade->registerController(new OrvelLiveClassController(QStringLiteral("orvel_live_class")));
    m_facade->registerController(new OrvelLiveCoursewareController(QStringLiteral("orvel_live_courseware")));
    m_facade->registerController(new OrvelLiveChatController(QStringLiteral("orvel_live_chat")));
    m_facade->registerController(new OrvelLiveVoiceController(QStringLiteral("orvel_live_voice")));
    m_facade->registerController(new OrvelStuScheduleController(QStringLiteral("orvel_stu_schedule")));
    m_facade->registerController(new OrvelTeaScheduleController(QStringLiteral("orvel_tea_schedule")));
    m_facade->registerController(new OrvelFaceNamaController(QStringLiteral("orvel_beauty")));
    m_facade->registerController(new OrvelStickerNamaController(QStringLiteral("orvel_sticker")));
    m_facade->registerController(new OrvelMediaPlayController(QStringLiteral("orvel_media")));
    m_facade->registerController(new OrvelMaterialVideoController(QStringLiteral("orvel_material_video")));
}
