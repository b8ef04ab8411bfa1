/*
 * Holds the fixed sample records and computes the class timetable from a day offset, so the same
 * offset gives the same classes on each run. The tables are function-local statics that are built
 * once and live until the program ends, which lets findUser() and classStudents() hand out
 * pointers into them. Classes refer to teachers and materials by index, so the order of those
 * lists is part of the data. findClass() reverses the id scheme of classId() to get from an id
 * back to its day.
 */
#include "SampleData.h"

#include <cstdlib>

namespace SampleData {

const std::vector<User>& users()
{
    // The first entry has to stay a student: the class answers take users().front() as the student
    // of a class.
    static const std::vector<User> list = {
        { Student, "student01", "pass1234", "30001", "Lily Chen", "13800000001", "student01@example.com", "10001",
          "avatar-30001.png" },
        { Student, "student02@example.com", "pass5678", "30002", "学生二号", "13800000002", "student02@example.com", "",
          "" },
        { Teacher, "teacher01", "teach1234", "9101", "Alma Reyes", "", "teacher01@example.com", "", "avatar-9101.png" },
        { Administrator, "admin01", "admin1234", "1", "Administrator", "", "admin01@example.com", "", "" },
    };
    return list;
}

// The role is part of the key, so "student01" is not found when looked up as a teacher. Returns
// null when nothing matches.
const User* findUser(Role role, const std::string& username)
{
    for (const User& user : users()) {
        if (user.role == role && user.username == username)
            return &user;
    }
    return nullptr;
}

const std::vector<TeacherInfo>& teachers()
{
    static const std::vector<TeacherInfo> list = {
        { "9101", "Alma Reyes", "live:alma.reyes", "", "teacher01@example.com", "avatar-9101.png", "tch_9101" },
        { "9102", "Ben Okafor", "live:ben.okafor", "20002", "ben@example.com", "avatar-9102.png", "tch_9102" },
        { "9103", "Chloe Tan", "", "20003", "chloe@example.com", "", "tch_9103" },
    };
    return list;
}

const std::vector<Material>& materials()
{
    // The order matters: the timetable uses indexes 0 to 2, and extraClasses() points at 3 to 6.
    // Insert new materials at the end.
    static const std::vector<Material> list = {
        { "7001", "Everyday English", "Level 2", "Unit 3 At the Market", "lesson-7001.zip", "At the Market",
          "lesson-7001.pdf",
          { "voice-7001-1.wav", "voice-7001-2.wav", "voice-7001-3.mp3", "high/tone.wav", "low/tone.wav" },
          { { "video-7001-1.mp4", "Market song" }, { "video-7001-2.mp4", "Counting fruit" } },
          { "Market chant", "数数歌", "Fruit song", "高音", "Low tone" } },
        { "7002", "Everyday English", "Level 2", "Unit 4 My Family", "lesson-7002.zip", "My Family",
          "lesson-7002.pdf",
          { "voice-7002-1.wav" },
          { { "video-7002-1.mp4", "Family tree" } } },
        { "7003", "Phonics", "Level 1", "Short vowels", "", "", "lesson-7003.pdf", {}, {} },
        // Odd materials of the extra classes.
        { "7004", "Phonics", "Level 1", "Long vowels", "lesson-7004.zip", "Long vowels", "", {}, {} },
        { "7005", "Phonics", "Level 1", "Damaged lesson", "lesson-7005.zip", "Damaged lesson", "lesson-7005.pdf", {},
          {}, {}, Material::Archive::Damaged },
        { "7006", "Phonics", "Level 1", "Escaping lesson", "lesson-7006.zip", "Escaping lesson", "lesson-7006.pdf",
          {}, {}, {}, Material::Archive::Escaping },
        { "7007", "Phonics", "Level 1", "No materials", "", "", "", {}, {} },
    };
    return list;
}

// Keeps the order of users(), and the pointers stay valid because that list is static.
std::vector<const User*> classStudents()
{
    std::vector<const User*> list;
    for (const User& user : users()) {
        if (user.role == Student)
            list.push_back(&user);
    }
    return list;
}

namespace {

// Ten ids are reserved per day, so index must stay below 10. Yesterday's second class is 5000500 -
// 10 + 1 = 5000491.
std::string classId(int dayOffset, int index)
{
    return std::to_string(5000500 + dayOffset * 10 + index);
}

} // namespace

std::vector<ClassPlan> classesOfDay(int dayOffset)
{
    std::vector<ClassPlan> list;
    if (dayOffset < firstClassDay || dayOffset > lastClassDay)
        return list;
    if (dayOffset == 0) {
        // Today: every state and every tool on one day.
        list = {
            { classId(0, 0), 0, 8, 0, "3", "11", "0", 25, true, true, 0, 0, "3" },
            { classId(0, 1), 0, 10, 30, "1", "11", "0", 25, false, false, 0, 1, "1" },
            { classId(0, 2), 0, 14, 0, "2", "11", "2", 50, true, true, 1, 0, "2" },
            { classId(0, 3), 0, 16, 0, "1", "1", "3", 25, false, false, 1, 2, "-1" },
            { classId(0, 4), 0, 19, 0, "1", "9", "0", 25, false, true, 2, 1, "0" },
            { classId(0, 5), 0, 21, 15, "2", "2", "1", 25, false, false, 2, 2, "1" },
        };
        return list;
    }
    // Other days: a weekly rhythm of 0 to 3 classes.
    static const int counts[7] = { 2, 1, 0, 3, 1, 0, 2 };
    // The double modulo keeps the index in 0 to 6 for past days: offset -1 gives -1, then 6, and
    // so two classes.
    const int count = counts[((dayOffset % 7) + 7) % 7];
    const bool past = dayOffset < 0;
    for (int i = 0; i < count; ++i) {
        // The numbers and flags of a new plan have no defaults, so the loop must set each field
        // before the plan is stored.
        ClassPlan plan;
        plan.id = classId(dayOffset, i);
        plan.dayOffset = dayOffset;
        // Start times are 9:00, 13:30 and 17:00 for i = 0, 1 and 2.
        plan.hour = 9 + 4 * i;
        plan.minute = i == 1 ? 30 : 0;
        plan.status = past ? "3" : (i % 2 ? "2" : "1");
        plan.useTool = (i == 2) ? "1" : "11";
        plan.freeTry = "0";
        plan.duration = 25;
        plan.microLesson = (dayOffset % 2) == 0;
        plan.exitTest = i == 0;
        // Same wrap for negative offsets: yesterday's classes get teachers 2 and 0. The shift by i
        // gives the classes of one day different teachers.
        plan.teacher = ((dayOffset % 3) + 3 + i) % 3;
        plan.material = ((dayOffset % 3) + 3 + i) % 3;
        plan.teacherStatus = plan.status;
        list.push_back(plan);
    }
    return list;
}

const TeacherInfo& teacherOf(const ClassPlan& plan)
{
    // The index is not checked here; it must come from a plan whose teacher lies within
    // teachers().
    return teachers()[size_t(plan.teacher)];
}

const Material& materialOf(const ClassPlan& plan)
{
    return materials()[size_t(plan.material)];
}

const std::vector<ClassPlan>& extraClasses()
{
    static const std::vector<ClassPlan> list = {
        { "5009004", 0, 12, 0, "1", "11", "0", 25, false, false, 0, 3, "1" },
        { "5009005", 0, 12, 0, "1", "11", "0", 25, false, false, 0, 4, "1" },
        { "5009006", 0, 12, 0, "1", "11", "0", 25, false, false, 0, 5, "1" },
        { "5009007", 0, 12, 0, "1", "11", "0", 25, false, false, 0, 6, "1" },
    };
    return list;
}

bool findClass(const std::string& id, ClassPlan* plan)
{
    // The extra classes come first because their ids do not fit the day scheme: 5009004 would
    // decode to day 850, which has no classes.
    for (const ClassPlan& extra : extraClasses()) {
        if (extra.id == id) {
            *plan = extra;
            return true;
        }
    }
    char* end = nullptr;
    const long value = std::strtol(id.c_str(), &end, 10);
    // An empty id also ends at '\0' after strtol, so it needs its own test. Text with trailing
    // characters is refused.
    if (id.empty() || *end != '\0')
        return false;
    const long rest = value - 5000500;
    // Day offsets may be negative: split rest into dayOffset * 10 + index with 0 <= index < 10.
    const long dayOffset = rest >= 0 ? rest / 10 : -((-rest + 9) / 10);
    // For 5000491, rest is -9 and the day rounds down to -1. Plain division would give 0 and
    // search the wrong day.
    for (const ClassPlan& candidate : classesOfDay(int(dayOffset))) {
        // Comparing the text, not the number, refuses spellings such as "05000500". The plan is
        // left untouched when nothing matches.
        if (candidate.id == id) {
            *plan = candidate;
            return true;
        }
    }
    return false;
}

const std::vector<Notice>& notices()
{
    // Listed newest first, because the call for the current notice takes just the first entry.
    static const std::vector<Notice> list = {
        { "801", "Holiday timetable", "Classes on the public holiday move to the next day. Your teacher will confirm the new time.",
          -1, 0 },
        { "802", "New courseware player",
          "<p>The animated courseware player was <b>updated</b>. Please download the lessons of this week again.</p>", -3,
          0 },
        { "803", "系统维护通知", "本周六 02:00 至 04:00 系统维护，届时无法上课。", -8, 1 },
        { "804", "Welcome", "Welcome to tarvo! Book your first class from the Book Classes page.", -30, 1 },
    };
    return list;
}

const std::vector<Banner>& banners()
{
    // The link paths lie under /web/, where ServiceApi answers with a plain page.
    static const std::vector<Banner> list = {
        { "banner-1.png", "Spring reading challenge", "/web/promo/1" },
        { "banner-2.png", "Invite a friend", "/web/promo/2" },
        { "banner-3.png", "New phonics course", "/web/promo/3" },
    };
    return list;
}

} // namespace SampleData
