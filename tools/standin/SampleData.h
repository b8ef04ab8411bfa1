#pragma once

#include <string>
#include <utility>
#include <vector>

// The sample accounts, teachers, materials, classes and notices the stand-in serves.
// Classes are placed relative to "today": day offset 0 is today, -1 yesterday.
namespace SampleData {

enum Role { Teacher = 0, Student = 1, Administrator = 2 };

struct User
{
    Role role;
    std::string username;
    std::string password;
    std::string id;
    std::string nickname;
    std::string mobile;
    std::string email;
    std::string qq;
    std::string avatarFile; // under /files/
};

struct TeacherInfo
{
    std::string id;
    std::string nickname;
    std::string skype;
    std::string qq;
    std::string email;
    std::string avatarFile;
    std::string txIdentifier;
};

struct Material
{
    std::string mid;
    std::string cname;
    std::string tname;
    std::string mname;
    std::string animationFile; // empty: no animated courseware
    std::string animationName;
    std::string pdfFile;
    std::vector<std::string> voiceFiles;
    std::vector<std::pair<std::string, std::string>> videos; // (file under /files/, name)
    // Shown names of the voices, by position ("Track N" where missing). A voice file "a/b.wav"
    // is served as /voices/a/b.wav, so two voices can end in one file name; ".mp3" files are
    // the MP3 made at build time.
    std::vector<std::string> voiceNames = {};
    // What the lesson archive holds: a real lesson, a truncated one, or a lesson with an entry
    // that climbs out of its folder ("../").
    enum class Archive { Lesson, Damaged, Escaping };
    Archive archive = Archive::Lesson;
};

struct ClassPlan
{
    std::string id;
    int dayOffset;
    int hour;
    int minute;
    std::string status;  // "1", "2" booked, "3" completed
    std::string useTool; // "11" this platform, "9" old platform, "1" Skype, "2" QQ
    std::string freeTry;
    int duration;        // minutes
    bool microLesson;
    bool exitTest;
    int teacher;         // index into teachers()
    int material;        // index into materials()
    std::string teacherStatus; // the class state on the teacher's list: -1 closed, 0 opened, 1..3 booked
};

const std::vector<User>& users();
const User* findUser(Role role, const std::string& username);
const std::vector<TeacherInfo>& teachers();
const std::vector<Material>& materials();

// The students of every sample class, in the order the class information lists them.
std::vector<const User*> classStudents();

// Days before and after today that hold classes.
constexpr int firstClassDay = -21;
constexpr int lastClassDay = 14;

std::vector<ClassPlan> classesOfDay(int dayOffset);
const TeacherInfo& teacherOf(const ClassPlan& plan);
const Material& materialOf(const ClassPlan& plan);

// Classes outside the schedule, reachable only by their id: odd materials for courseware tests
// (no PDF, a damaged lesson, a lesson with a "../" entry, nothing at all).
const std::vector<ClassPlan>& extraClasses();

// The class with this id, when the id names one.
bool findClass(const std::string& id, ClassPlan* plan);

struct Notice
{
    std::string id;
    std::string title;
    std::string content;
    int dayOffset; // published on this day at 09:00
    int status;    // 1 read, 0 unread
};

const std::vector<Notice>& notices();

struct Banner
{
    std::string file;
    std::string title;
    std::string linkPath;
};

const std::vector<Banner>& banners();

} // namespace SampleData
