#include "utils/OrvelAppContext.h"

#include "utils/OrvelRole.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

#include <atomic>

namespace {
constexpr int kBuildRole = OrvelRole::STUDENT;
std::atomic<int> g_role{kBuildRole};
} // namespace

int OrvelAppContext::role()
{
    return g_role.load();
}

void OrvelAppContext::setRoleForTesting(int role)
{
    g_role.store(role);
}

QString OrvelAppContext::dataLocation()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    if (locations.isEmpty())
        return QCoreApplication::applicationDirPath();
    return locations.first();
}
