#pragma once

// The student's web pages, each opened with a fresh sign-in token (OrvelStudentWebData::type).
namespace OrvelWebPageType {
constexpr int PERSON_CENTER = 0;
constexpr int ONLINE_SERVICE = 1;
constexpr int BOOK_CLASSES = 2;
constexpr int PREVIEW = 3;  // a class's preparation page
constexpr int MEMO = 4;     // a class's memo
constexpr int PLAYBACK = 5; // a class's recording
constexpr int APPRAISE_TEACHER = 6;
constexpr int MICRO_CLASS = 7;
} // namespace OrvelWebPageType
