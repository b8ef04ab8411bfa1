#pragma once

#include "Answer.h"
#include "Incoming.h"
#include "SampleData.h"

#include <QJsonObject>
#include <QJsonValue>

#include <map>
#include <mutex>
#include <set>
#include <string>

// The service's HTTP API as the client sees it: sign-in with the session cookie,
// schedules, notices, banners, version, uploads, downloads and the line test,
// on every API base (student "/new/NV1", teacher "/NV1", administrator "/hook/NV1").
class ServiceApi
{
public:
    explicit ServiceApi(const std::string& dataDir);

    // Creates the data folders and the sample files (courseware, PDF, pictures).
    bool prepare(std::string* error);
    void setPorts(int httpPort, int httpsPort);

    Answer handle(const Incoming& in);

    // Run-time control.
    bool setToday(const std::string& date); // "YYYY-MM-DD", or empty for the real clock
    std::string today() const;              // in this process's own time zone
    void setDataOverride(const std::string& apiPath, const QJsonValue& data);
    void expireSessions();
    // The class information of every class begins that many seconds before now (a class that is
    // running whatever the time of day); a negative value follows the sample schedule again.
    void setClassesBeganAgo(int64_t seconds);
    void resetState(); // overrides and clock-in state
    QJsonObject publishGenerated(const std::string& name, uint64_t size, uint64_t seed);
    QJsonObject publishFile(const std::string& name, const std::string& content);
    QJsonObject info() const;

    static bool isSafeFileName(const std::string& name);
    std::string filesDir() const;
    std::string uploadsDir() const;

private:
    struct Session
    {
        SampleData::Role role;
        std::string userId;
    };
    struct Generated
    {
        uint64_t size;
        uint64_t seed;
    };

    // One API call on its way to its endpoint's handler.
    struct Call
    {
        const Incoming& in;
        const std::string& apiPath;
        const Session& session;
    };

    Answer route(const Incoming& in, const std::string& apiPath);
    static Answer acknowledge(ServiceApi& api, const Call& call);
    static Answer fastLandToken(ServiceApi& api, const Call& call);
    Answer notices(const Call& call, int limit); // limit < 0: all
    Answer login(const Call& call, SampleData::Role role);
    Answer bookedClassList(const Call& call);
    Answer bookedClass(const Call& call);
    Answer scheduleByDay(const Call& call);
    Answer findClassInfo(const Call& call, bool teacherView); // the class named by "cid"
    Answer teacherClassInfo(const Call& call, const SampleData::ClassPlan& plan);
    Answer classInfo(const Call& call, const SampleData::ClassPlan& plan);
    Answer logUpload(const Call& call);
    Answer chatPicture(const Call& call);
    Answer serveFile(const std::string& name);

    Answer envelope(const std::string& apiPath, const QJsonValue& data) const;
    static Answer failure(int errorCode, const std::string& errorMsg);
    static Answer httpError(int status, const std::string& text);

    bool sessionOf(const Incoming& in, Session* session) const;
    int64_t todayDays(int64_t gmtOffset) const;
    int64_t classStart(const SampleData::ClassPlan& plan, int64_t gmtOffset) const;
    // The class's begin as the class information and the teacher's day list give it: the schedule's,
    // or that long before now while setClassesBeganAgo is set.
    int64_t classBegin(const SampleData::ClassPlan& plan, int64_t gmtOffset) const;
    std::string md5Of(const std::string& file) const;
    std::string baseUrl(const Incoming& in) const;
    std::string backupBaseUrl(const Incoming& in) const;
    std::string videoBaseUrl(const Incoming& in) const; // plain HTTP when that listener runs
    QJsonObject studentClassJson(const SampleData::ClassPlan& plan, const Incoming& in, int64_t gmtOffset) const;
    QJsonArray selfTipsJson(const std::string& mid, int type, const QJsonArray& samples) const;
    QJsonObject animationJson(const SampleData::Material& material, const Incoming& in) const;
    QJsonValue fileUrl(const Incoming& in, const std::string& file) const;

    std::string m_dataDir;
    int m_httpPort = 0;
    int m_httpsPort = 0;
    std::map<std::string, std::string> m_fileMd5;

    mutable std::mutex m_mutex;
    bool m_todayFixed = false;
    int64_t m_classesBeganAgo = -1;
    int64_t m_todayDays = 0;
    std::map<std::string, Session> m_sessions;
    std::map<std::string, QJsonValue> m_overrides;
    std::map<std::string, Generated> m_generated;
    std::set<std::string> m_clockedIn;
    // Own notes saved by /PcClass/saveSelfTip, by (material id, note type 0 PDF / 1 animated) and page.
    std::map<std::pair<std::string, int>, std::map<int, std::string>> m_selfTips;
    int m_uploadCount = 0;
};
