/*
 * Sends GETs, form POSTs, downloads and multipart uploads through one shared
 * QNetworkAccessManager. Each call builds its request with makeRequest, which applies the TLS
 * configuration last built by reloadSslConfiguration, and wraps the reply in an object that
 * reports the result through signals. The session id is shared state as well: captureSessionCookie
 * reads it out of a reply, and getSessionId hands it out.
 */
#include "http/OrvelHttpManager.h"

#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelDeployConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

// Built on first use. The access manager belongs to the thread that makes this first call, and Qt
// requires it to be used from that thread.
OrvelHttpManager &OrvelHttpManager::instance()
{
    static OrvelHttpManager manager;
    return manager;
}

OrvelHttpManager::OrvelHttpManager()
    : m_manager(new QNetworkAccessManager)
{
    reloadSslConfiguration();
}

OrvelHttpManager::~OrvelHttpManager()
{
    delete m_manager;
}

// Adds the configured certificates to the default ones instead of replacing them, so a file that
// cannot be loaded leaves the defaults in force. Requests already sent keep the configuration they
// were given.
void OrvelHttpManager::reloadSslConfiguration()
{
    // The library's defaults: chain and host name verified, only secure protocol versions.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QString caFile = OrvelDeployConfig::instance().caFile();
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> certs = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (certs.isEmpty())
            qWarning() << "extra CA certificate not loaded:" << caFile;
        else
            config.addCaCertificates(certs);
    }
    m_sslConfiguration = config;
}

void OrvelHttpManager::clearConnectionCache()
{
    m_manager->clearConnectionCache();
}

void OrvelHttpManager::clearConnectionCacheLater()
{
    QNetworkAccessManager *manager = m_manager;
    // Runs on the next turn of the event loop. With the manager as context object, the call is
    // dropped if the manager is destroyed first.
    QTimer::singleShot(0, manager, [manager] { manager->clearConnectionCache(); });
}

// Joins the fields in key order, the order of QMap, and writes a space as %20: a = "x y" and b =
// "1&2" become a=x%20y&b=1%262. The result is plain ASCII, which get relies on when it converts it
// with fromLatin1.
QByteArray OrvelHttpManager::encodeFields(const QMap<QString, QString> &fields)
{
    QByteArray body;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(it.key());
        body += '=';
        body += QUrl::toPercentEncoding(it.value());
    }
    return body;
}

void OrvelHttpManager::stopReply(QNetworkReply *reply, QObject *watcher, bool replyFailed)
{
    if (!reply)
        return;
    // Disconnecting comes first because abort emits the reply's error and finished signals at
    // once, which would call back into the watcher while it is cleaning up.
    reply->disconnect(watcher);
    if (!replyFailed && reply->isRunning())
        reply->abort();
}

// Drops user info, query and fragment, so values carried there stay out of the log: a path of
// /a/b?token=1#x is logged as /a/b.
QString OrvelHttpManager::logSafeUrl(const QString &url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

QNetworkRequest OrvelHttpManager::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_sslConfiguration);
    return request;
}

void OrvelHttpManager::checkNetworkAccess()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (m_manager->networkAccessible() == QNetworkAccessManager::NotAccessible) {
        qInfo() << "networkaccess change !";
        m_manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    }
    QT_WARNING_POP
}

namespace {
// A request deletes itself once it has reported; one still running when the program ends goes
// with the access manager instead of being left behind.
OrvelRequest *ownedBy(QNetworkAccessManager *manager, OrvelRequest *request)
{
    request->setParent(manager);
    return request;
}
} // namespace

OrvelRequest *OrvelHttpManager::get(const QString &url, const QMap<QString, QString> &fields, int timeout)
{
    QUrl qurl(url);
    // Fields replace a query already in the url; without fields that query stays. StrictMode takes
    // the text as encoded, with no second round of correction.
    if (!fields.isEmpty())
        qurl.setQuery(QString::fromLatin1(encodeFields(fields)), QUrl::StrictMode);
    QNetworkRequest request = makeRequest(qurl);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    checkNetworkAccess();
    QNetworkReply *reply = m_manager->get(request);
    if (!reply)
        qCritical() << "reply is null";
    return ownedBy(m_manager, new OrvelRequest(reply, url, timeout));
}

OrvelRequest *OrvelHttpManager::post(const QString &url, const QMap<QString, QString> &fields, int timeout)
{
    QNetworkRequest request = makeRequest(QUrl(url));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_manager->post(request, encodeFields(fields));
    checkNetworkAccess();
    return ownedBy(m_manager, new OrvelRequest(reply, url, timeout));
}

// The local file is opened by OrvelHttpFileRequest and not here, so a path that cannot be written
// is reported through the same signals as a failed transfer.
OrvelHttpFileRequest *OrvelHttpManager::download(const QString &url, const QString &filePath, const QString &md5,
                                                 int timeout, bool testSpeed)
{
    QNetworkRequest request = makeRequest(QUrl(url));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Uncompressed, so the byte counts of progress and speed test are those of the file.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = m_manager->get(request);
    checkNetworkAccess();
    return new OrvelHttpFileRequest(reply, url, filePath, false, timeout, nullptr, md5, testSpeed);
}

OrvelHttpFileRequest *OrvelHttpManager::upload(const QString &url, const QString &filePath,
                                               const QMap<QString, QString> &fields, const QString &fileFormName,
                                               int timeout)
{
    auto *file = new QFile(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        // Nothing is sent; the request still reports one failure and onFinish.
        return new OrvelHttpFileRequest(nullptr, url, filePath, true, timeout, nullptr, QString(), false);
    }
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);

    // Quotes and line breaks cannot appear inside the quoted header values.
    auto quoted = [](QString text) {
        // A file named a"b.txt is sent as a%22b.txt; a bare quote would end the header value
        // early.
        text.replace(QLatin1Char('"'), QStringLiteral("%22"));
        text.replace(QLatin1Char('\r'), QStringLiteral("%0D"));
        text.replace(QLatin1Char('\n'), QStringLiteral("%0A"));
        return text;
    };

    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, getMimeType(filePath));
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data;name=\"%1\";filename=\"%2\"")
                           .arg(quoted(fileFormName), quoted(QFileInfo(filePath).fileName())));
    // The part does not take over the device, and the file is read while the body is being sent.
    // It therefore belongs to multiPart, which in turn goes to the reply below.
    filePart.setBodyDevice(file);
    file->setParent(multiPart);
    multiPart->append(filePart);

    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        QHttpPart textPart;
        textPart.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(quoted(it.key())));
        textPart.setBody(it.value().toUtf8());
        multiPart->append(textPart);
    }

    QNetworkRequest request = makeRequest(QUrl(url));
    checkNetworkAccess();
    QNetworkReply *reply = m_manager->post(request, multiPart);
    if (reply)
        multiPart->setParent(reply); // lives until the transfer has ended, released with the reply
    else
        delete multiPart;
    return new OrvelHttpFileRequest(reply, url, filePath, true, timeout, reply ? file : nullptr, QString(), false);
}

// Goes by the text after the last dot, in any letter case, and does not look at the content:
// Photo.JPG gives image/jpeg, while a name without a suffix falls through to the general binary
// type.
QString OrvelHttpManager::getMimeType(const QString &filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().trimmed().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (suffix == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (suffix == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (suffix == QLatin1String("zip"))
        return QStringLiteral("application/zip");
    if (suffix == QLatin1String("txt"))
        return QStringLiteral("text/plain");
    return QStringLiteral("application/octet-stream");
}

QString OrvelHttpManager::getSessionId() const
{
    return m_sessionId;
}

void OrvelHttpManager::setSessionId(const QString &sessionId)
{
    m_sessionId = sessionId;
}

void OrvelHttpManager::captureSessionCookie(QNetworkReply *reply)
{
    if (!reply)
        return;
    const QByteArray name("PHPSESSID");
    const auto sent = reply->request().header(QNetworkRequest::CookieHeader).value<QList<QNetworkCookie>>();
    const auto set = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    // The answer's cookies come second so that they win: with a1 sent and b2 set by the server, b2
    // is kept. If neither list holds the cookie, the earlier id stays.
    for (const auto &list : {sent, set}) {
        for (const QNetworkCookie &cookie : list) {
            if (cookie.name() == name)
                m_sessionId = QString::fromUtf8(cookie.value());
        }
    }
}
