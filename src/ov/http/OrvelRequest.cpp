/*
 * Carries one network reply to a single reported outcome. The body is collected piece by piece
 * under a size limit, and once the reply finishes it is judged by its HTTP status or by the
 * errorCode in its JSON. Reply errors, TLS errors, oversized answers, the timer and quit() can end
 * it earlier. Each path claims m_outcome before it emits, so the first one is reported and later
 * ones return silently. onFinish comes last and schedules the object's deletion.
 */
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
    : m_outcome(this, reply)
    , m_url(url)
    , m_timeout(timeout)
{
    qInfo() << "request url : " << OrvelHttpManager::logSafeUrl(url);
    connect(this, &OrvelRequest::onFinish, this, &QObject::deleteLater);
    m_outcome.addTimer(&m_timer);

    if (!reply) {
        // Nothing was sent. Report it once the creator has connected.
        m_outcome.reportLater([this] {
            qWarning() << "request could not start :" << OrvelHttpManager::logSafeUrl(m_url);
            fail(HTTP_ERROR_NETWORK, 0, QStringLiteral("network error !"));
        });
        return;
    }
    // Kept as text because the reply may be released before the caller asks for it.
    m_urlHasParam = reply->url().toString();

    connect(reply, &QNetworkReply::readyRead, this, &OrvelRequest::onReadyRead);
    connect(reply, &QNetworkReply::metaDataChanged, this, &OrvelRequest::onMetaDataChanged);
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

OrvelRequest::~OrvelRequest() = default;

// Does not release the reply: a path that must abort the transfer calls releaseReply() first,
// otherwise the reply goes when this object is destroyed.
void OrvelRequest::fail(int errType, int errCode, const QString &err, OrvelRequestOutcome::Kind kind)
{
    if (!m_outcome.take(kind))
        return;
    emit onFail(errType, errCode, err);
    emit onFinish();
}

void OrvelRequest::succeed()
{
    if (!m_outcome.take(OrvelRequestOutcome::Succeeded))
        return;
    emit onSuccess(QString::fromUtf8(m_response));
    emit onSuccessByte(m_response);
    emit onFinish();
}

void OrvelRequest::failTooLarge(qint64 size)
{
    QNetworkReply *reply = m_outcome.reply();
    // Read before releaseReply(), after which the outcome no longer hands out the reply.
    const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    qWarning() << "request answer too large :" << OrvelHttpManager::logSafeUrl(m_url) << size << "bytes, limit"
               << kMaxAnswerBytes;
    m_response.clear();
    m_response.squeeze();
    m_outcome.releaseReply();
    fail(HTTP_ERROR_NETWORK, status, QStringLiteral("network error !"));
}

// Also covers a request whose start failure is still queued: the outcome is claimed here, so the
// later fail() stays silent.
void OrvelRequest::quit()
{
    if (m_outcome.isTaken())
        return;
    qInfo() << "quit request : " << OrvelHttpManager::logSafeUrl(m_url);
    m_outcome.take(OrvelRequestOutcome::Cancelled);
    // The aborted reply's own signals are not ours to report any more.
    m_outcome.releaseReply();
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

// Unlike the constructor's timeout, ms is not scaled by OrvelHttpTiming, and getTimeout() keeps
// returning the constructor's value.
void OrvelRequest::setTimeLimit(int ms)
{
    if (ms <= 0 || m_timer.isActive() || m_outcome.isTaken())
        return;
    m_timer.setSingleShot(true);
    m_timer.setInterval(ms);
    connect(&m_timer, &QTimer::timeout, this, &OrvelRequest::onTimeout, Qt::UniqueConnection);
    m_timer.start();
}

void OrvelRequest::setAcceptAnyAnswer(bool accept)
{
    m_acceptAnyAnswer = accept;
}

void OrvelRequest::onMetaDataChanged()
{
    QNetworkReply *reply = m_outcome.reply();
    if (m_outcome.isTaken() || !reply)
        return;
    // A declared length past the limit is refused before any of the body is read.
    bool known = false;
    // known stays false when there is no length header; such an answer is limited by the count in
    // onReadyRead alone.
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && declared > kMaxAnswerBytes)
        failTooLarge(declared);
}

void OrvelRequest::onReadyRead()
{
    QNetworkReply *reply = m_outcome.reply();
    if (m_outcome.isTaken() || !reply)
        return;
    // Read no further than one byte past the limit: that byte proves the answer too large.
    const qint64 room = kMaxAnswerBytes - m_response.size() + 1;
    // With 8388600 bytes held, room is 9: eight more bytes fill the limit and a ninth trips it.
    m_response.append(reply->read(qMin(room, reply->bytesAvailable())));
    if (m_response.size() > kMaxAnswerBytes)
        failTooLarge(m_response.size());
}

void OrvelRequest::onReplyFinished()
{
    QNetworkReply *reply = m_outcome.reply();
    if (m_outcome.isTaken() || !reply)
        return;
    // Picks up bytes still buffered in the reply. That can pass the size limit and take the
    // outcome, hence the second check.
    onReadyRead();
    if (m_outcome.isTaken())
        return;
    // Some failures arrive only as the finished reply's error state.
    if (reply->error() != QNetworkReply::NoError) {
        onReplyError(reply->error());
        return;
    }
    // Done before the JSON is judged, so the session id is also captured from an answer whose
    // errorCode reports a failure.
    saveSessionCookie();

    if (m_acceptAnyAnswer) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300)
            succeed();
        else
            fail(HTTP_ERROR_NETWORK, status, QStringLiteral("network error !"));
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
    // toInt() gives 0 for a missing or non-numeric errorCode, and a JSON array yields an empty
    // object, so both end as a server error with code 0.
    const int errorCode = object.value(QStringLiteral("errorCode")).toInt();
    if (errorCode == 200) {
        qInfo() << "request finish : " << OrvelHttpManager::logSafeUrl(m_url);
        succeed();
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
    QNetworkReply *reply = m_outcome.reply();
    if (m_outcome.isTaken() || !reply)
        return;
    // A failed handshake can arrive here without sslErrors, and is passed on so that callers see
    // one error type for TLS. If sslErrors came first, the outcome is already taken.
    if (code == QNetworkReply::SslHandshakeFailedError) {
        onReplysslError({});
        return;
    }
    // Has to precede releaseReply(), which hands this mark on to stopReply().
    m_outcome.markReplyFailed();
    // An HTTP 404 gives 404 here; a refused connection has no status attribute, and the invalid
    // QVariant converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qWarning() << "request network error :" << OrvelHttpManager::logSafeUrl(m_url)
               << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code) << status;
    m_outcome.releaseReply();
    fail(HTTP_ERROR_NETWORK, status, QStringLiteral("network error !"));
}

void OrvelRequest::onReplysslError(const QList<QSslError> &errors)
{
    if (m_outcome.isTaken() || !m_outcome.reply())
        return;
    qWarning() << "request ssl error :" << OrvelHttpManager::logSafeUrl(m_url) << errors;
    // The errors are not ignored; the reply is released with this request.
    m_outcome.leaveAfterSslError();
    fail(HTTP_ERROR_SSL, OrvelHttpErrorCode::SSL, QStringLiteral("ssl error !"));
}

void OrvelRequest::onTimeout()
{
    if (m_outcome.isTaken())
        return;
    qWarning() << "request time out :" << OrvelHttpManager::logSafeUrl(m_url);
    // The outcome is still open at this point, so the reply must be detached as it is aborted;
    // otherwise its error would be reported in place of the time-out.
    m_outcome.releaseReply();
    fail(HTTP_ERROR_TIMEOUT, OrvelHttpErrorCode::TRANSFER, QStringLiteral("http timeout !"), OrvelRequestOutcome::TimedOut);
}

void OrvelRequest::saveSessionCookie()
{
    OrvelHttpManager::instance().captureSessionCookie(m_outcome.reply());
}
