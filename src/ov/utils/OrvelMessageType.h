#pragma once

// The numeric in-class message types: one table for every controller that sends or handles them.
// A type no controller sends comes only from other clients of the service (teacher or
// administrator tools); a type no controller handles is only sent.
namespace OrvelMessageType {
constexpr int IM_TEXT_CHAT = 1;           // chat text line
constexpr int IM_IMAGE_CHAT = 2;          // chat picture
constexpr int IM_USER_ENTER = 103;        // a member announces itself and its capabilities
constexpr int IM_USER_LEAVE = 104;        // a member left the class
constexpr int IM_SWITCH_CLASS = 107;      // everybody moves to the teacher's next class (teacher only)
constexpr int IM_PAINT_LINE = 300;        // one drawn shape on a courseware page
constexpr int IM_PAGE_CHANGE = 301;       // courseware page change
constexpr int IM_PAINT_CLEAR = 303;       // clear a page's drawings
constexpr int IM_PAINT_TEXT = 304;        // text shape on a page
constexpr int IM_PAINT_UNDO = 305;        // remove the sender's last shape on a page
constexpr int IM_DEVICE_STATE = 402;      // a member's permission or device state set by the teacher
constexpr int IM_LIKE = 403;              // like effect given to a student
constexpr int IM_AWARD = 405;             // award animation in award mode
constexpr int IM_CLASS_MODE = 410;        // class mode of every member
constexpr int IM_COUNTDOWN_START = 411;   // start the class count-down
constexpr int IM_COUNTDOWN_STOP = 412;    // stop the count-down
constexpr int IM_VIDEO_ZOOM = 413;        // teacher enlarged or restored a student's video
constexpr int IM_TEACH_MASK = 502;        // teaching mask position and visibility
constexpr int IM_MEDIA_CONTROL = 503;     // remote control of the class video player
constexpr int IM_HEARTBEAT = 631;         // room heartbeat (no envelope, MQTT heartbeat topic only)
constexpr int IM_SWITCH_RTC = 682;        // switch the live engine (accepted from any class)
constexpr int IM_SWITCH_RTC_RESULT = 683; // engine switch done
constexpr int IM_LEAVE_NOTICE = 684;      // the receiver is asked to leave the classroom
constexpr int IM_MATERIAL_TYPE = 685;     // courseware material switch
constexpr int IM_H5_SYNC = 702;           // animated-courseware state sync
constexpr int IM_STICKER = 801;           // face sticker for the receiver's own camera

// Every type above, in ascending order.
constexpr int ALL[]
    = {IM_TEXT_CHAT,     IM_IMAGE_CHAT,  IM_USER_ENTER,      IM_USER_LEAVE,        IM_SWITCH_CLASS, IM_PAINT_LINE,
       IM_PAGE_CHANGE,   IM_PAINT_CLEAR, IM_PAINT_TEXT,      IM_PAINT_UNDO,        IM_DEVICE_STATE, IM_LIKE,
       IM_AWARD,         IM_CLASS_MODE,  IM_COUNTDOWN_START, IM_COUNTDOWN_STOP,    IM_VIDEO_ZOOM,   IM_TEACH_MASK,
       IM_MEDIA_CONTROL, IM_HEARTBEAT,   IM_SWITCH_RTC,      IM_SWITCH_RTC_RESULT, IM_LEAVE_NOTICE, IM_MATERIAL_TYPE,
       IM_H5_SYNC,       IM_STICKER};

constexpr bool isKnown(int type)
{
    for (int t : ALL) {
        if (t == type)
            return true;
    }
    return false;
}
} // namespace OrvelMessageType
