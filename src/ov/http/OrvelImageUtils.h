#pragma once

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class OrvelHttpFileRequest;
class QTimer;

// Image URL to local file. The files on disk are the cache: a picture that is there is returned at
// once, otherwise one download per URL starts and every listener hears of it through the broadcast
// signals. GUI thread only.
//
// Pictures come from outside, so the cache fetches only http and https, stores nothing larger
// than kMaxImageBytes, and gives up on a download after kDownloadTimeLimitMs (the URL may then be
// asked for again). Decode them with readImage, never with QImage/QPixmap straight from the file.
class OrvelImageUtils : public QObject
{
    Q_OBJECT

public:
    // Far above any avatar, banner or chat picture.
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;
    // A picture download still running after this is dropped (scaled by OrvelHttpTiming).
    static constexpr int kDownloadTimeLimitMs = 60000;
    // 8192 x 8192: a decoded picture costs at most 256 MB, and no real picture comes near it.
    static constexpr qint64 kMaxImagePixels = qint64(8192) * 8192;

    static OrvelImageUtils &instance();

    // filePath when that file exists; otherwise empty, and the picture follows by onImageDownload.
    // Paths outside the cache tree and URLs that are not http or https are refused
    // (onImageDownloadFail follows).
    QString getImage(const QString &url, const QString &filePath);

    // The cache file for a picture URL: the temporary folder of the cache tree plus a name derived
    // from the URL (never the URL's own file name) with a known picture suffix.
    static QString localPathFor(const QString &url);

    // Decodes the picture at path when its declared size is within maxPixels; a null image when
    // the file is missing, not a picture, or declares no size or one beyond the budget. The size
    // is read from the header first, so a refused picture costs no memory.
    static QImage readImage(const QString &path, qint64 maxPixels = kMaxImagePixels);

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
    void refuseLater(const QString &url, const QString &filePath);
    void onTimeLimit(const QString &url);

    struct Pending
    {
        QPointer<OrvelHttpFileRequest> request;
        QPointer<QTimer> timer;
    };
    QMap<QString, Pending> m_pending;
};
