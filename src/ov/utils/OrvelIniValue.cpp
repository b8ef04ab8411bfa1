/*
 * Opens a short-lived QSettings object for each access, so the stores share no state here except
 * the launch config override. The role picks the user store, the program version picks the normal
 * settings file, and the program's folder locates the launch config.
 */
#include "utils/OrvelIniValue.h"

#include "utils/OrvelAppContext.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QtDebug>

namespace {

// Guards g_launcherOverride, which may be set and read from different threads.
QMutex g_launcherMutex;
QString g_launcherOverride;

} // namespace

QString OrvelIniValue::getAppName()
{
    QString role;
    switch (OrvelAppContext::role()) {
    case OrvelRole::STUDENT:
        role = QStringLiteral("student");
        break;
    case OrvelRole::ADMIN:
        role = QStringLiteral("admin");
        break;
    // Every role other than student and administrator uses the teacher's settings.
    default:
        role = QStringLiteral("teacher");
        break;
    }
    // The role prefix keeps the editions' user settings apart, so changing this text would orphan
    // stored values.
    return role + QStringLiteral("/student_quillam");
}

QVariant OrvelIniValue::getUserValue(const QString &key, const QVariant &defaultValue)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarvo"), getAppName());
    return settings.value(key, defaultValue);
}

void OrvelIniValue::setUserValue(const QString &key, const QVariant &value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarvo"), getAppName());
    settings.setValue(key, value);
    settings.sync();
}

QString OrvelIniValue::getNormalConfig()
{
    // With version "1.2" the file is "1.2_config.ini"; another version therefore starts without
    // these options.
    return OrvelAppContext::dataLocation() + QStringLiteral("/config/") + QString::fromLatin1(orvelVersion())
        + QStringLiteral("_config.ini");
}

QVariant OrvelIniValue::getNormalValue(const QString &key)
{
    QSettings settings(getNormalConfig(), QSettings::IniFormat);
    return settings.value(key);
}

void OrvelIniValue::setNormalValue(const QString &key, const QVariant &value)
{
    const QString path = getNormalConfig();
    qInfo() << "normal config:" << path;
    QSettings settings(path, QSettings::IniFormat);
    // The same value again leaves the file alone: QSettings would rewrite and flush it to disk,
    // which the start-up does twice for the language.
    if (settings.contains(key) && settings.value(key) == value)
        return;
    settings.setValue(key, value);
}

QString OrvelIniValue::getLauncherConfig()
{
    QString path;
    {
        // Held just for the copy; the path is worked out and logged unlocked.
        QMutexLocker lock(&g_launcherMutex);
        path = g_launcherOverride;
    }
    if (path.isEmpty()) {
        QDir parent(QCoreApplication::applicationDirPath());
        // A program in "/opt/app/bin" gets "/opt/app/config/LaunchConfig.ini".
        parent.cdUp();
        path = parent.absolutePath() + QStringLiteral("/config/LaunchConfig.ini");
    }
    qInfo() << "filename: " << path;
    return path;
}

void OrvelIniValue::setLauncherValue(const QString &key, const QVariant &value)
{
    QSettings settings(getLauncherConfig(), QSettings::IniFormat);
    settings.setValue(key, value);
}

void OrvelIniValue::setLauncherConfigForTesting(const QString &path)
{
    QMutexLocker lock(&g_launcherMutex);
    g_launcherOverride = path;
}
