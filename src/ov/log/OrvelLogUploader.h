#pragma once

#include <QPointer>
#include <QString>
#include <QThread>

namespace minizipw {
class ZipWriter;
}
class OrvelHttpFileRequest;

// Sends one earlier run folder: packs it into "<folder>.zip" beside it on its own thread, uploads
// the archive from the GUI thread and, once the service accepted it, keeps a copy in the
// "uploaded" folder and deletes the archive and the run folder. Any failure leaves the run folder
// for the next sign-in.
class OrvelLogUploader : public QThread
{
    Q_OBJECT

public:
    OrvelLogUploader();
    ~OrvelLogUploader() override;

    // Ignored while a start is still at work (zipping or uploading).
    void startUpload(const QString &folder);
    QString folder() const { return m_folder; }

signals:
    void onUploadSuccess(QString path);
    void onUploadFail(QString dirName);
    void sigZipFinished(bool bSuccess);

protected:
    void run() override;

private slots:
    void onSigZipFinished(bool bSuccess);
    void onUploadRequestSuccess(const QString &response);
    void onUploadRequestFail(int errType, int errCode, const QString &err);

private:
    bool addDirToZip(minizipw::ZipWriter &zip, const QString &folder, const QString &prefix);
    bool addFileToZip(const QString &path, const QString &prefix, minizipw::ZipWriter &zip);
    bool writeFileContentToZip(const QString &path, minizipw::ZipWriter &zip);
    void finish(bool success);

    QString m_folder;   // absolute, without trailing "/"
    QString m_zipPath;  // m_folder + ".zip"
    bool m_busy = false;
    QPointer<OrvelHttpFileRequest> m_request;
};
