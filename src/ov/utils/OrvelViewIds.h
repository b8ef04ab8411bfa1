#pragma once

// View identifiers: each names a feature's controller, model and views. Controllers and models are
// registered in the facade under these names and views look their controller up by them.
namespace OrvelViewIds {
constexpr const char LOGIN[] = "orvel_login";                     // controller, model, window
constexpr const char SETTING[] = "orvel_setting";                 // controller, model
constexpr const char DEVICE[] = "orvel_device";                   // controller, model
constexpr const char STU_SCHEDULE[] = "orvel_stu_schedule";       // controller, model, window
constexpr const char TEA_SCHEDULE[] = "orvel_tea_schedule";       // controller, model, window
constexpr const char ADMIN_SCHEDULE[] = "orvel_admin_schedule";   // window only
constexpr const char LIVE_CLASS[] = "orvel_live_class";           // controller, model
constexpr const char LIVE_VIDEO[] = "orvel_live_video";           // controller, model
constexpr const char BEAUTY[] = "orvel_beauty";                   // controller, model
constexpr const char STICKER[] = "orvel_sticker";                 // controller, model
constexpr const char LIVE_COURSEWARE[] = "orvel_live_courseware"; // controller, model
constexpr const char LIVE_CHAT[] = "orvel_live_chat";             // controller, model
constexpr const char LIVE_MESSAGE[] = "orvel_live_message";       // controller only
constexpr const char LIVE_VOICE[] = "orvel_live_voice";           // controller only
constexpr const char MEDIA[] = "orvel_media";                     // controller only
constexpr const char MATERIAL_VIDEO[] = "orvel_material_video";   // controller only
} // namespace OrvelViewIds
