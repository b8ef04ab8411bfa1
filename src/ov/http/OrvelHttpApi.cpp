/*
 * Builds the requests the program sends to its service and hands each one to OrvelHttpManager,
 * which returns the request object that the caller then follows. Calls that name an API path pass
 * through apiGet(), apiPost() or apiUpload(), where makeApiUrl() puts the host and prefix for the
 * current role in front; downloads, tracking and the "any URL" calls bring a full address instead.
 * The role from OrvelHelper and the shared lineIndex are read while a request is being built, so
 * both must be set before the call. Answers are not parsed here, and a missing user becomes an
 * empty field rather than stopping the request.
 */
#include "http/OrvelHttpApi.h"

#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelRequest.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelClientSource.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelVersion.h"

#include <QFileInfo>

// Shared by all callers, but makeApiUrl() reads it only for the student role. A change affects
// addresses built afterwards; a request already created keeps the line it started with.
int OrvelHttpApi::lineIndex = 0;

namespace {

using Fields = QMap<QString, QString>;

// Limits in milliseconds, so 10000 is ten seconds.
constexpr int kDefaultTimeout = 10000;
constexpr int kLoginTimeout = 15000;
constexpr int kClassInfoTimeout = 100000;
constexpr int kLineTestTimeout = 20000;
constexpr int kLargeDownloadTimeout = 240000;
// Marks a request that gets no limit from this API. A caller that must not wait forever has to
// bring its own, as OrvelTeaScheduleController does with kRequestLimitMs for the class list and
// details.
constexpr int kNoTimeout = 0;

QString version()
{
    return QString::fromLatin1(orvelVersion());
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Takes a path starting with a slash, since makeApiUrl() joins the parts without adding one.
// Fields is a map with one value per key, so the order in which a caller lists the fields has no
// effect.
OrvelRequest *apiGet(const QString &path, const Fields &fields, int timeout)
{
    return OrvelHttpManager::instance().get(OrvelHttpApi::makeApiUrl(path), fields, timeout);
}

OrvelRequest *apiPost(const QString &path, const Fields &fields, int timeout)
{
    return OrvelHttpManager::instance().post(OrvelHttpApi::makeApiUrl(path), fields, timeout);
}

// Uploads run without a limit unless the caller passes one, because the time needed grows with the
// file. The fileFormName is the form name of the file part, separate from the keys in fields.
OrvelHttpFileRequest *apiUpload(const QString &path, const QString &filePath, const Fields &fields,
                                const QString &fileFormName, int timeout = kNoTimeout)
{
    return OrvelHttpManager::instance().upload(OrvelHttpApi::makeApiUrl(path), filePath, fields, fileFormName,
                                               timeout);
}

// Whole seconds since the epoch; the integer division drops the milliseconds, so 1700000000999
// becomes "1700000000". The time zone of the argument does not matter, as the epoch value is the
// same in each.
QString secondsText(const QDateTime &time)
{
    return QString::number(time.toMSecsSinceEpoch() / 1000);
}

} // namespace

QString OrvelHttpApi::getApiHost(int line)
{
    if (line < 1 || line > 7)
        line = 0;
    return OrvelDeployConfig::instance().lineHost(line, OrvelHelper::getRoleType() == OrvelRole::TEACHER);
}

QString OrvelHttpApi::makeApiUrl(const QString &path)
{
    const OrvelDeployConfig &config = OrvelDeployConfig::instance();
    switch (OrvelHelper::getRoleType()) {
    case OrvelRole::TEACHER:
        return config.teacherApiHost() + QStringLiteral("/NV1") + path;
    case OrvelRole::STUDENT:
        return QStringLiteral("%1/new/NV1").arg(getApiHost(lineIndex)) + path;
    default:
        return config.devApiHost() + QStringLiteral("/hook/NV1") + path;
    }
}

// Maps a line number to its test address, so that a result can be traced back to the line. The
// addresses are put together without makeApiUrl(), because each must point at its own line and not
// at the selected one.
QMap<int, QString> OrvelHttpApi::getLineTestUrls()
{
    QMap<int, QString> urls;
    for (int line : {0, 2, 6, 7})
        urls.insert(line, getApiHost(line) + QStringLiteral("/new/KqV1/Public/test"));
    return urls;
}

QString OrvelHttpApi::getWebHost()
{
    const OrvelDeployConfig &config = OrvelDeployConfig::instance();
    return OrvelHelper::getRoleType() == OrvelRole::TEACHER ? config.devWebHost() : config.webHost();
}

// Host and page are both picked by the role, so they always belong together. The address carries
// no token; this method adds none.
QString OrvelHttpApi::getFastLoginUrl()
{
    return getWebHost()
        + (OrvelHelper::getRoleType() == OrvelRole::TEACHER ? QStringLiteral("/Web/Index/fast_login_tch")
                                                            : QStringLiteral("/Web/Index/fast_login"));
}

// Decided by the local file name, not by the URL, and regardless of case: "book.Pdf" gets 240000
// ms, while "photo.png" or a name without a suffix gets no limit. Only the part after the last dot
// counts, so "a.pdf.tmp" is not treated as a PDF.
int OrvelHttpApi::downloadTimeout(const QString &filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toUpper();
    if (suffix == QLatin1String("PDF") || suffix == QLatin1String("MP4") || suffix == QLatin1String("ZIP"))
        return kLargeDownloadTimeout;
    return kNoTimeout;
}

OrvelHttpFileRequest *OrvelHttpApi::downloadFile(const QString &url, const QString &filePath, const QString &md5,
                                                 bool testSpeed)
{
    return OrvelHttpManager::instance().download(url, filePath, md5, downloadTimeout(filePath), testSpeed);
}

// Passes an empty MD5 and leaves the time limit to the caller instead of deriving it from the
// suffix as downloadFile() does.
OrvelHttpFileRequest *OrvelHttpApi::downloadSignature(const QString &url, const QString &filePath, int timeoutMs)
{
    return OrvelHttpManager::instance().download(url, filePath, QString(), timeoutMs, false);
}

OrvelRequest *OrvelHttpApi::getAnyUrl(const QString &url)
{
    // The tracking host is compared with a slash appended, so a longer host name that merely
    // begins the same way does not match. The check for an empty host is needed because the prefix
    // would otherwise shrink to a lone "/".
    OrvelRequest *request = OrvelHttpManager::instance().get(url, Fields(), kDefaultTimeout);
    // A resent tracking request is answered by the tracking service, not by the API.
    if (!OrvelDeployConfig::instance().logTrackHost().isEmpty()
        && url.startsWith(OrvelDeployConfig::instance().logTrackHost() + QLatin1Char('/')))
        request->setAcceptAnyAnswer(true);
    return request;
}

OrvelRequest *OrvelHttpApi::postAnyUrl(const QString &url)
{
    return OrvelHttpManager::instance().post(url, Fields(), kLineTestTimeout);
}

// The type and scene are positions in the two lists below: type 2 with scene 1 sends "Heartbeat"
// and "021". A number outside a list gives an empty text through QStringList::value(), and the
// request is still sent. New entries belong at the end, or the meaning of existing numbers shifts.
OrvelRequest *OrvelHttpApi::requestLogTrack(int type, int scene, const QString &uid, const QString &data)
{
    static const QStringList types{QStringLiteral("NetworkWarning"), QStringLiteral("Exception"),
                                   QStringLiteral("Heartbeat"), QStringLiteral("SDKDeviceReport")};
    static const QStringList scenes{QStringLiteral("011"), QStringLiteral("021"), QStringLiteral("031"),
                                    QStringLiteral("041")};
    Fields fields;
    fields.insert(QStringLiteral("APIVersion"), QStringLiteral("0.6.0"));
    fields.insert(QStringLiteral("__topic__"), QStringLiteral("prod-platform-log"));
    fields.insert(QStringLiteral("type"), types.value(type));
    fields.insert(QStringLiteral("scene"), scenes.value(scene));
    fields.insert(QStringLiteral("src"), OrvelHelper::getSource());
    fields.insert(QStringLiteral("uid"), uid);
    // Every role other than student is reported as "2", including one not yet chosen.
    fields.insert(QStringLiteral("utype"),
                  OrvelHelper::getRoleType() == OrvelRole::STUDENT ? QStringLiteral("1") : QStringLiteral("2"));
    fields.insert(QStringLiteral("ver"), QStringLiteral("1.0.0"));
    fields.insert(QStringLiteral("data"), data);
    const QString url =
        OrvelDeployConfig::instance().logTrackHost() + QStringLiteral("/logstores/tarvo-platform-log/track");
    OrvelRequest *request = OrvelHttpManager::instance().get(url, fields, kDefaultTimeout);
    // The tracking service answers with an empty body: any 2xx is success.
    request->setAcceptAnyAnswer(true);
    return request;
}

OrvelRequest *OrvelHttpApi::requestLogTrack(int type, int scene, const OrvelUserInfo *user, const QString &data)
{
    return requestLogTrack(type, scene, user ? user->uid : QString(), data);
}

// The client source travels as "type" here, whereas the other calls that send it name the field
// "source".
OrvelRequest *OrvelHttpApi::requestOrvelVersion()
{
    return apiGet(QStringLiteral("/Public/orvelVersion"),
                  {{QStringLiteral("type"), OrvelHelper::getSource()}, {QStringLiteral("version"), version()}},
                  kNoTimeout);
}

OrvelRequest *OrvelHttpApi::requestClassIo(const QString &cid, bool isChange, bool io)
{
    return apiPost(QStringLiteral("/PcClass/classIo"),
                   {{QStringLiteral("cid"), cid},
                    {QStringLiteral("io_type"), flag(io)},
                    {QStringLiteral("is_change"), flag(isChange)},
                    {QStringLiteral("source"), OrvelHelper::getSource()}},
                   kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestEventCollect(int eventType, int collectType, const QString &eventDt)
{
    return apiPost(QStringLiteral("/EventCollect/collect"),
                   {{QStringLiteral("source"), OrvelHelper::getSource()},
                    {QStringLiteral("event_type"), QString::number(eventType)},
                    {QStringLiteral("collect_type"), QString::number(collectType)},
                    {QStringLiteral("event_dt"), eventDt}},
                   kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestBannerList()
{
    return apiGet(QStringLiteral("/Public/bannerList"), Fields(), kNoTimeout);
}

OrvelRequest *OrvelHttpApi::requestFaceBeautyConfig()
{
    return apiGet(QStringLiteral("/PcTeacher/getFaceBeautyConfig"), Fields(), kNoTimeout);
}

// The timestamp is in milliseconds, unlike the second-based times sent by the schedule calls. The
// list of SDK types is spelled out with an index in each key, because a map would keep just one
// value for a repeated key.
OrvelRequest *OrvelHttpApi::requestClassInfo(const QString &cid)
{
    return apiGet(QStringLiteral("/PcClass/classInfo"),
                  {{QStringLiteral("cid"), cid},
                   {QStringLiteral("client_local_ts"), QString::number(QDateTime::currentMSecsSinceEpoch())},
                   {QStringLiteral("debug"), QStringLiteral("0")},
                   {QStringLiteral("rtc_sdk_type_list[0]"), QStringLiteral("2")},
                   {QStringLiteral("rtc_sdk_type_list[1]"), QStringLiteral("5")}},
                  kClassInfoTimeout);
}

OrvelRequest *OrvelHttpApi::requestOrvelNotice()
{
    return apiGet(QStringLiteral("/Public/orvelNotice"), Fields(), kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestAllNotice()
{
    return apiGet(QStringLiteral("/Public/allNotice"), Fields(), kDefaultTimeout);
}

// Seconds east of UTC at this moment, daylight saving included: 28800 for UTC+8, -18000 for UTC-5.
int OrvelHttpApi::gmtOffset()
{
    return QDateTime::currentDateTime().offsetFromUtc();
}

OrvelRequest *OrvelHttpApi::requestBookedClass(int date)
{
    return apiGet(QStringLiteral("/PcStudents/getBookedClass"),
                  {{QStringLiteral("date"), QString::number(date)},
                   {QStringLiteral("gmt_offset"), QString::number(gmtOffset())}},
                  kNoTimeout);
}

// The window is aligned to weeks, with dayOfWeek() running from 1 for Monday to 7 for Sunday. On
// Wednesday the 17th, d is 3: begin is 16 days back, Monday the 1st, and end is 11 days ahead,
// Sunday the 28th, both at local midnight. Every day from Monday the 15th to Sunday the 21st gives
// the same pair. Counting in calendar days keeps both ends at midnight across a clock change.
QPair<qint64, qint64> OrvelHttpApi::bookedClassWindow(const QDate &today)
{
    const int d = today.dayOfWeek();
    const QDateTime begin(today.addDays(-(d + 13)), QTime(0, 0), Qt::LocalTime);
    const QDateTime end(today.addDays(14 - d), QTime(0, 0), Qt::LocalTime);
    return qMakePair(begin.toMSecsSinceEpoch() / 1000, end.toMSecsSinceEpoch() / 1000);
}

OrvelRequest *OrvelHttpApi::requestBookedClassListNew()
{
    const QPair<qint64, qint64> window = bookedClassWindow(QDate::currentDate());
    return apiGet(QStringLiteral("/PcStudents/getBookedClassListNew"),
                  {{QStringLiteral("gmt_offset"), QString::number(gmtOffset())},
                   {QStringLiteral("begin_time"), QString::number(window.first)},
                   {QStringLiteral("end_time"), QString::number(window.second)}},
                  kNoTimeout);
}

OrvelRequest *OrvelHttpApi::requestStudentFastLandToken()
{
    return apiGet(QStringLiteral("/PcStudents/fastLandToken"), Fields(), kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestTeacherClassInfo(const QString &cid)
{
    return apiGet(QStringLiteral("/PcTeacher/getClassInfo"), {{QStringLiteral("cid"), cid}}, kNoTimeout);
}

// Sends the current moment in seconds rather than a day number, and no offset alongside it.
OrvelRequest *OrvelHttpApi::requestScheduleByDay()
{
    return apiGet(QStringLiteral("/PcTeacher/getScheduleByDay"),
                  {{QStringLiteral("date"), secondsText(QDateTime::currentDateTimeUtc())}}, kNoTimeout);
}

OrvelRequest *OrvelHttpApi::requestCheckClock()
{
    return apiGet(QStringLiteral("/Teachers/checkClock"), {{QStringLiteral("source"), OrvelHelper::getSource()}},
                  kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestTeacherFastLandToken()
{
    return apiGet(QStringLiteral("/PcTeacher/fastLandToken"), Fields(), kDefaultTimeout);
}

// Callers pass the password as typed, since it goes through getMd5() here; a value hashed
// beforehand would be hashed twice. The source comes from the calling method, but the host still
// follows the current role, so the role has to be set before logging in.
OrvelRequest *OrvelHttpApi::loginRequest(const QString &path, const QString &source, const QString &username,
                                         const QString &password)
{
    return apiPost(path,
                   {{QStringLiteral("username"), username},
                    {QStringLiteral("password"), OrvelHelper::getMd5(password)},
                    {QStringLiteral("source"), source},
                    {QStringLiteral("os"), OrvelHelper::getSystemInfo()},
                    {QStringLiteral("version"), version()},
                    {QStringLiteral("sdk_type"), QStringLiteral("2")},
                    {QStringLiteral("rtc_sdk_type_list[0]"), QStringLiteral("2")},
                    {QStringLiteral("rtc_sdk_type_list[1]"), QStringLiteral("5")}},
                   kLoginTimeout);
}

OrvelRequest *OrvelHttpApi::requestStudentLogin(const QString &username, const QString &password)
{
    return loginRequest(QStringLiteral("/PcStudents/login"), QString::fromLatin1(OrvelClientSource::STUDENT), username,
                        password);
}

OrvelRequest *OrvelHttpApi::requestTeacherLogin(const QString &username, const QString &password)
{
    return loginRequest(QStringLiteral("/PcTeacher/login"), QString::fromLatin1(OrvelClientSource::TEACHER), username,
                        password);
}

// Names the user "account" instead of "username" and sends neither source nor version, so it
// cannot share loginRequest().
OrvelRequest *OrvelHttpApi::requestUserLogin(const QString &username, const QString &password)
{
    return apiPost(QStringLiteral("/PcUser/login"),
                   {{QStringLiteral("account"), username}, {QStringLiteral("password"), password}}, kLoginTimeout);
}

// The user's uid is sent as "tid"; without a user the field is present but empty.
OrvelRequest *OrvelHttpApi::requestClickLike(const QString &classId, const OrvelUserInfo *user)
{
    return apiPost(QStringLiteral("/ClassRecords/clickLike"),
                   {{QStringLiteral("class_id"), classId}, {QStringLiteral("tid"), user ? user->uid : QString()}},
                   kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestSaveFaceBeautySelected(const QString &filterName)
{
    return apiPost(QStringLiteral("/PcTeacher/saveFaceBeautySelected"), {{QStringLiteral("filter_name"), filterName}},
                   kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestSaveChatContents(const QString &classId, const QString &content,
                                                    const QString &msgType, const OrvelUserInfo *user,
                                                    const QString &userType)
{
    return apiPost(QStringLiteral("/Public/saveChatContents"),
                   {{QStringLiteral("class_id"), classId},
                    {QStringLiteral("content"), content},
                    {QStringLiteral("msg_type"), msgType},
                    {QStringLiteral("user_id"), user ? user->uid : QString()},
                    {QStringLiteral("user_type"), userType}},
                   kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestSaveSelfTip(const QString &mid, int pageNo, const QString &txt, int type)
{
    return apiPost(QStringLiteral("/PcClass/saveSelfTip"),
                   {{QStringLiteral("mid"), mid},
                    {QStringLiteral("page_no"), QString::number(pageNo)},
                    {QStringLiteral("txt"), txt},
                    {QStringLiteral("type"), QString::number(type)}},
                   kDefaultTimeout);
}

// Posts on each call and does not check whether an earlier clock-in is still running; the
// controller keeps a list of those under way.
OrvelRequest *OrvelHttpApi::requestClockIn()
{
    return apiPost(QStringLiteral("/Teachers/clockIn"), {{QStringLiteral("source"), OrvelHelper::getSource()}},
                   kDefaultTimeout);
}

OrvelRequest *OrvelHttpApi::requestTranslate(const QString &q)
{
    return apiGet(QStringLiteral("/Message/translate"), {{QStringLiteral("q"), q}, {QStringLiteral("to"), QStringLiteral("auto")}},
                  kDefaultTimeout);
}

// A limit of zero or less means no limit. The name sent stops at the first dot, because baseName()
// cuts there: "shot.1.png" becomes "shot".
OrvelHttpFileRequest *OrvelHttpApi::uploadChatPic(const QString &filePath, int timeoutMs)
{
    return apiUpload(QStringLiteral("/Public/chatPic"), filePath,
                     {{QStringLiteral("file_name"), QFileInfo(filePath).baseName()},
                      {QStringLiteral("chatPic"), QString(QChar(1))}},
                     QStringLiteral("chatPic"), timeoutMs > 0 ? timeoutMs : kNoTimeout);
}

// Both log uploads share one address and the form name "appLog". The receiver can tell them apart
// by the fixed source and by the identifying field, "sid" here and "email" for a teacher, so the
// current role does not change what is reported as source.
OrvelHttpFileRequest *OrvelHttpApi::uploadStudentLog(const QString &zipPath, const QString &sid,
                                                     const QDateTime &created)
{
    return apiUpload(QStringLiteral("/Public/pcLogUpload"), zipPath,
                     {{QStringLiteral("source"), QString::fromLatin1(OrvelClientSource::STUDENT)},
                      {QStringLiteral("time"), secondsText(created)},
                      {QStringLiteral("sid"), sid}},
                     QStringLiteral("appLog"));
}

OrvelHttpFileRequest *OrvelHttpApi::uploadTeacherLog(const QString &zipPath, const QString &email,
                                                     const QDateTime &created)
{
    return apiUpload(QStringLiteral("/Public/pcLogUpload"), zipPath,
                     {{QStringLiteral("source"), QString::fromLatin1(OrvelClientSource::TEACHER)},
                      {QStringLiteral("time"), secondsText(created)},
                      {QStringLiteral("email"), email}},
                     QStringLiteral("appLog"));
}
