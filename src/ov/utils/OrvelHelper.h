#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// Static helpers used everywhere: the cache tree, the edition role, digests, the screen scale,
// texts for speeds and durations, and the application options of the normal settings file.
// Nothing here keeps state (apart from the role a test may set), so any thread may call it.
class OrvelHelper
{
public:
    OrvelHelper() = delete;

    // Folders. Every getter but getDataLocation ends in "/" and creates its folder when missing.
    static QString getDataLocation();
    static QString getCachePath();
    static QString getTempPath();
    static QString getLogPath();
    static QString getUploadedLogPath();
    static QString getMaterialsPath();
    static QString getUpdatePath();
    static QString getVideoPath();
    static QString getVoicePath();
    static QString getAnimationPath();
    static QString getAnimationIndex();
    static QString makeDirPath(const QString &path);

    // Edition role: 0 teacher, 1 student (the default), 2 administrator.
    static int getRoleType();
    // Lets a test run the other editions; the program itself never calls it.
    static void setRoleTypeForTesting(int role);
    // The edition's entry fixes its role once, before the application object exists; false (and
    // nothing changed) when it comes later or a second time.
    static bool fixEditionRole(int role);
    // Names the edition's single-instance guard and data root: "tarvo-teacher" for the teacher
    // edition, "tarvo" otherwise, whatever the program file is called.
    static QString getEditionName();
    static QString getSource();
    static QString getAutoRunName();
    static QString getMqttHost();

    // Application options kept in the normal settings file.
    static int getCaptureMode();
    static void setCaptureMode(int mode);
    static bool getFaceStickerStatus();
    static void setFaceStickerStatus(bool on);
    static QString getLanguage();
    static void setLanguage(const QString &language);

    static double getDpiScale();
    // The steps of getDpiScale for a given dots-per-inch value.
    static double dpiScaleFromDpi(double dpi);

    static QString getFileMd5(const QString &path);
    static bool checkFileMd5(const QString &path, const QString &md5);
    static QString getMd5(const QString &text);

    static QString getLocalIp();
    static QString getSystemInfo();
    static QString formatSpeed(double bytesPerSecond);
    static QString formatDuration(int seconds);
    // Defined with the widgets (view/common/OrvelRepolish.cpp): this layer has no Qt Widgets.
    static void repolish(QWidget *widget);

    // A file name for something named by outside data (a URL, a service answer): never the
    // outside text itself, but its hash plus a suffix of our own choosing.
    static QString cacheFileName(const QString &source, const QString &suffix);
    // True when path, once made absolute and cleaned, lies inside folder (not the folder itself).
    static bool isInsideFolder(const QString &path, const QString &folder);
};
