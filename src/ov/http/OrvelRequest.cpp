#include "http/OrvelRequest.h"

#include "http/OrvelHttpErrorType.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelHttpTiming.h"
#include "http/OrvelHttpErrorCode.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QtDebug>

OrvelRequest::OrvelRequest(QNetworkReply *reply, const QString &url, int timeout)
    : m_reply(reply)
    , m_url(url)
    , m_timeout(timeout)
{
    qInfo() << "request url : " << OrvelHttpManager::logSafeUrl(url);
    connect(this, &OrvelRequest::onFinish, this, &QObject::deleteLater);

    if (!reply) {
        // Nothing was sent. Report it once the creator has connected.
        QTimer::singleShot(0, this, [this] {
            qWarning() << "request could not start :" << OrvelHttpManager::logSafeUrl(m_url);
            fail(HTTP_ERROR_NETWORK, 0, QStringLiteral("network error !"));
        });
        return;
    }
    m_urlHasParam = reply->url().toString();

    connect(reply, &QNetworkReply::readyRead, this, &OrvelRequest::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &OrvelRequest::onReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &OrvelRequest::onReplyError);
    connect(reply, &QNetworkReply::sslErrors, this, &OrvelRequest::onReplysslError);

    if (timeout > 0) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(OrvelHttpTiming::scaledTimeout(timeout));
        connect(&m_timer, &QTimer::timeout, this, &OrvelRequest::onTimeout);
        m_timer.start();
    }
}

OrvelRequest::~OrvelRequest()
{
    m_timer.stop();
    dropReply();
}

void OrvelRequest::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    OrvelHttpManager::stopReply(reply, this, m_replyFailed);
    reply->deleteLater();
}

bool OrvelRequest::takeOutcome()
{
    if (m_reported)
        return false;
    m_reported = true;
    m_timer.stop();
    return true;
}

void OrvelRequest::fail(int errType, int errCode, const QString &err)
{
    if (!takeOutcome())
        return;
    m_failed = true;
    emit onFail(errType, errCode, err);
    emit onFinish();
}

void OrvelRequest::quit()
{
    if (m_reported)
        return;
    qInfo() << "quit request : " << OrvelHttpManager::logSafeUrl(m_url);
    m_cancelled = true;
    takeOutcome();
    // The aborted reply's own signals are not ours to report any more.
    dropReply();
    emit onQuit();
    emit onFinish();
}

const QString &OrvelRequest::getUrl() const
{
    return m_url;
}

QString OrvelRequest::getUrlHasParam() const
{
    return m_urlHasParam;
}

void OrvelRequest::setUserData(const QVariant &data)
{
    m_userData = data;
}

QVariant OrvelRequest::getUserData() const
{
    return m_userData;
}

int OrvelRequest::getTimeout() const
{
    return m_timeout;
}

void OrvelRequest::setAcceptAnyAnswer(bool accept)
{
    m_acceptAnyAnswer = accept;
}

void OrvelRequest::onReadyRead()
{
    if (m_reply && !m_reported)
        m_response.append(m_reply->readAll());
}

void OrvelRequest::onReplyFinished()
{
    if (m_reported || !m_reply)
        return;
    m_response.append(m_reply->readAll());
    // Some failures arrive only as the finished reply's error state.
    if (m_reply->error() != QNetworkReply::NoError) {
        onReplyError(m_reply->error());
        return;
    }
    saveSessionCookie();

    if (m_acceptAnyAnswer) {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300) {
            takeOutcome();
            emit onSuccess(QString::fromUtf8(m_response));
            emit onSuccessByte(m_response);
            emit onFinish();
        } else {
            fail(HTTP_ERROR_NETWORK, status, QStringLiteral("network error !"));
        }
        return;
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(m_response, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The body may carry tokens; its size is enough to tell what went wrong.
        qWarning() << "request json fail :" << OrvelHttpManager::logSafeUrl(m_url) << m_response.size() << "bytes";
        fail(HTTP_ERROR_JSON, OrvelHttpErrorCode::JSON_PARSE, QStringLiteral("json parse error !"));
        return;
    }
    const QJsonObject object = doc.object();
    const int errorCode = object.value(QStringLiteral("errorCode")).toInt();
    if (errorCode == 200) {
        qInfo() << "request finish : " << OrvelHttpManager::logSafeUrl(m_url);
        takeOutcome();
        emit onSuccess(QString::fromUtf8(m_response));
        emit onSuccessByte(m_response);
        emit onFinish();
        return;
    }
    const QString errorMsg = object.value(QStringLiteral("errorMsg")).toString();
    qWarning() << "request " << OrvelHttpManager::logSafeUrl(m_url) << "error, code : " << errorCode
               << ", errorMsg : " << errorMsg;
    qWarning() << "request answer size :" << m_response.size();
    fail(HTTP_ERROR_SERVER, errorCode, errorMsg);
}

void OrvelRequest::onReplyError(QNetworkReply::NetworkError code)
{
    if (m_reported || !m_reply)
        return;
    if (code == QNetworkReply::SslHandshakeFailedError) {
        onReplysslError({});
        return;
    }
    m_replyFailed = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qWarning() << "request network error :" << OrvelHttpManager::logSafeUrl(m_url)
               << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code) << status;
    dropReply();
    fail(HTTP_ERROR_NETWORK, status, QStringLiteral("network error !"));
}

void OrvelRequest::onReplysslError(const QList<QSslError> &errors)
{
    if (m_reported || !m_reply)
        return;
    qWarning() << "request ssl error :" << OrvelHttpManager::logSafeUrl(m_url) << errors;
    // The errors are not ignored, so the reply fails the handshake on its own; its later signals
    // are no longer ours. It is released with this request.
    m_reply->disconnect(this);
    m_replyFailed = true;
    OrvelHttpManager::instance().clearConnectionCacheLater();
    fail(HTTP_ERROR_SSL, OrvelHttpErrorCode::SSL, QStringLiteral("ssl error !"));
}

void OrvelRequest::onTimeout()
{
    if (m_reported)
        return;
    m_timedOut = true;
    qWarning() << "request time out :" << OrvelHttpManager::logSafeUrl(m_url);
    dropReply();
    fail(HTTP_ERROR_TIMEOUT, OrvelHttpErrorCode::TRANSFER, QStringLiteral("http timeout !"));
}

void OrvelRequest::saveSessionCookie()
{
    OrvelHttpManager::instance().captureSessionCookie(m_reply);
}
