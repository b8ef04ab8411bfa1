#pragma once

#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>

class OrvelHttpFileRequest;
class QuaZip;
class QuaZipFile;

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

    // Packs a folder tree into a new zip archive (replacing a file of that name), one deflated entry
    // per regular file, named by its path below the folder; links are left out. The worker's body,
    // also for tools. `cancel`, when given, is asked between files. False when any file cannot be
    // read whole: an archive missing a log must not let the folder be deleted after the upload.
    static bool zipFolder(const QString &folder, const QString &zipPath, const std::function<bool()> &cancel = {});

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
    static bool addDirToZip(QuaZip &zip, const QString &folder, const QString &prefix,
                            const std::function<bool()> &cancel);
    static bool addFileToZip(const QString &path, const QString &prefix, QuaZip &zip);
    static bool writeFileContentToZip(const QString &path, QuaZipFile &entry);
    void finish(bool success);

    QString m_folder;   // absolute, without trailing "/"
    QString m_zipPath;  // m_folder + ".zip"
    bool m_busy = false;
    QPointer<OrvelHttpFileRequest> m_request;
};
