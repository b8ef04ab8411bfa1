#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class OrvelHttpFileRequest;

// Image URL to local file. The files on disk are the cache: a picture that is there is returned at
// once, otherwise one download per URL starts and every listener hears of it through the broadcast
// signals. GUI thread only.
class OrvelImageUtils : public QObject
{
    Q_OBJECT

public:
    static OrvelImageUtils &instance();

    // filePath when that file exists; otherwise empty, and the picture follows by onImageDownload.
    // Paths outside the cache tree are refused (onImageDownloadFail follows).
    QString getImage(const QString &url, const QString &filePath);

    // The cache file for a picture URL: the temporary folder of the cache tree plus a name derived
    // from the URL (never the URL's own file name) with a known picture suffix.
    static QString localPathFor(const QString &url);

    bool isPending(const QString &url) const;

signals:
    void onImageDownload(QString url, QString filePath);
    void onImageDownloadFail(QString url, QString filePath);

private slots:
    void onDownloadSuccess();
    void onDownloadFail();

private:
    OrvelImageUtils() = default;
    // The URL and path of the download that sent the current signal, no longer pending.
    bool takeFinished(QString *url, QString *filePath);

    QMap<QString, QPointer<OrvelHttpFileRequest>> m_pending;
};
