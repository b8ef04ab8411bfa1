/*
 * Loads the deployment INI file into one Values record and hands out copies of it. The first call
 * of instance reads the file at defaultPath; load checks addresses, sites and the port on the way
 * in, and a refused value is logged without stopping the rest from loading. The finished record
 * replaces the old one as a whole under the write lock, and the getters read through values under
 * the read lock, so a reload never shows a half-filled record.
 */
#include "utils/OrvelDeployConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QtDebug>

namespace {

// What a host value holds besides scheme, host and port, or empty when nothing. User info, a query
// or a fragment would change where the requests go or what they send (the API path put after
// "https://h/base?x=1#frag" lands in the fragment); a path only where the value is a base address.
QString extraParts(const QUrl &url, bool pathAllowed)
{
    QStringList parts;
    if (!url.userInfo().isEmpty())
        parts << QStringLiteral("user info");
    if (!pathAllowed && !url.path().isEmpty())
        parts << QStringLiteral("path");
    if (url.hasQuery())
        parts << QStringLiteral("query");
    if (url.hasFragment())
        parts << QStringLiteral("fragment");
    return parts.join(QStringLiteral(", "));
}

// A host value with the scheme it must have; anything else is refused so that a typo can never
// turn an HTTPS line into plain text. The warning names the value, never what it holds (user info
// may be a password).
QString hostValue(const QSettings &ini, const QString &key, const QStringList &schemes, bool pathAllowed = false)
{
    QString value = ini.value(key).toString().trimmed();
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    if (value.isEmpty())
        return QString();
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !schemes.contains(url.scheme())) {
        qWarning() << "deploy config: refused" << key << "- expected scheme" << schemes.join(QLatin1Char('/'))
                   << "and a host";
        return QString();
    }
    const QString extra = extraParts(url, pathAllowed);
    if (!extra.isEmpty()) {
        qWarning() << "deploy config: refused" << key << "- only scheme, host and port are allowed, not" << extra;
        return QString();
    }
    return value;
}

// A site named by host (and port) only: a scheme written in the file is dropped, the links add
// their own.
QString siteValue(const QSettings &ini, const QString &key)
{
    QString host = ini.value(key).toString().trimmed();
    const int scheme = host.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        host = host.mid(scheme + 3);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (host.isEmpty())
        return QString();
    // The scheme is added for the check only. Without it QUrl would read "site:8080" as scheme
    // "site" and find no host.
    const QUrl url(QStringLiteral("http://") + host, QUrl::StrictMode);
    const QString extra = url.isValid() && !url.host().isEmpty() ? extraParts(url, false) : QStringLiteral("no host");
    if (!extra.isEmpty()) {
        qWarning() << "deploy config: refused" << key << "- only host and port are allowed, not" << extra;
        return QString();
    }
    return host;
}

} // namespace

OrvelDeployConfig &OrvelDeployConfig::instance()
{
    // Built on the first call, with initialisation guarded by the language against concurrent
    // callers. Unless the environment names a file, the application object must exist by then,
    // since the path comes from applicationDirPath.
    static OrvelDeployConfig config;
    return config;
}

OrvelDeployConfig::OrvelDeployConfig()
{
    load(defaultPath());
}

QString OrvelDeployConfig::defaultPath()
{
    // A variable that is set but empty counts as unset.
    const QString env = qEnvironmentVariable("TARVO_DEPLOY_CONFIG");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tarvo-deploy.ini");
}

// The result says only that the file could be read, not that its values were accepted. An
// unreadable file still replaces the current values, with the defaults of Values and the new path.
bool OrvelDeployConfig::load(const QString &path)
{
    Values v;
    v.path = path;
    const QFileInfo info(path);
    const bool readable = info.isFile() && info.isReadable();
    if (!readable) {
        qWarning() << "deploy config missing:" << path;
    } else {
        const QSettings ini(path, QSettings::IniFormat);
        const QStringList https{QStringLiteral("https")};
        const QStringList http{QStringLiteral("http")};
        const QStringList any{QStringLiteral("http"), QStringLiteral("https")};
        // The last line is read apart because it takes http, where the others take only https, and
        // has a teacher variant.
        for (int line = 0; line < kLineCount - 1; ++line)
            v.lines[line] = hostValue(ini, QStringLiteral("lines/line%1").arg(line), https);
        v.lines[kLineCount - 1] = hostValue(ini, QStringLiteral("lines/line7"), http);
        v.line7Teacher = hostValue(ini, QStringLiteral("lines/line7_teacher"), http);
        v.teacherApi = hostValue(ini, QStringLiteral("hosts/teacher_api"), any);
        v.devApi = hostValue(ini, QStringLiteral("hosts/dev_api"), any);
        v.web = hostValue(ini, QStringLiteral("hosts/web"), any);
        // The development web address is a host with a base path.
        v.devWeb = hostValue(ini, QStringLiteral("hosts/dev_web"), any, true);
        v.logTrack = hostValue(ini, QStringLiteral("hosts/log_track"), any);
        v.mqtt = ini.value(QStringLiteral("mqtt/host")).toString().trimmed();
        bool portOk = false;
        // "70000" converts but fails the range test and "abc" does not convert; both keep the
        // default port with a warning, while a missing key keeps it silently.
        const int port = ini.value(QStringLiteral("mqtt/port")).toString().trimmed().toInt(&portOk);
        if (portOk && port > 0 && port <= 65535)
            v.mqttPort = port;
        else if (ini.contains(QStringLiteral("mqtt/port")))
            qWarning() << "deploy config: refused mqtt/port" << ini.value(QStringLiteral("mqtt/port")).toString();
        v.playbackSite = siteValue(ini, QStringLiteral("hosts/playback_site"));
        v.playerSite = siteValue(ini, QStringLiteral("hosts/player_site"));
        v.memberSite = siteValue(ini, QStringLiteral("hosts/member_site"));
        v.engine1AppId = ini.value(QStringLiteral("live/engine1_app_id")).toString().trimmed();
        v.engine2AppId = ini.value(QStringLiteral("live/engine2_app_id")).toString().trimmed();
        v.pingHost = ini.value(QStringLiteral("live/ping_host")).toString().trimmed();
        // QVariant reads non-empty text other than "0" and "false" as true, so even "no" switches
        // these on.
        v.testCamera = ini.value(QStringLiteral("devices/test_camera"), false).toBool();
        v.testFace = ini.value(QStringLiteral("live/test_face"), false).toBool();
        const QString cascade = ini.value(QStringLiteral("live/face_cascade")).toString().trimmed();
        // A relative path counts from the INI file's folder, not the working directory:
        // "data/../face.xml" beside "/opt/app/x.ini" gives "/opt/app/face.xml". A blank one stays
        // unset, since it would otherwise resolve to the folder itself.
        if (!cascade.isEmpty())
            v.faceCascade = QDir::cleanPath(info.absoluteDir().absoluteFilePath(cascade));
        // QSettings splits an unquoted value with commas into a list: join it back.
        v.updatePublicKeys = ini.value(QStringLiteral("update/public_key")).toStringList().join(QLatin1Char(',')).trimmed();
        const QString ca = ini.value(QStringLiteral("tls/ca_file")).toString().trimmed();
        if (!ca.isEmpty())
            v.caFile = QDir::cleanPath(info.absoluteDir().absoluteFilePath(ca));
    }
    // Locked only for the assignment, so readers never wait for the file to be parsed.
    QWriteLocker lock(&m_lock);
    m_values = v;
    return readable;
}

// Returns a copy, so a caller needing two settings from the same load, such as MQTT host and port,
// should take both from one call.
OrvelDeployConfig::Values OrvelDeployConfig::values() const
{
    QReadLocker lock(&m_lock);
    return m_values;
}

QString OrvelDeployConfig::filePath() const
{
    return values().path;
}

QString OrvelDeployConfig::lineHost(int line, bool teacherEdition) const
{
    const Values v = values();
    if (line < 0 || line >= kLineCount)
        line = 0;
    if (line == kLineCount - 1 && teacherEdition)
        return v.line7Teacher;
    return v.lines[line];
}

QString OrvelDeployConfig::teacherApiHost() const { return values().teacherApi; }
QString OrvelDeployConfig::devApiHost() const { return values().devApi; }
QString OrvelDeployConfig::webHost() const { return values().web; }
QString OrvelDeployConfig::devWebHost() const { return values().devWeb; }
QString OrvelDeployConfig::logTrackHost() const { return values().logTrack; }
QString OrvelDeployConfig::mqttHost() const { return values().mqtt; }
int OrvelDeployConfig::mqttPort() const { return values().mqttPort; }
QString OrvelDeployConfig::playbackSite() const { return values().playbackSite; }
QString OrvelDeployConfig::playerSite() const { return values().playerSite; }
QString OrvelDeployConfig::memberSite() const { return values().memberSite; }
QString OrvelDeployConfig::engine1AppId() const { return values().engine1AppId; }
QString OrvelDeployConfig::pingHost() const { return values().pingHost; }
QString OrvelDeployConfig::engine2AppId() const { return values().engine2AppId; }
QString OrvelDeployConfig::caFile() const { return values().caFile; }
QString OrvelDeployConfig::updatePublicKeys() const { return values().updatePublicKeys; }
bool OrvelDeployConfig::testCamera() const { return values().testCamera; }
bool OrvelDeployConfig::testFace() const { return values().testFace; }
QString OrvelDeployConfig::faceCascade() const { return values().faceCascade; }
