/*
 * Turns elements of the service's JSON answers into plain records, keeps them in capped lists for
 * the student's home window, and builds links to web pages about a class. The static parse
 * functions store nothing in the model; the caller hands each result to the matching add function,
 * so a refill runs clear, then parse and add per element. An add on a full list is refused and
 * counted in that list's Cut, and the next clear logs the total. The link getters combine the
 * stored token with configured hosts, so setToken comes before them.
 */
#include "model/OrvelStuScheduleModel.h"

#include "http/OrvelHttpApi.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelJson.h"
#include "http/OrvelImageUtils.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <limits>

namespace {

// A JSON string holding digits; anything else (a JSON number too) gives 0.
int textAsInt(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString().toInt();
}

// A JSON number or a numeric text; numbers beyond the range are clamped, texts beyond it give 0.
qint64 numberOrText(const QJsonValue &value)
{
    if (value.isDouble())
        return OrvelJson::integerOf<qint64>(value);
    return value.toString().trimmed().toLongLong();
}

int clampedToInt(qint64 value)
{
    // The bound is applied while the value still has 64 bits: 3000000000 becomes 2147483647, where
    // a bare cast would typically wrap to -1294967296.
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

// The id key is a parameter because teachers carry theirs under "tid" and students under "sid";
// the other keys are shared. An empty object gives a member with empty texts.
OrvelClassMemberInfo parseMember(const QJsonObject &object, const char *idKey)
{
    OrvelClassMemberInfo member;
    member.id = OrvelJson::textOf(object, idKey);
    member.nickname = OrvelJson::textOf(object, "nickname");
    member.skype = OrvelJson::textOf(object, "skype");
    member.qq = OrvelJson::textOf(object, "qq");
    member.pic = OrvelJson::textOf(object, "pic");
    return member;
}

} // namespace

OrvelStuScheduleModel::OrvelStuScheduleModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelStuScheduleModel::~OrvelStuScheduleModel() = default;

OrvelClassDayInfo OrvelStuScheduleModel::parseDayInfo(const QJsonObject &object)
{
    OrvelClassDayInfo day;
    day.dateTime = numberOrText(object.value(QLatin1String("date_time")));
    day.classNum = clampedToInt(numberOrText(object.value(QLatin1String("class_num"))));
    return day;
}

OrvelStuClassInfo OrvelStuScheduleModel::parseClassInfo(const QJsonObject &object)
{
    OrvelStuClassInfo info;
    info.id = OrvelJson::textOf(object, "id");
    info.beginTime = OrvelJson::textOf(object, "begin_time");
    info.useTool = OrvelJson::textOf(object, "use_tool");
    // Status and free_try are taken from text only, so a JSON number in either key reads as 0;
    // class_duration goes through integerOf instead.
    info.status = textAsInt(object, "status");
    info.freeTry = textAsInt(object, "free_try");
    info.classDuration = OrvelJson::integerOf<int>(object.value(QLatin1String("class_duration")));
    // Only a JSON true counts; 1 or the text "true" gives false.
    info.hasMicroLesson = object.value(QLatin1String("has_micro_lesson")).toBool();
    info.cmc = OrvelJson::textOf(object, "cmc");
    info.hasCmc = !info.cmc.isEmpty();
    info.teacher = parseMember(object.value(QLatin1String("teacher")).toObject(), "tid");

    // A missing object turns into an empty one at each level, so an answer without materials still
    // runs through the reads below and leaves mid and the download addresses empty.
    const QJsonObject materials = object.value(QLatin1String("materials")).toObject();
    info.mid = OrvelJson::textOf(materials, "mid");
    info.cname = OrvelJson::textOf(materials, "cname");
    info.tname = OrvelJson::textOf(materials, "tname");
    info.mname = OrvelJson::textOf(materials, "mname");

    const QJsonObject course = materials.value(QLatin1String("animation_course")).toObject();
    info.animation.mainUrl = OrvelJson::textOf(course, "main_url");
    info.animation.backupUrl = OrvelJson::textOf(course, "backup_url");
    info.animation.md5 = OrvelJson::textOf(course, "file_md5");
    info.animation.name = OrvelJson::textOf(course, "name");
    // The archive's name is ours (the material id), never a name from the answer.
    info.animation.localPath = OrvelMaterialBaseInfo::archivePathFor(info.mid);
    info.animation.type = MATERIAL_ANIMATION;
    info.animation.status = DOWNLOAD_STATUS_NONE;

    const QJsonArray students = object.value(QLatin1String("students")).toArray();
    // An element that is not an object still adds a member, with empty texts, so the list is as
    // long as the array.
    for (const QJsonValue &student : students)
        info.students.append(parseMember(student.toObject(), "sid"));
    return info;
}

OrvelBannerInfo OrvelStuScheduleModel::parseBanner(const QJsonObject &object)
{
    OrvelBannerInfo banner;
    banner.src = OrvelJson::textOf(object, "src");
    banner.link = OrvelJson::textOf(object, "link");
    banner.title = OrvelJson::textOf(object, "title");
    // The cache file is named after a hash of the whole address, so no part of the address reaches
    // the file system and two addresses never share a file.
    if (!banner.src.isEmpty())
        banner.localPath = OrvelImageUtils::localPathFor(banner.src);
    return banner;
}

OrvelNoticeInfo OrvelStuScheduleModel::parseNotice(const QJsonObject &object)
{
    OrvelNoticeInfo notice;
    notice.id = OrvelJson::textOf(object, "id");
    notice.title = OrvelJson::textOf(object, "title");
    notice.content = OrvelJson::textOf(object, "content");
    notice.beginTime = OrvelJson::textOf(object, "begin_time");
    notice.status = OrvelJson::integerOf<int>(object.value(QLatin1String("status")));
    return notice;
}

const QVector<OrvelBannerInfo> &OrvelStuScheduleModel::getBannerList() const
{
    return bannerList;
}

void OrvelStuScheduleModel::clearBannerList()
{
    bannerList.clear();
    // Logs how many banners the previous answer lost, then counts anew; without this, the next
    // answer's first cut could go unlogged.
    bannersCut.reset();
}

bool OrvelStuScheduleModel::addBanner(const OrvelBannerInfo &banner)
{
    // Checked before the append, so the size stops at the limit. With 53 banners the first 50 are
    // kept, the 51st logs a warning, and the counter stands at 3 for the next clear.
    if (bannerList.size() >= kMaxBanners) {
        bannersCut.record(kMaxBanners);
        return false;
    }
    bannerList.append(banner);
    return true;
}

const QVector<OrvelClassDayInfo> &OrvelStuScheduleModel::getDayList() const
{
    return dayList;
}

void OrvelStuScheduleModel::clearDayList()
{
    dayList.clear();
    daysCut.reset();
}

bool OrvelStuScheduleModel::addDayInfo(const OrvelClassDayInfo &day)
{
    // The first 400 days to arrive win; later ones are dropped whatever their date.
    if (dayList.size() >= kMaxDays) {
        daysCut.record(kMaxDays);
        return false;
    }
    dayList.append(day);
    return true;
}

void OrvelStuScheduleModel::clearClassMap()
{
    classMap.clear();
    classesCut.reset();
}

bool OrvelStuScheduleModel::addClassInfo(const OrvelStuClassInfo &info, int date)
{
    // operator[] creates an empty list for a new date, and the reference lets the append below
    // reach the stored list. The limit holds per date while the counter spans them: dates with 103
    // and 101 classes leave it at 4.
    QVector<OrvelStuClassInfo> &classes = classMap[date];
    if (classes.size() >= kMaxClassesPerDay) {
        classesCut.record(kMaxClassesPerDay);
        return false;
    }
    classes.append(info);
    return true;
}

QVector<OrvelStuClassInfo> OrvelStuScheduleModel::getClassList(int date) const
{
    return classMap.value(date);
}

void OrvelStuScheduleModel::removeClassList(int date)
{
    // Leaves classesCut alone, since that counter covers all dates and is reset with the whole
    // map.
    classMap.remove(date);
}

OrvelStuClassInfo OrvelStuScheduleModel::getClassInfo(const QString &classId) const
{
    // QMap iterates by ascending key, so the smallest date wins when an id occurs twice. An
    // unmatched id walks the whole map.
    for (auto it = classMap.cbegin(); it != classMap.cend(); ++it) {
        for (const OrvelStuClassInfo &info : it.value()) {
            if (info.id == classId)
                return info;
        }
    }
    return OrvelStuClassInfo();
}

QVector<OrvelNoticeInfo> OrvelStuScheduleModel::getNoticeList() const
{
    // Returned by value, so a caller can go on iterating while the model's list is cleared or
    // refilled.
    return noticeList;
}

void OrvelStuScheduleModel::clearNoticeList()
{
    noticeList.clear();
    noticesCut.reset();
}

bool OrvelStuScheduleModel::addNotice(const OrvelNoticeInfo &notice)
{
    if (noticeList.size() >= kMaxNotices) {
        noticesCut.record(kMaxNotices);
        return false;
    }
    noticeList.append(notice);
    return true;
}

void OrvelStuScheduleModel::Cut::record(int limit)
{
    // The post-increment tests the old value: only the first cut since the last reset logs here,
    // however many follow, and the counter still grows with each.
    if (count++ == 0)
        qWarning("schedule: more %s than %d in one answer, the rest is left out", list, limit);
}

void OrvelStuScheduleModel::Cut::reset()
{
    // Must come before the zeroing, which loses the total.
    if (count > 0)
        qWarning("schedule: %d %s were left out of the last answer", count, list);
    count = 0;
}

void OrvelStuScheduleModel::setToken(const QString &value)
{
    // An empty token switches the prepare, memo, playback and appraise links off: their getters
    // then return an empty text.
    token = value;
}

QString OrvelStuScheduleModel::getToken() const
{
    return token;
}

void OrvelStuScheduleModel::setForPlatformUrl(const QString &url)
{
    forPlatformUrl = url;
}

void OrvelStuScheduleModel::setPersonCenterUrl(const QString &url)
{
    personCenterUrl = url;
}

void OrvelStuScheduleModel::setBookingUrl(const QString &url)
{
    bookingUrl = url;
}

QString OrvelStuScheduleModel::getForPlatformUrl() const
{
    return forPlatformUrl;
}

QString OrvelStuScheduleModel::getPersonCenterUrl() const
{
    return personCenterUrl;
}

QString OrvelStuScheduleModel::getBookingUrl() const
{
    return bookingUrl;
}

// The templates are filled in one pass, so a placeholder inside a filled-in value (a course name
// holding "%3") stays as it is.
QString OrvelStuScheduleModel::getPrepareUrl(const QString &classId, bool isAssessmentCourse) const
{
    if (token.isEmpty())
        return QString();
    // Only this path segment differs: class 42 ends in MySchedule/prepareCp/id/42 for an
    // assessment course and in MySchedule/prepare/id/42 otherwise.
    const QString page = isAssessmentCourse ? QStringLiteral("prepareCp") : QStringLiteral("prepare");
    return QStringLiteral("%1?token=%2&url=%3/MemberCenter/MySchedule/%4/id/%5")
        .arg(OrvelHttpApi::getFastLoginUrl(), token, OrvelHttpApi::getWebHost(), page, classId);
}

QString OrvelStuScheduleModel::getMemoUrl(const QString &classId) const
{
    if (token.isEmpty())
        return QString();
    return QStringLiteral("%1?token=%2&url=%3/MemberCenter/MySchedule/getMemo/id/%4")
        .arg(OrvelHttpApi::getFastLoginUrl(), token, OrvelHttpApi::getWebHost(), classId);
}

QString OrvelStuScheduleModel::getPlaybackUrl(const QString &classId, bool animation, const QString &courseName) const
{
    if (token.isEmpty())
        return QString();
    if (animation) {
        // The outer parentheses make arg() work on the joined text. Without them it would see only
        // the last literal, put the token in place of %2 and leave %1 unfilled. The class id
        // passes through toInt(), so a text that is no number becomes 0.
        return (playbackSite() + QStringLiteral("/Web/Index/fast_login?token=%1&url=") + playerSite()
                + QStringLiteral("/#/playback?web_materials=%2&isplayback=1&class_id=%3"))
            .arg(token, courseName, QString::number(classId.toInt()));
    }
    return (playbackSite() + QStringLiteral("/Web/Index/fast_login?token=%1&url=") + playbackSite()
            + QStringLiteral("/Web/Index/play/class_id/%2"))
        .arg(token, classId);
}

QString OrvelStuScheduleModel::getAppraiseUrl(const QString &classId) const
{
    if (token.isEmpty())
        return QString();
    return QStringLiteral("%1?token=%2&url=%3/MemberCenter/Index?ccid=%4")
        .arg(OrvelHttpApi::getFastLoginUrl(), token, OrvelHttpApi::getWebHost(), classId);
}

QString OrvelStuScheduleModel::getMicroClassUrl(const QString &classId) const
{
    // The link names the material, not the class, so the class must be in the map already; for an
    // unknown id the empty record gives an empty mid.
    const QString mid = getClassInfo(classId).mid;
    return (QStringLiteral("%1?token=%2&url=") + memberSite(true) + QStringLiteral("/static/web/microclass/?mid=%3"))
        .arg(OrvelHttpApi::getFastLoginUrl(), token, mid);
}

QString OrvelStuScheduleModel::playbackSite()
{
    return QStringLiteral("http://") + OrvelDeployConfig::instance().playbackSite();
}

QString OrvelStuScheduleModel::playerSite()
{
    return QStringLiteral("http://") + OrvelDeployConfig::instance().playerSite();
}

QString OrvelStuScheduleModel::memberSite(bool https)
{
    // The parentheses matter: + binds tighter than ?:, so without them the https case would return
    // the scheme alone, with no host.
    return (https ? QStringLiteral("https://") : QStringLiteral("http://")) + OrvelDeployConfig::instance().memberSite();
}
