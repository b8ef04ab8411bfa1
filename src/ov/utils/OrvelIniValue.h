#pragma once

#include <QString>
#include <QVariant>

// The three persistent key-value stores. Every call opens its store, touches one key and closes
// it again; nothing is cached.
class OrvelIniValue
{
public:
    OrvelIniValue() = delete;

    // User settings: the platform's native store, organisation "tarvo", application getAppName().
    static QString getAppName();
    static QVariant getUserValue(const QString &key, const QVariant &defaultValue = QVariant());
    static void setUserValue(const QString &key, const QVariant &value);

    // Normal settings file: devices and application options, one file per program version.
    static QString getNormalConfig();
    static QVariant getNormalValue(const QString &key);
    static void setNormalValue(const QString &key, const QVariant &value);

    // Launch config shared with the launcher: <application folder>/../config/LaunchConfig.ini.
    static QString getLauncherConfig();
    static void setLauncherValue(const QString &key, const QVariant &value);
    // Lets a test put the launch config somewhere else; empty restores the real place.
    static void setLauncherConfigForTesting(const QString &path);
};
