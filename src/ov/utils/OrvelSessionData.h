#pragma once

#include "model/OrvelBaseClassInfo.h"
#include "model/OrvelClassMaterial.h"
#include "model/OrvelRtcKeys.h"
#include "model/OrvelUserInfo.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// Process-wide store of the signed-in user and of the class the user is in. It only keeps, copies
// and looks up; nobody is notified of changes. GUI thread only.
//
// User records are owned by the store. The record getters return pointers into the store:
// - addUser for a uid already stored overwrites that record in place, so a pointer obtained
//   earlier stays valid and shows the new values;
// - removeOtherUsers / removeSelfUser take records out of the lookups at once but free them only
//   when control is back in the event loop (like deleteLater), so callers in the middle of leaving
//   a class can still read a record they fetched before the removal.
class OrvelSessionData
{
public:
    static OrvelSessionData &instance();

    // The program uses instance(); separate stores are for tests.
    OrvelSessionData();
    ~OrvelSessionData();
    OrvelSessionData(const OrvelSessionData &) = delete;
    OrvelSessionData &operator=(const OrvelSessionData &) = delete;

    bool isInClass() const;
    void setInClass(bool inClass);

    QString getClassId() const;
    void setClassId(const QString &classId);

    OrvelRtcKeys getTencentKeys() const; // live engine type 2
    void setTencentKeys(const OrvelRtcKeys &keys);
    OrvelRtcKeys getAgoraKeys() const;   // live engine type 1
    void setAgoraKeys(const OrvelRtcKeys &keys);

    int getClassMode() const; // 0 normal, 1 award, 2 full
    void setClassMode(int mode);

    OrvelBaseClassInfo getBaseClassInfo() const;
    void setBaseClassInfo(const OrvelBaseClassInfo &info);

    // A copy of the class's material, or an empty record; a lookup never adds an entry.
    OrvelClassMaterial getClassMaterial(const QString &classId) const;
    void setClassMaterial(const QString &classId, const OrvelClassMaterial &material);

    // No class start time is recorded anywhere: always 0.
    qint64 getClassStartMsecs() const;

    void addUser(const OrvelUserInfo &user);
    OrvelUserInfo *getUser(const QString &uid) const;
    // First record in ascending uid order with isSelf set / with role 0, 1, 2; null when none.
    OrvelUserInfo *getSelfUser() const;
    OrvelUserInfo *getTeacherUser() const;
    OrvelUserInfo *getStudentUser() const;
    OrvelUserInfo *getAdminUser() const;
    void removeOtherUsers();
    void removeSelfUser();

    QStringList getLikeEffectNames() const;
    void setLikeEffectNames(const QStringList &names);

    QStringList getAwardIds() const; // "1" to "10" until set
    void setAwardIds(const QStringList &ids);

    int getCurMaterialType() const; // 0 PDF, 1 animated
    void setCurMaterialType(int type);

    bool isMainDownloadLine() const;
    void setMainDownloadLine(bool mainLine);

    // Removed records not yet freed (they are freed once the event loop runs again).
    int retiredUserCount() const;

private:
    template <typename Pred> OrvelUserInfo *firstUser(Pred pred) const;
    template <typename Pred> void retireUsers(Pred pred);
    void scheduleRelease();
    void releaseRetired();

    bool m_inClass = false;
    QString m_classId;
    OrvelRtcKeys m_tencentKeys;
    int m_classMode = 0;
    OrvelRtcKeys m_agoraKeys;
    OrvelBaseClassInfo m_baseClassInfo;
    QMap<QString, OrvelClassMaterial> m_classMaterials;
    std::map<QString, std::unique_ptr<OrvelUserInfo>> m_users; // ordered by uid, like QMap
    QStringList m_likeEffectNames;
    QStringList m_awardIds;
    int m_curMaterialType = 0;
    bool m_mainDownloadLine = true;

    std::vector<std::unique_ptr<OrvelUserInfo>> m_retired;
    QPointer<QObject> m_releaseToken; // pending deleteLater whose destruction frees m_retired
};
