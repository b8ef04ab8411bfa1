#pragma once

#include "NxEventDispatcher.h"

#include <QString>
#include <cstddef>

// Names of the events on the event bus and a helper to dispatch them. The payload of each event
// (sender and receiver must agree on it):
namespace OrvelEvents {
constexpr const char CHANGE_VIEW_EVENT[] = "CHANGE_VIEW_EVENT";                   // QString view identifier
constexpr const char APP_QUIT_EVENT[] = "APP_QUIT_EVENT";                         // none
constexpr const char APP_LOGOUT_EVENT[] = "APP_LOGOUT_EVENT";                     // QString "orvel_login"
constexpr const char FORCE_QUIT_CLASS[] = "FORCE_QUIT_CLASS";                     // QString "orvel_login"
constexpr const char HTTP_LOGIN_COMPLETE[] = "HTTP_LOGIN_COMPLETE";               // none
constexpr const char JOIN_CLASS[] = "JOIN_CLASS";                                 // QString class id
constexpr const char REFRESH_SCHEDULE[] = "REFRESH_SCHEDULE";                     // none
constexpr const char SHOW_SETTING_WIDGET[] = "SHOW_SETTING_WIDGET";               // QWidget* schedule window
constexpr const char SHOW_DEVICE_WIDGET[] = "SHOW_DEVICE_WIDGET";                 // QWidget* settings window (may be null)
constexpr const char SHOW_CURRENT_NOTICE[] = "SHOW_CURRENT_NOTICE";               // none
constexpr const char SCHEDULE_SHOW_MIN[] = "SCHEDULE_SHOW_MIN";                   // none
constexpr const char SCHEDULE_SHOW_MAX[] = "SCHEDULE_SHOW_MAX";                   // none
constexpr const char LIVE_SHOW_MIN[] = "LIVE_SHOW_MIN";                           // none
constexpr const char LIVE_SHOW_MAX[] = "LIVE_SHOW_MAX";                           // none
constexpr const char DEVICE_INSERT_EVENT[] = "DEVICE_INSERT_EVENT";               // none
constexpr const char DEVICE_OUT_EVENT[] = "DEVICE_OUT_EVENT";                     // none
constexpr const char DEVICE_DETECT_COMPLETE[] = "DEVICE_DETECT_COMPLETE";         // none
constexpr const char SWITCH_DOWNLOAD_LINE[] = "SWITCH_DOWNLOAD_LINE";             // bool, true = main line
constexpr const char SWITCH_ENGINE[] = "SWITCH_ENGINE";                           // none
constexpr const char MESSAGE_SEND_SUCCESS[] = "MESSAGE_SEND_SUCCESS";             // QString message uuid
constexpr const char SHOW_TOOLTIPS[] = "SHOW_TOOLTIPS";                           // QString text
constexpr const char SHOW_MEDIA[] = "SHOW_MEDIA";                                 // QString video id, empty = close
constexpr const char VIDEO_CONTROL[] = "VIDEO_CONTROL";                           // QString video id
constexpr const char DOWNLOAD_ANIMATION_MATERIAL[] = "DOWNLOAD_ANIMATION_MATERIAL"; // OrvelMaterialBaseInfo
constexpr const char ANIMATION_DOWNLOAD_STATUS[] = "ANIMATION_DOWNLOAD_STATUS";   // OrvelMaterialBaseInfo
constexpr const char SEND_LIKE_EFFECT[] = "SEND_LIKE_EFFECT";                     // int effect type 1..6
constexpr const char SHOW_LIKE_EFFECT[] = "SHOW_LIKE_EFFECT";                     // OrvelLikeEffectInfo
constexpr const char SHOW_LIKE_EFFECT_WIDGET[] = "SHOW_LIKE_EFFECT_WIDGET";       // none
constexpr const char DISABLE_STUDENT_STICKER[] = "DISABLE_STUDENT_STICKER";       // none
constexpr const char GOTO_APPRAISE_TEACHER[] = "GOTO_APPRAISE_TEACHER";           // not read
constexpr const char GOTO_APPRAISE_TEACHER_COMPLETE[] = "GOTO_APPRAISE_TEACHER_COMPLETE"; // none
constexpr const char OPEN_ONLINE_HELP[] = "OPEN_ONLINE_HELP";                     // not read

// Dispatches an event with a copy of the value as payload; handlers have run when it returns.
template <typename T>
void dispatch(const QString &event, T &&value)
{
    NxEventDispatcher::instance().dispatchEvt(event, makeNxAny(std::forward<T>(value)));
}

// String literals travel as QString, the type every text payload is read as.
inline void dispatch(const QString &event, const char *value)
{
    dispatch(event, QString::fromUtf8(value));
}

// Dispatches an event without data (the payload holds std::nullptr_t).
inline void dispatch(const QString &event)
{
    dispatch(event, std::nullptr_t());
}

// The same for the event names above, which are plain character arrays.
template <typename T>
void dispatch(const char *event, T &&value)
{
    dispatch(QString::fromLatin1(event), std::forward<T>(value));
}

inline void dispatch(const char *event, const char *value)
{
    dispatch(QString::fromLatin1(event), value);
}

inline void dispatch(const char *event)
{
    dispatch(QString::fromLatin1(event));
}

// The screen cut's four events go through the second dispatch operation.
inline void dispatchDirect(const QString &event)
{
    NxEventDispatcher::instance().dispatchEvtDirect(event, makeNxAny(std::nullptr_t()));
}

inline void dispatchDirect(const char *event)
{
    dispatchDirect(QString::fromLatin1(event));
}
} // namespace OrvelEvents
