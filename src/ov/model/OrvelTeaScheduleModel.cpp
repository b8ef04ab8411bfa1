/*
 * Parses the service's class rows and class details into records and holds what the teacher's
 * window shows. The static parse functions store nothing: the caller passes a row to addClassInfo
 * and details to setClassDetail. The two stores differ in life: clearClassList empties the rows,
 * while details gather by class id and a newer record replaces the older. None of these methods
 * emits onClassListUpdated, so whoever changes the list has to announce it.
 */
#include "model/OrvelTeaScheduleModel.h"

#include "http/OrvelImageUtils.h"
#include "utils/OrvelJson.h"

#include <QJsonArray>

namespace {

// A JSON string holding a decimal integer; anything else (a JSON number too) gives 0.
int integerText(const QJsonObject &object, const char *key)
{
    bool ok = false;
    const int value = OrvelJson::textOf(object, key).toInt(&ok);
    // "-1" gives -1, while "2.5" and "12x" fail and give 0, so a 0 sent by the service and an
    // unreadable text look the same.
    return ok ? value : 0;
}

QJsonObject objectOf(const QJsonObject &object, const char *key)
{
    // A missing key gives an empty object, so nested reads such as materials, then
    // animation_course, need no check at each level.
    return object.value(QLatin1String(key)).toObject();
}

QJsonArray arrayOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

} // namespace

OrvelTeaScheduleModel::OrvelTeaScheduleModel(const QString &name)
    : OrvelModel(name)
{
    // Registered by name so that queued signals can carry these records; it has to happen before
    // the first queued connection that uses them. Repeating it for a second model changes nothing.
    qRegisterMetaType<OrvelTeaClassInfo>("OrvelTeaClassInfo");
    qRegisterMetaType<OrvelTeaClassDetailInfo>("OrvelTeaClassDetailInfo");
}

OrvelTeaScheduleModel::~OrvelTeaScheduleModel() = default;

OrvelTeaClassInfo OrvelTeaScheduleModel::parseClassInfo(const QJsonObject &object)
{
    OrvelTeaClassInfo info;
    info.id = OrvelJson::textOf(object, "id");
    info.beginTime = OrvelJson::textOf(object, "begin_time");
    info.classType = OrvelJson::numberOf(object, "class_type");
    info.classDuration = OrvelJson::numberOf(object, "class_duration");
    info.today = OrvelJson::numberOf(object, "today");
    info.status = integerText(object, "status");
    info.attendanceStatus = OrvelJson::numberOf(object, "attendance_status");
    // The loop keeps the temporary array alive until it ends. An element that is not an object
    // still adds a student, with empty texts.
    for (const QJsonValue &value : arrayOf(object, "students")) {
        const QJsonObject student = value.toObject();
        OrvelTeaClassStudentInfo s;
        s.id = OrvelJson::textOf(student, "id");
        s.nickname = OrvelJson::textOf(student, "nickname");
        s.likeNum = OrvelJson::textOf(student, "like_num");
        s.txid = OrvelJson::textOf(student, "txid");
        info.students.append(s);
    }
    return info;
}

OrvelTeaClassDetailInfo OrvelTeaScheduleModel::parseClassDetail(const QJsonObject &object)
{
    OrvelTeaClassDetailInfo info;
    info.id = OrvelJson::textOf(object, "id");
    info.beginTime = OrvelJson::textOf(object, "begin_time");
    info.classTime = OrvelJson::textOf(object, "class_time");
    info.status = integerText(object, "status");
    info.useTool = integerText(object, "use_tool");

    const QJsonObject teacher = objectOf(object, "teacher");
    info.teacher.id = OrvelJson::textOf(teacher, "id");
    info.teacher.nickname = OrvelJson::textOf(teacher, "nickname");
    info.teacher.skype = OrvelJson::textOf(teacher, "skype");
    info.teacher.qq = OrvelJson::textOf(teacher, "qq");
    info.teacher.email = OrvelJson::textOf(teacher, "email");
    info.teacher.avatarUrl = OrvelJson::textOf(teacher, "avatar");
    // Named after the URL's hash by the image cache: no part of the address reaches the file
    // system and two avatars never share a file.
    if (!info.teacher.avatarUrl.isEmpty())
        info.teacher.avatarLocalPath = OrvelImageUtils::localPathFor(info.teacher.avatarUrl);
    info.teacher.txIdentifier = OrvelJson::textOf(teacher, "tx_identifier");

    const QJsonObject materials = objectOf(object, "materials");
    // The material's id sits under "id" here, while the student's answers carry it under "mid". It
    // must be read before archivePathFor() below uses it.
    info.material.mid = OrvelJson::textOf(materials, "id");
    info.material.ename = OrvelJson::textOf(materials, "ename");
    info.material.pic = OrvelJson::textOf(materials, "pic");
    const QJsonObject course = objectOf(materials, "animation_course");
    // A reference, so the assignments land in the returned record.
    OrvelMaterialBaseInfo &animation = info.material.animation;
    animation.mainUrl = OrvelJson::textOf(course, "main_url");
    animation.backupUrl = OrvelJson::textOf(course, "backup_url");
    animation.md5 = OrvelJson::textOf(course, "file_md5");
    animation.localPath = OrvelMaterialBaseInfo::archivePathFor(info.material.mid);
    // Type and status are set here, not read from the answer, and without a look at the disk.
    animation.type = MATERIAL_ANIMATION;
    animation.status = DOWNLOAD_STATUS_NONE;

    for (const QJsonValue &value : arrayOf(object, "students")) {
        const QJsonObject student = value.toObject();
        OrvelTeaStudentDetailInfo s;
        s.id = OrvelJson::textOf(student, "id");
        s.nickname = OrvelJson::textOf(student, "nickname");
        s.email = OrvelJson::textOf(student, "email");
        s.gender = OrvelJson::textOf(student, "gender");
        s.age = OrvelJson::textOf(student, "age");
        s.subLevel = OrvelJson::textOf(student, "sub_level");
        s.level = OrvelJson::textOf(student, "level");
        s.skype = OrvelJson::textOf(student, "skype");
        s.qq = OrvelJson::textOf(student, "qq");
        s.intention = OrvelJson::textOf(student, "intention");
        info.students.append(s);
    }
    return info;
}

void OrvelTeaScheduleModel::clearClassList()
{
    classList.clear();
}

void OrvelTeaScheduleModel::addClassInfo(const OrvelTeaClassInfo &info)
{
    classList.append(info);
}

const QVector<OrvelTeaClassInfo> &OrvelTeaScheduleModel::getClassList() const
{
    // A reference into the model: a later clear or add changes what it shows and may invalidate
    // iterators, so copy the list to keep it.
    return classList;
}

void OrvelTeaScheduleModel::setClassDetail(const OrvelTeaClassDetailInfo &info)
{
    // insert() overwrites: two records with id "7" leave one entry, the later, and
    // classDetailCount() at 1.
    classDetails.insert(info.id, info);
}

OrvelTeaClassDetailInfo OrvelTeaScheduleModel::getClassDetail(const QString &classId) const
{
    // value() does not insert on a miss, so a lookup leaves classDetailCount() unchanged.
    return classDetails.value(classId);
}

int OrvelTeaScheduleModel::classDetailCount() const
{
    return classDetails.size();
}

int OrvelTeaScheduleModel::getClockStatus() const
{
    // CLOCK_NOT_AVAILABLE until the first setClockStatus().
    return clockStatus;
}

void OrvelTeaScheduleModel::setClockStatus(int status)
{
    clockStatus = status;
}

QString OrvelTeaScheduleModel::getMemberCenterUrl() const
{
    return memberCenterUrl;
}

void OrvelTeaScheduleModel::setMemberCenterUrl(const QString &url)
{
    memberCenterUrl = url;
}

QString OrvelTeaScheduleModel::getMemoUrl() const
{
    return memoUrl;
}

void OrvelTeaScheduleModel::setMemoUrl(const QString &url)
{
    memoUrl = url;
}
