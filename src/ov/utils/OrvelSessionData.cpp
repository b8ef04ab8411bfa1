/*
 * Holds the class state as plain values and the member records as separate heap objects found by
 * uid. Removing records takes two steps: retireUsers moves their owners from m_users to m_retired,
 * then scheduleRelease arranges for releaseRetired to free them when a helper QObject is
 * destroyed. m_releaseToken points to that helper while a release is pending, so further removals
 * join the same release.
 */
#include "utils/OrvelSessionData.h"
#include "utils/OrvelRole.h"

#include <QObject>

OrvelSessionData &OrvelSessionData::instance()
{
    // Built on the first call and destroyed during program exit, after main has returned.
    static OrvelSessionData store;
    return store;
}

OrvelSessionData::OrvelSessionData()
    : m_awardIds({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
{
}

OrvelSessionData::~OrvelSessionData()
{
    // The store may outlive the application object, so a pending release may never run.
    if (m_releaseToken) {
        // The connected lambda holds a bare this, so the token must not outlive the store.
        // Disconnecting first keeps the delete from calling releaseRetired in the middle of
        // destruction; m_retired then frees its records as a member.
        QObject::disconnect(m_releaseToken.data(), nullptr, nullptr, nullptr);
        delete m_releaseToken.data();
    }
}

bool OrvelSessionData::isInClass() const { return m_inClass; }
void OrvelSessionData::setInClass(bool inClass) { m_inClass = inClass; }

QString OrvelSessionData::getClassId() const { return m_classId; }
void OrvelSessionData::setClassId(const QString &classId) { m_classId = classId; }

OrvelRtcKeys OrvelSessionData::getTencentKeys() const { return m_tencentKeys; }
void OrvelSessionData::setTencentKeys(const OrvelRtcKeys &keys) { m_tencentKeys = keys; }

OrvelRtcKeys OrvelSessionData::getAgoraKeys() const { return m_agoraKeys; }
void OrvelSessionData::setAgoraKeys(const OrvelRtcKeys &keys) { m_agoraKeys = keys; }

int OrvelSessionData::getClassMode() const { return m_classMode; }
void OrvelSessionData::setClassMode(int mode) { m_classMode = mode; }

OrvelBaseClassInfo OrvelSessionData::getBaseClassInfo() const { return m_baseClassInfo; }
void OrvelSessionData::setBaseClassInfo(const OrvelBaseClassInfo &info) { m_baseClassInfo = info; }

OrvelClassMaterial OrvelSessionData::getClassMaterial(const QString &classId) const
{
    return m_classMaterials.value(classId);
}

void OrvelSessionData::setClassMaterial(const QString &classId, const OrvelClassMaterial &material)
{
    m_classMaterials.insert(classId, material);
}

qint64 OrvelSessionData::getClassStartMsecs() const { return 0; }

void OrvelSessionData::addUser(const OrvelUserInfo &user)
{
    auto it = m_users.find(user.uid);
    if (it != m_users.end()) {
        // Overwrite in place: pointers handed out earlier stay valid.
        *it->second = user;
        return;
    }
    // A separate allocation keeps the record's address fixed, even when its owner moves to
    // m_retired. A uid added again after its removal gets a new record; pointers to the retired
    // one do not follow it.
    m_users.emplace(user.uid, std::make_unique<OrvelUserInfo>(user));
}

OrvelUserInfo *OrvelSessionData::getUser(const QString &uid) const
{
    auto it = m_users.find(uid);
    return it == m_users.end() ? nullptr : it->second.get();
}

// Scans in map order, which compares uids as text: "10" comes before "9", so of two matching
// records with these uids the first is returned.
template <typename Pred>
OrvelUserInfo *OrvelSessionData::firstUser(Pred pred) const
{
    for (const auto &entry : m_users) {
        if (pred(*entry.second))
            return entry.second.get();
    }
    return nullptr;
}

OrvelUserInfo *OrvelSessionData::getSelfUser() const
{
    return firstUser([](const OrvelUserInfo &u) { return u.isSelf; });
}

OrvelUserInfo *OrvelSessionData::getTeacherUser() const
{
    return firstUser([](const OrvelUserInfo &u) { return u.role == OrvelRole::TEACHER; });
}

OrvelUserInfo *OrvelSessionData::getStudentUser() const
{
    return firstUser([](const OrvelUserInfo &u) { return u.role == OrvelRole::STUDENT; });
}

OrvelUserInfo *OrvelSessionData::getAdminUser() const
{
    return firstUser([](const OrvelUserInfo &u) { return u.role == OrvelRole::ADMIN; });
}

template <typename Pred>
void OrvelSessionData::retireUsers(Pred pred)
{
    bool retired = false;
    for (auto it = m_users.begin(); it != m_users.end();) {
        if (pred(*it->second)) {
            // Move the owner out before erasing the entry, or erase would destroy a record that
            // callers may still be reading. erase returns the next position, so this branch must
            // not advance the iterator itself.
            m_retired.push_back(std::move(it->second));
            it = m_users.erase(it);
            retired = true;
        } else {
            ++it;
        }
    }
    if (retired)
        scheduleRelease();
}

void OrvelSessionData::removeOtherUsers()
{
    retireUsers([](const OrvelUserInfo &u) { return !u.isSelf; });
}

// Afterwards getSelfUser returns null until a stored record has isSelf set again.
void OrvelSessionData::removeSelfUser()
{
    retireUsers([](const OrvelUserInfo &u) { return u.isSelf; });
}

void OrvelSessionData::scheduleRelease()
{
    // The QPointer becomes null by itself when the token is destroyed, so the next removal after
    // that schedules a new release.
    if (m_releaseToken)
        return; // the pending release frees everything retired so far
    // deleteLater waits until control is back in the event loop that was running when it was
    // called, so the leaving sequence that removed the records finishes first.
    auto *token = new QObject;
    // The store is no QObject, so Qt cannot end this connection when the store goes; the
    // destructor does it.
    QObject::connect(token, &QObject::destroyed, [this]() { releaseRetired(); });
    m_releaseToken = token;
    token->deleteLater();
}

// From here on, pointers to the removed records are dangling.
void OrvelSessionData::releaseRetired()
{
    m_retired.clear();
}

int OrvelSessionData::retiredUserCount() const { return int(m_retired.size()); }

QStringList OrvelSessionData::getLikeEffectNames() const { return m_likeEffectNames; }
void OrvelSessionData::setLikeEffectNames(const QStringList &names) { m_likeEffectNames = names; }

QStringList OrvelSessionData::getAwardIds() const { return m_awardIds; }
void OrvelSessionData::setAwardIds(const QStringList &ids) { m_awardIds = ids; }

int OrvelSessionData::getCurMaterialType() const { return m_curMaterialType; }
void OrvelSessionData::setCurMaterialType(int type) { m_curMaterialType = type; }

bool OrvelSessionData::isMainDownloadLine() const { return m_mainDownloadLine; }
void OrvelSessionData::setMainDownloadLine(bool mainLine) { m_mainDownloadLine = mainLine; }
