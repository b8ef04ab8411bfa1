#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>

#include <memory>

#include "http/OrvelRequestOutcome.h"

class QFile;
class OrvelDownloadSink;

// One file download or multipart upload in flight. Like OrvelRequest it reports exactly one
// outcome, then onFinish, and deletes itself.
//
// A download is streamed into a unique temporary file in the destination's folder, written and
// hashed as it arrives on a writer thread of its own (OrvelDownloadSink), and renamed into place
// only when every write succeeded and the MD5 digest matched; every failure leaves neither a
// partial destination nor the temporary file.
class OrvelHttpFileRequest : public QObject
{
    Q_OBJECT

public:
    // reply may be null: the request then fails (type 5 for an upload whose file cannot be opened,
    // type 2 otherwise) on the next turn of the event loop.
    OrvelHttpFileRequest(QNetworkReply *reply, const QString &url, const QString &filePath, bool isUpload,
                         int timeout, QFile *file, const QString &md5, bool testSpeed);
    ~OrvelHttpFileRequest() override;

    void quit();
    const QString &getUrl() const;
    QString getFilePath() const;
    int getTimeout() const;
    bool isSpeedTested() const;

    // Refuses a download larger than maxBytes (declared or counted) as a network error and aborts
    // its transfer; 0, the default, sets no limit. Set right after the builder returns.
    void setMaxBytes(qint64 maxBytes);

signals:
    void onSuccess(QString response);
    void onQuit();
    void onFail(int errType, int errCode, QString err);
    void onProgress(float progress);
    void onFinish();

private slots:
    void onReadyRead();
    void onMetaDataChanged();
    void onReplyFinished();
    void onReplyError(QNetworkReply::NetworkError code);
    void onReplysslError(const QList<QSslError> &errors);
    void onDownloadProgress(qint64 received, qint64 total);
    void onTimeout();
    void onTestNetworkSpeed();

private:
    bool initFile();
    void abortRequest();
    void discardFile();
    void saveSessionCookie();
    void fail(int errType, int errCode, const QString &err,
              OrvelRequestOutcome::Kind kind = OrvelRequestOutcome::Failed);
    void failTooLarge(qint64 size);
    bool takeAvailable(QNetworkReply *reply);
    bool flushChunk();

    QTimer m_timeoutTimer;
    QTimer m_speedTimer;
    OrvelRequestOutcome m_outcome;
    std::unique_ptr<OrvelDownloadSink> m_sink; // download: the temporary file, committed at the end
    QString m_url;
    QString m_filePath;
    QString m_md5;
    QByteArray m_response;
    // What the network layer holds of a download before it waits for this request to read on:
    // its memory stays bounded when the disk falls behind. Kept small on purpose: the network
    // thread hands over what it holds in one piece when it resumes, where a freely flowing reply
    // passes every few KiB of decrypted data on with a wake-up of this thread of its own.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;
    QByteArray m_chunk;     // download: the sink's buffer being filled from the reply
    int m_chunkFilled = 0;
    bool m_isUpload = false;
    int m_timeout = 0;
    qint64 m_maxBytes = 0;
    QElapsedTimer m_clock;
    qint64 m_lastLogMs = -1;
    qint64 m_lastLogReceived = 0;
    bool m_testSpeed = false;
    double m_averageSpeed = 0;
    qint64 m_received = 0;
    qint64 m_taken = 0; // read out of the reply so far
};
