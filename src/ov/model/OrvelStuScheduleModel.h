#pragma once

#include "model/OrvelBannerInfo.h"
#include "model/OrvelClassDayInfo.h"
#include "model/OrvelModel.h"
#include "model/OrvelNoticeInfo.h"
#include "model/OrvelStuClassInfo.h"
#include "utils/OrvelViewIds.h"

#include <QJsonObject>
#include <QMap>
#include <QVector>

// What the student's home window shows: banners, booked days, the classes of the selected day,
// notices, and the token and links of the last web-page request. Only the student schedule
// controller writes it. GUI thread only.
class OrvelStuScheduleModel : public OrvelModel
{
    Q_OBJECT
public:
    // How many records a list keeps, far beyond real use: a hostile or broken answer with
    // thousands of records would freeze the window that builds a widget for each. What is cut is
    // logged.
    static constexpr int kMaxBanners = 50;
    static constexpr int kMaxDays = 400;
    static constexpr int kMaxClassesPerDay = 100;
    static constexpr int kMaxNotices = 500;

    explicit OrvelStuScheduleModel(const QString &name = OrvelViewIds::STU_SCHEDULE);
    ~OrvelStuScheduleModel() override;

    // Records from one element of the service's answers. Lenient: missing keys and values of
    // another JSON type give empty texts, 0 and false.
    static OrvelClassDayInfo parseDayInfo(const QJsonObject &object);
    static OrvelStuClassInfo parseClassInfo(const QJsonObject &object);
    static OrvelBannerInfo parseBanner(const QJsonObject &object);
    static OrvelNoticeInfo parseNotice(const QJsonObject &object);

    // Each add returns false when the list is full and the record was left out.
    const QVector<OrvelBannerInfo> &getBannerList() const;
    void clearBannerList();
    bool addBanner(const OrvelBannerInfo &banner);

    const QVector<OrvelClassDayInfo> &getDayList() const;
    void clearDayList();
    bool addDayInfo(const OrvelClassDayInfo &day);

    void clearClassMap();
    bool addClassInfo(const OrvelStuClassInfo &info, int date);
    QVector<OrvelStuClassInfo> getClassList(int date) const;
    void removeClassList(int date);
    // The first record with that id, walking the days in ascending order; an empty record if none.
    OrvelStuClassInfo getClassInfo(const QString &classId) const;

    QVector<OrvelNoticeInfo> getNoticeList() const;
    void clearNoticeList();
    bool addNotice(const OrvelNoticeInfo &notice);

    void setToken(const QString &token);
    QString getToken() const;
    void setForPlatformUrl(const QString &url);
    void setPersonCenterUrl(const QString &url);
    void setBookingUrl(const QString &url);
    QString getForPlatformUrl() const;
    QString getPersonCenterUrl() const;
    QString getBookingUrl() const;

    // Links about one class, built from the stored token.
    QString getPrepareUrl(const QString &classId, bool isAssessmentCourse) const;
    QString getMemoUrl(const QString &classId) const;
    QString getPlaybackUrl(const QString &classId, bool animation, const QString &courseName) const;
    QString getAppraiseUrl(const QString &classId) const;
    QString getMicroClassUrl(const QString &classId) const;

    // The service's further web sites, from the deployment file ([hosts] playback_site,
    // player_site, member_site: host names), with the scheme each link uses.
    static QString playbackSite();
    static QString playerSite();
    static QString memberSite(bool https);

private:
    // Counts what a full list left out since it was last cleared: the first record cut is logged
    // at once, the count when the list is cleared for the next answer.
    struct Cut
    {
        const char *list;
        int count = 0;
        void record(int limit);
        void reset();
    };

    QVector<OrvelBannerInfo> bannerList;
    QVector<OrvelClassDayInfo> dayList;
    QMap<int, QVector<OrvelStuClassInfo>> classMap;
    QVector<OrvelNoticeInfo> noticeList;
    QString forPlatformUrl;
    QString personCenterUrl;
    QString bookingUrl;
    QString token;
    Cut bannersCut{"banners"};
    Cut daysCut{"days"};
    Cut classesCut{"classes of a day"};
    Cut noticesCut{"notices"};
};
