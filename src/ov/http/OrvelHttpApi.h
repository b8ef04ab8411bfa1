#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QPair>
#include <QString>

class OrvelRequest;
class OrvelHttpFileRequest;
struct OrvelUserInfo;

// The one place that knows the service's addresses: the API base of each edition and server line,
// every endpoint's path, method, fields and time-out, the line-test addresses, the web site of the
// token links and the cloud log-tracking endpoint. Hosts come from the deployment configuration.
// Feature code never builds a URL or a form field itself.
class OrvelHttpApi
{
public:
    OrvelHttpApi() = delete;

    // The chosen server line, 0 to 7 (0 at start, never stored). Only the student edition uses it.
    static int lineIndex;

    // URLs.
    static QString makeApiUrl(const QString &path);
    static QString getApiHost(int line);
    static QMap<int, QString> getLineTestUrls();
    static QString getWebHost();
    static QString getFastLoginUrl();

    // Complete URLs.
    static OrvelHttpFileRequest *downloadFile(const QString &url, const QString &filePath, const QString &md5,
                                              bool testSpeed);
    static int downloadTimeout(const QString &filePath);
    // A small detached file (an update package's signature) with its own time limit.
    static OrvelHttpFileRequest *downloadSignature(const QString &url, const QString &filePath, int timeoutMs);
    static OrvelRequest *getAnyUrl(const QString &url);
    static OrvelRequest *postAnyUrl(const QString &url);
    static OrvelRequest *requestLogTrack(int type, int scene, const QString &uid, const QString &data);
    static OrvelRequest *requestLogTrack(int type, int scene, const OrvelUserInfo *user, const QString &data);

    // Service API.
    static OrvelRequest *requestOrvelVersion();
    static OrvelRequest *requestClassIo(const QString &cid, bool isChange, bool io);
    static OrvelRequest *requestEventCollect(int eventType, int collectType, const QString &eventDt);
    static OrvelRequest *requestBannerList();
    static OrvelRequest *requestFaceBeautyConfig();
    static OrvelRequest *requestClassInfo(const QString &cid);
    static OrvelRequest *requestOrvelNotice();
    static OrvelRequest *requestAllNotice();
    static OrvelRequest *requestBookedClass(int date);
    static OrvelRequest *requestBookedClassListNew();
    static OrvelRequest *requestStudentFastLandToken();
    static OrvelRequest *requestTeacherClassInfo(const QString &cid);
    static OrvelRequest *requestScheduleByDay();
    static OrvelRequest *requestCheckClock();
    static OrvelRequest *requestTeacherFastLandToken();
    static OrvelRequest *requestStudentLogin(const QString &username, const QString &password);
    static OrvelRequest *requestTeacherLogin(const QString &username, const QString &password);
    static OrvelRequest *requestUserLogin(const QString &username, const QString &password);
    static OrvelRequest *requestClickLike(const QString &classId, const OrvelUserInfo *user);
    static OrvelRequest *requestSaveFaceBeautySelected(const QString &filterName);
    static OrvelRequest *requestSaveChatContents(const QString &classId, const QString &content,
                                                 const QString &msgType, const OrvelUserInfo *user,
                                                 const QString &userType);
    static OrvelRequest *requestSaveSelfTip(const QString &mid, int pageNo, const QString &txt, int type);
    static OrvelRequest *requestClockIn();
    static OrvelRequest *requestTranslate(const QString &q);
    // timeoutMs 0: no time limit.
    static OrvelHttpFileRequest *uploadChatPic(const QString &filePath, int timeoutMs = 0);
    static OrvelHttpFileRequest *uploadStudentLog(const QString &zipPath, const QString &sid, const QDateTime &created);
    static OrvelHttpFileRequest *uploadTeacherLog(const QString &zipPath, const QString &email,
                                                  const QDateTime &created);

    // The booked-class window for a given day: from the Monday two weeks before that week's
    // Monday to the Sunday of the next week, both at local midnight, in seconds since the epoch.
    static QPair<qint64, qint64> bookedClassWindow(const QDate &today);
    // The local offset from UTC in seconds, positive east of UTC.
    static int gmtOffset();

private:
    static OrvelRequest *loginRequest(const QString &path, const QString &source, const QString &username,
                                      const QString &password);
};
