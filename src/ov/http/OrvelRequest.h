#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>
#include <QVariant>

#include "http/OrvelRequestOutcome.h"

// One API call in flight. It reports exactly one outcome (onSuccess followed by onSuccessByte, one
// onFail, or onQuit), then onFinish, and deletes itself on the next turn of the event loop.
// Callers connect right after the builder returns and drop the pointer at the outcome.
class OrvelRequest : public QObject
{
    Q_OBJECT

public:
    // reply may be null: the request then fails with a network error on the next turn.
    OrvelRequest(QNetworkReply *reply, const QString &url, int timeout);
    ~OrvelRequest() override;

    void quit();
    const QString &getUrl() const;
    QString getUrlHasParam() const;
    void setUserData(const QVariant &data);
    QVariant getUserData() const;
    int getTimeout() const;
    // A limit of the caller's own for a request the API leaves without one: after `ms` the request
    // fails as a time-out, as one with a time-out of its own does. Ignored when the request already
    // has a limit or has reported.
    void setTimeLimit(int ms);

    // No API answer comes near this; a bigger body is refused as a network error and its
    // transfer aborted, so a hostile or broken server cannot fill the memory.
    static constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;

    // For endpoints outside the service API (the cloud log tracking): any 2xx answer is success
    // and the body is not read as the answer envelope.
    void setAcceptAnyAnswer(bool accept);

signals:
    void onQuit();
    void onSuccess(QString response);
    void onSuccessByte(QByteArray byte);
    void onFail(int errType, int errCode, QString err);
    void onFinish();

private slots:
    void onReadyRead();
    void onMetaDataChanged();
    void onReplyFinished();
    void onReplyError(QNetworkReply::NetworkError code);
    void onReplysslError(const QList<QSslError> &errors);
    void onTimeout();

private:
    void saveSessionCookie();
    void fail(int errType, int errCode, const QString &err,
              OrvelRequestOutcome::Kind kind = OrvelRequestOutcome::Failed);
    void succeed();
    void failTooLarge(qint64 size);

    QTimer m_timer;
    OrvelRequestOutcome m_outcome;
    QString m_url;
    QString m_urlHasParam;
    int m_timeout = 0;
    QByteArray m_response;
    bool m_acceptAnyAnswer = false;
    QVariant m_userData;
};
