/*
 * Holds the edition role in process-wide atomics, starting as student, and derives the edition
 * name from it on each call, so the role has to be fixed before anything keeps that name.
 */
#include "utils/OrvelAppContext.h"

#include "utils/OrvelRole.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

#include <atomic>

namespace {
constexpr int kBuildRole = OrvelRole::STUDENT;
std::atomic<int> g_role{kBuildRole};
std::atomic<bool> g_roleFixed{false};
} // namespace

int OrvelAppContext::role()
{
    return g_role.load();
}

void OrvelAppContext::setRoleForTesting(int role)
{
    g_role.store(role);
}

bool OrvelAppContext::fixRole(int role)
{
    if (QCoreApplication::instance())
        return false;
    bool expected = false;
    // Only the caller that flips the flag from false to true may store a role; later fixRole calls
    // leave it unchanged.
    if (!g_roleFixed.compare_exchange_strong(expected, true))
        return false;
    g_role.store(role);
    return true;
}

QString OrvelAppContext::editionName()
{
    return role() == OrvelRole::TEACHER ? QStringLiteral("tarvo-teacher") : QStringLiteral("tarvo");
}

QString OrvelAppContext::dataLocation()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    if (locations.isEmpty())
        return QCoreApplication::applicationDirPath();
    return locations.first();
}
