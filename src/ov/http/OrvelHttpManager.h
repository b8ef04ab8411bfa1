#pragma once

#include <QMap>
#include <QSslConfiguration>
#include <QString>

class QNetworkAccessManager;
class QObject;
class QNetworkReply;
class QNetworkRequest;
class QUrl;
class OrvelRequest;
class OrvelHttpFileRequest;

// The program's one HTTP client: one QNetworkAccessManager, one TLS configuration (system CAs plus
// the deployment's extra CA, verification always on) and the captured session id. It keeps no
// list of what is in flight and never retries. GUI thread only.
//
// Every operation returns a request object, never null: when a request cannot even start, the
// object reports its failure and onFinish on the next turn of the event loop.
class OrvelHttpManager
{
public:
    static OrvelHttpManager &instance();

    OrvelRequest *get(const QString &url, const QMap<QString, QString> &fields, int timeout);
    OrvelRequest *post(const QString &url, const QMap<QString, QString> &fields, int timeout);
    OrvelHttpFileRequest *download(const QString &url, const QString &filePath, const QString &md5, int timeout,
                                   bool testSpeed);
    OrvelHttpFileRequest *upload(const QString &url, const QString &filePath, const QMap<QString, QString> &fields,
                                 const QString &fileFormName, int timeout);

    static QString getMimeType(const QString &filePath);
    QString getSessionId() const;
    void setSessionId(const QString &sessionId);
    // Takes the PHPSESSID value from the cookies the reply's request carried, then from the
    // reply's Set-Cookie header; the last one seen wins.
    void captureSessionCookie(QNetworkReply *reply);

    // Rebuilds the TLS configuration from the deployment configuration (after a test loads another
    // one). Pooled connections stay.
    void reloadSslConfiguration();
    // Forgets pooled connections; after a TLS failure the failed connection must not be reused.
    void clearConnectionCache();
    // The same, from the next turn of the event loop: inside a reply's sslErrors handler the
    // network thread waits for us, so the cache cannot be torn down there.
    void clearConnectionCacheLater();

    // Form and query encoding: fields in ascending name order, names and values fully
    // percent-encoded as UTF-8, so "+", "&", "=", "%" and non-ASCII text arrive as given.
    static QByteArray encodeFields(const QMap<QString, QString> &fields);
    // Detaches watcher from the reply and aborts it, unless it is over or has reported its own
    // error (aborting then would make it report a second one).
    static void stopReply(QNetworkReply *reply, QObject *watcher, bool replyFailed);
    // A URL fit for a log line: no query, no user info.
    static QString logSafeUrl(const QString &url);

    ~OrvelHttpManager();

private:
    OrvelHttpManager();
    OrvelHttpManager(const OrvelHttpManager &) = delete;
    OrvelHttpManager &operator=(const OrvelHttpManager &) = delete;

    QNetworkRequest makeRequest(const QUrl &url) const;
    void checkNetworkAccess();

    QNetworkAccessManager *m_manager = nullptr;
    QString m_sessionId;
    QSslConfiguration m_sslConfiguration;
};
