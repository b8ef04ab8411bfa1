/*
 * Switches start at login on and off through the autostart entry and reads the state back from
 * there, keeping no flag here. Reading and writing use the same entry name and the same program
 * path, so both refer to one entry.
 */
#include "model/OrvelSettingModel.h"

#include "task/OrvelUpdateInstaller.h"
#include "utils/OrvelHelper.h"

#include "AutoStartEntry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

OrvelSettingModel::OrvelSettingModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelSettingModel::~OrvelSettingModel() = default;

QString OrvelSettingModel::autoRunProgram()
{
    const OrvelUpdateInstaller::Layout layout = OrvelUpdateInstaller::currentLayout();
    if (layout.isInstalled())
        return QDir(layout.launcherDir).filePath(QStringLiteral("wendro"));
    return QCoreApplication::applicationFilePath();
}

bool OrvelSettingModel::isAutoRun() const
{
    return AutoStartEntry::isEnabled(OrvelHelper::getAutoRunName(), autoRunProgram());
}

void OrvelSettingModel::setAutoRun(bool on)
{
    const QString name = OrvelHelper::getAutoRunName();
    // Removal needs only the name; a failure is logged and not returned to the caller.
    const bool ok = on ? AutoStartEntry::write(name, autoRunProgram()) : AutoStartEntry::remove(name);
    if (!ok)
        qWarning() << "autostart entry not changed:" << AutoStartEntry::entryPath(name);
}
