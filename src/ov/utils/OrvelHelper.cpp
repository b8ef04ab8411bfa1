/*
 * Derives each cache folder from its parent's getter, so asking for a deep one creates the chain
 * above it too, and passes role questions on to OrvelAppContext. Application options go through
 * OrvelIniValue on each call, so the next read sees a change without a copy held here. The other
 * helpers compute their results from their arguments or from the machine: scale, digests, address,
 * and speed and duration texts. For downloaded files, cacheFileName turns outside text into a file
 * name and isInsideFolder tells whether a path stays within a folder.
 */
#include "utils/OrvelHelper.h"

#include "utils/OrvelAppContext.h"
#include "utils/OrvelClientSource.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelIniValue.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>
#include <QtDebug>

namespace {

QString folder(const QString &path)
{
    return OrvelHelper::makeDirPath(path);
}

} // namespace

QString OrvelHelper::getDataLocation()
{
    return OrvelAppContext::dataLocation();
}

QString OrvelHelper::getCachePath()
{
    // Only this level adds a leading slash; the getters below append to a path that already ends
    // in one.
    return folder(getDataLocation() + QStringLiteral("/cache/"));
}

QString OrvelHelper::getTempPath()
{
    return folder(getCachePath() + QStringLiteral("temp/"));
}

QString OrvelHelper::getLogPath()
{
    return folder(getCachePath() + QStringLiteral("log/"));
}

QString OrvelHelper::getUploadedLogPath()
{
    return folder(getLogPath() + QStringLiteral("uploaded/"));
}

QString OrvelHelper::getMaterialsPath()
{
    return folder(getCachePath() + QStringLiteral("materials/"));
}

QString OrvelHelper::getUpdatePath()
{
    return folder(getMaterialsPath() + QStringLiteral("update/"));
}

QString OrvelHelper::getVideoPath()
{
    return folder(getMaterialsPath() + QStringLiteral("video/"));
}

QString OrvelHelper::getVoicePath()
{
    return folder(getMaterialsPath() + QStringLiteral("voice/"));
}

QString OrvelHelper::getAnimationPath()
{
    return folder(getMaterialsPath() + QStringLiteral("animation/dist/"));
}

QString OrvelHelper::getAnimationIndex()
{
    return getAnimationPath() + QStringLiteral("index.html");
}

// Returns the path unchanged in every case, so a result does not prove that the folder exists.
QString OrvelHelper::makeDirPath(const QString &path)
{
    if (path.isEmpty() || QDir(path).exists())
        return path;
    // A bare name is relative to nothing we know; leave it alone.
    if (!path.contains(QLatin1Char('/')))
        return path;
    // mkpath also creates missing parents, which "animation/dist/" relies on for its middle
    // folder.
    QDir().mkpath(path);
    return path;
}

int OrvelHelper::getRoleType()
{
    return OrvelAppContext::role();
}

void OrvelHelper::setRoleTypeForTesting(int role)
{
    OrvelAppContext::setRoleForTesting(role);
}

bool OrvelHelper::fixEditionRole(int role)
{
    return OrvelAppContext::fixRole(role);
}

QString OrvelHelper::getEditionName()
{
    return OrvelAppContext::editionName();
}

QString OrvelHelper::getSource()
{
    // The same source is reported whatever the role.
    return QString::fromLatin1(OrvelClientSource::STUDENT);
}

QString OrvelHelper::getAutoRunName()
{
    return QStringLiteral("Orvel");
}

QString OrvelHelper::getMqttHost()
{
    const OrvelDeployConfig &config = OrvelDeployConfig::instance();
    return QStringLiteral("tcp://%1:%2").arg(config.mqttHost()).arg(config.mqttPort());
}

int OrvelHelper::getCaptureMode()
{
    // A key never written reads as an invalid QVariant, which toInt turns into mode 0.
    return OrvelIniValue::getNormalValue(QStringLiteral("app/capture_mode")).toInt();
}

void OrvelHelper::setCaptureMode(int mode)
{
    OrvelIniValue::setNormalValue(QStringLiteral("app/capture_mode"), mode);
}

bool OrvelHelper::getFaceStickerStatus()
{
    // Off until it has been stored once, since an absent key converts to false.
    return OrvelIniValue::getNormalValue(QStringLiteral("app/facesticker_status")).toBool();
}

void OrvelHelper::setFaceStickerStatus(bool on)
{
    OrvelIniValue::setNormalValue(QStringLiteral("app/facesticker_status"), on);
}

// This getter can write: when no language is stored, or an empty one, it saves the fallback so
// that later reads find it in the settings file.
QString OrvelHelper::getLanguage()
{
    const QString language = OrvelIniValue::getNormalValue(QStringLiteral("app/language")).toString();
    if (!language.isEmpty())
        return language;
    const QString fallback = QStringLiteral("ZH_CN");
    setLanguage(fallback);
    return fallback;
}

void OrvelHelper::setLanguage(const QString &language)
{
    OrvelIniValue::setNormalValue(QStringLiteral("app/language"), language);
}

// Rounds to one of five steps, with each limit belonging to the step above it. 120 dpi is a ratio
// of 1.25, below 1.4, and gives 1.25; 144 dpi gives 1.5; 192 dpi gives 2.0, which is also the
// ceiling for denser screens.
double OrvelHelper::dpiScaleFromDpi(double dpi)
{
    const double ratio = dpi / 96.0;
    if (ratio < 1.1)
        return 1.0;
    if (ratio < 1.4)
        return 1.25;
    if (ratio < 1.6)
        return 1.5;
    if (ratio < 1.8)
        return 1.75;
    return 2.0;
}

double OrvelHelper::getDpiScale()
{
    // The desktop's font DPI: QT_FONT_DPI when the user forces one, else the primary screen's
    // logical DPI (which follows Xft.dpi on X11); 96 when there is no screen at all.
    double dpi = 0;
    bool ok = false;
    const int forced = qEnvironmentVariableIntValue("QT_FONT_DPI", &ok);
    // An unset or non-numeric variable leaves ok false, and zero or a negative number is ignored
    // as well.
    if (ok && forced > 0) {
        dpi = forced;
    } else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // primaryScreen needs a QGuiApplication. In a console program, or before the application
        // object exists, the cast above gives null and dpi stays 0 for the fallback below.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInch();
    }
    if (dpi <= 0)
        dpi = 96;
    const double scale = dpiScaleFromDpi(dpi);
    qInfo() << "dpi: " << dpi << "rate: " << scale;
    return scale;
}

// Gives the digest as lower-case hex, or empty text when the file cannot be opened or has no
// content. Reading in blocks of 4096 bytes keeps memory use small for large files.
QString OrvelHelper::getFileMd5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const qint64 total = file.size();
    qInfo() << "temp totalBytes:" << total;
    if (total <= 0)
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Counts down from the size taken at the start, so bytes appended during the read are not
    // hashed.
    qint64 left = total;
    QByteArray block;
    while (left > 0) {
        block = file.read(qMin<qint64>(4096, left));
        // Without this exit a file that shrinks or fails during the read would loop forever, as
        // left would stop falling.
        if (block.isEmpty())
            break;
        hash.addData(block);
        left -= block.size();
    }
    file.close();
    return QString::fromLatin1(hash.result().toHex());
}

// Deletes the file on a mismatch, so call it only on files that can be fetched again. The
// comparison is case-sensitive and needs md5 in lower-case hex.
bool OrvelHelper::checkFileMd5(const QString &path, const QString &md5)
{
    if (!QFileInfo::exists(path))
        return false;
    if (getFileMd5(path) == md5)
        return true;
    QFile::remove(path);
    return false;
}

QString OrvelHelper::getMd5(const QString &text)
{
    // The text is hashed in the local 8-bit encoding, so non-ASCII text can give different digests
    // on differently configured systems.
    return QString::fromLatin1(QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Md5).toHex());
}

QString OrvelHelper::getLocalIp()
{
    const QHostAddress loopback(QHostAddress::LocalHost);
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address != loopback && address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
        }
    }
    return loopback.toString();
}

QString OrvelHelper::getSystemInfo()
{
    // The four values go into one arg call, so a percent sign inside a product name cannot be
    // taken for a placeholder.
    return QStringLiteral("version:%1, production name:%2, kernel version:%3, cpu architecture:%4")
        .arg(QSysInfo::productVersion(), QSysInfo::prettyProductName(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

// Units step by 1024 and a limit belongs to the larger unit: 1023 gives "1023.00 Bytes/S", 1024
// gives "1.00 KB/S" and 1536 gives "1.50 KB/S". Negative speeds show as zero.
QString OrvelHelper::formatSpeed(double bytesPerSecond)
{
    double value = bytesPerSecond;
    QString unit;
    if (value <= 0) {
        value = 0;
        unit = QStringLiteral("Bytes/S");
    } else if (value < 1024.0) {
        unit = QStringLiteral("Bytes/S");
    } else if (value < 1048576.0) {
        value /= 1024.0;
        unit = QStringLiteral("KB/S");
    } else if (value < 1073741824.0) {
        value /= 1048576.0;
        unit = QStringLiteral("MB/S");
    } else {
        value /= 1073741824.0;
        unit = QStringLiteral("GB/S");
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(unit);
}

QString OrvelHelper::formatDuration(int seconds)
{
    if (seconds < 1)
        return QStringLiteral("%1s").arg(0);
    if (seconds < 60)
        return QStringLiteral("%1s").arg(seconds);
    // Each remainder drops the larger units: 90061 seconds give 1 day, 3661 left for 1 hour, 61
    // left for 1 minute, and 1 second. 3605 comes out as "1h 5s".
    const int days = seconds / 86400;
    const int hours = (seconds % 86400) / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    // From the largest non-zero unit down, leaving out units that are zero.
    QStringList parts;
    if (days > 0)
        parts << QStringLiteral("%1d").arg(days);
    if (hours > 0)
        parts << QStringLiteral("%1h").arg(hours);
    if (minutes > 0)
        parts << QStringLiteral("%1m").arg(minutes);
    if (secs > 0)
        parts << QStringLiteral("%1s").arg(secs);
    return parts.join(QLatin1Char(' '));
}

// The same source always gives the same name, which is what lets a later lookup find the cached
// file.
QString OrvelHelper::cacheFileName(const QString &source, const QString &suffix)
{
    QString safeSuffix;
    for (const QChar c : suffix) {
        // Only ASCII letters and digits survive, at most eight, so "tar.gz" becomes "targz" and no
        // dot or slash can get into the name.
        if (c.unicode() < 128 && c.isLetterOrNumber())
            safeSuffix += c.toLower();
        if (safeSuffix.size() >= 8)
            break;
    }
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex());
    return safeSuffix.isEmpty() ? hash : hash + QLatin1Char('.') + safeSuffix;
}

bool OrvelHelper::isInsideFolder(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // Cleaning resolves ".." in the text, so "/a/cache/../x" is compared as "/a/x". Neither path
    // has to exist, which allows a check before a download.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps a sibling such as "/a/cache2" from counting as inside "/a/cache".
    return target.startsWith(base + QLatin1Char('/')) && target.size() > base.size() + 1;
}
