/*
 * Decides from the stored member record and uses the declared role only for a sender without one;
 * an empty uid is refused.
 */
#include "utils/OrvelTeacherCheck.h"

#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"

bool OrvelTeacherCheck::admits(const QString &senderUid, int declaredRole)
{
    if (senderUid.isEmpty())
        return false;
    if (const OrvelUserInfo *member = OrvelSessionData::instance().getUser(senderUid))
        return member->role == OrvelRole::TEACHER;
    return declaredRole == OrvelRole::ADMIN;
}
