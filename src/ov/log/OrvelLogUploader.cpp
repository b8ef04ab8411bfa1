/*
 * Packs an earlier run folder into a zip archive on a worker thread, then uploads it from the
 * thread that owns the object. startUpload fixes both paths and starts run(), whose sigZipFinished
 * reaches onSigZipFinished through the event loop; that slot creates the HTTP request, and one of
 * the two result slots ends the job. Failures at any step and the final success go through
 * finish(), which clears m_busy and reports the folder. m_busy keeps the paths unchanged while
 * run() reads them, so they need no lock. The run folder is deleted only after the service has
 * accepted the archive.
 */
#include "OrvelLogUploader.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelJson.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

namespace {

const qint64 kBlockSize = 20480;

// When the folder was made: its birth time where the file system keeps one, else the time in its
// name ("...-yyyy-MM-dd-hh-mm-ss"), else its last change.
QDateTime folderCreated(const QString &folder)
{
    const QFileInfo info(folder);
    QDateTime created = info.birthTime();
    if (created.isValid())
        return created;
    const QString name = info.fileName();
    // The pattern takes 4 year digits, five two-digit fields and five hyphens: 4 + 10 + 5 = 19
    // characters. A shorter name, or one whose end does not parse, falls through to the time of
    // the last change.
    if (name.size() >= 19) {
        created = QDateTime::fromString(name.right(19), QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
        if (created.isValid())
            return created;
    }
    return info.lastModified();
}

// The service reports its verdict in the answer envelope; only errorCode 200 means it kept the file.
bool serviceAccepted(const QString &response)
{
    // Text that is not JSON gives a null document, so isObject() is false and the upload counts as
    // refused, which keeps the folder.
    const QJsonDocument doc = QJsonDocument::fromJson(response.toUtf8());
    return doc.isObject() && OrvelJson::numberOf(doc.object(), "errorCode") == 200;
}

} // namespace

OrvelLogUploader::OrvelLogUploader()
    : QThread(nullptr)
{
}

OrvelLogUploader::~OrvelLogUploader()
{
    // run() uses this object's members, so the thread must end before they go. The interruption is
    // noticed only between entries, so wait() may block until the file being packed is done.
    requestInterruption();
    wait();
    if (m_request)
        m_request->quit();
}

void OrvelLogUploader::startUpload(const QString &folder)
{
    // isRunning() covers the short time when finish() has cleared m_busy but the thread has not
    // quite ended: start() would do nothing then, and m_busy would stay set.
    if (m_busy || isRunning())
        return;  // the folder in work stays what it is
    m_busy = true;
    m_folder = QDir::cleanPath(folder);
    m_zipPath = m_folder + QStringLiteral(".zip");
    // The object lives in the thread that created it, not in the one it runs, so the slot is
    // queued to the creating thread. UniqueConnection keeps a repeated startUpload from making the
    // slot run twice.
    connect(this, &OrvelLogUploader::sigZipFinished, this, &OrvelLogUploader::onSigZipFinished,
            Qt::UniqueConnection);
    start(QThread::InheritPriority);
}

void OrvelLogUploader::run()
{
    emit sigZipFinished(zipFolder(m_folder, m_zipPath, [this] { return isInterruptionRequested(); }));
}

bool OrvelLogUploader::zipFolder(const QString &folder, const QString &zipPath, const std::function<bool()> &cancel)
{
    // QuaZip opens an existing file for appending; the archive always starts afresh.
    if (QFileInfo::exists(zipPath) && !QFile::remove(zipPath)) {
        qCritical() << "log archive cannot be replaced:" << zipPath;
        return false;
    }
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdCreate)) {
        qCritical() << "log archive cannot be created:" << zipPath << zip.getZipError();
        return false;
    }
    // A cancelled or failed walk still closes the archive and leaves the partial file on disk;
    // onSigZipFinished removes it, other callers must do so themselves. The error is read again
    // after close() because the archive's directory is written there.
    bool ok = addDirToZip(zip, folder, QString(), cancel);
    zip.close();
    if (zip.getZipError() != ZIP_OK) {
        qCritical() << "log archive cannot be finished:" << zipPath << zip.getZipError();
        ok = false;
    }
    return ok;
}

bool OrvelLogUploader::addDirToZip(QuaZip &zip, const QString &folder, const QString &prefix,
                                   const std::function<bool()> &cancel)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (cancel && cancel())
            return false;
        // Entries keep their path below the run folder, so equal names in sub-folders stay apart.
        const QString name = prefix.isEmpty() ? entry.fileName() : prefix + QLatin1Char('/') + entry.fileName();
        // The recursion builds the entry name: c.log in sub-folder b gets the prefix "b" and
        // becomes "b/c.log". Directories get no entry of their own, so an empty one leaves no
        // trace.
        const bool ok = entry.isDir() ? addDirToZip(zip, entry.absoluteFilePath(), name, cancel)
                                      : addFileToZip(entry.absoluteFilePath(), name, zip);
        if (!ok)
            return false;
    }
    return true;
}

bool OrvelLogUploader::addFileToZip(const QString &path, const QString &prefix, QuaZip &zip)
{
    if (!zip.isOpen() || path.isEmpty() || prefix.isEmpty())
        return false;
    // The file's own time and mode go with it; the name is UTF-8 when it needs more than ASCII.
    QuaZipNewInfo info(prefix, path);
    bool ascii = true;
    for (const QChar c : prefix)
        ascii = ascii && c.unicode() < 0x80;
    // Both flags stay on the zip object from one entry to the next, so they are set afresh for
    // each file, and before open(), which writes the entry's header. Sizes from 4294967295 bytes
    // up need zip64, as the classic size field has 32 bits.
    zip.setUtf8Enabled(!ascii);
    zip.setZip64Enabled(QFileInfo(path).size() >= 0xffffffffLL);
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, info)) {
        qCritical() << "log archive entry cannot be added:" << prefix << entry.getZipError();
        return false;
    }
    const bool ok = writeFileContentToZip(path, entry);
    entry.close();
    // Closing finishes the entry and can itself fail, so the error is checked even when all blocks
    // were written.
    return ok && entry.getZipError() == ZIP_OK;
}

bool OrvelLogUploader::writeFileContentToZip(const QString &path, QuaZipFile &entry)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << "log file cannot be read:" << path << file.errorString();
        return false;
    }
    QByteArray block(int(kBlockSize), Qt::Uninitialized);
    // A file of 50000 bytes is read as 20480, 20480 and 9040 bytes, then 0, which ends the loop
    // with success. An empty file gives 0 at once and becomes an empty entry.
    for (;;) {
        const qint64 n = file.read(block.data(), kBlockSize);
        if (n < 0) {
            qCritical() << "log file read failed:" << path << file.errorString();
            return false;
        }
        if (n == 0)
            return true;
        if (entry.write(block.constData(), n) != n) {
            qCritical() << "log archive write failed:" << path << entry.getZipError();
            return false;
        }
    }
}

void OrvelLogUploader::onSigZipFinished(bool bSuccess)
{
    if (!bSuccess) {
        QFile::remove(m_zipPath);
        finish(false);
        return;
    }
    const OrvelUserInfo *user = OrvelSessionData::instance().getSelfUser();
    // The archive stays beside the folder here; the next attempt replaces it in zipFolder.
    if (!user) {
        qWarning() << "log upload without a signed-in user, kept for later:" << m_folder;
        finish(false);
        return;
    }
    const QDateTime created = folderCreated(m_folder);
    OrvelHttpFileRequest *request = OrvelHelper::getRoleType() != OrvelRole::TEACHER
        ? OrvelHttpApi::uploadStudentLog(m_zipPath, user->uid, created)
        : OrvelHttpApi::uploadTeacherLog(m_zipPath, user->email, created);
    if (!request) {
        finish(false);
        return;
    }
    m_request = request;
    connect(request, &OrvelHttpFileRequest::onSuccess, this, &OrvelLogUploader::onUploadRequestSuccess);
    connect(request, &OrvelHttpFileRequest::onFail, this, &OrvelLogUploader::onUploadRequestFail);
}

void OrvelLogUploader::onUploadRequestSuccess(const QString &response)
{
    // Cleared first, so that the destructor does not call quit() on a request that has already
    // answered.
    m_request = nullptr;
    if (!serviceAccepted(response)) {
        qWarning() << "log upload refused by the service, kept for later:" << m_folder;
        finish(false);
        return;
    }
    // The name of this copy is how OrvelLogger::checkUpload recognises a folder already sent. It
    // is made before the deletions, so if the folder cannot be removed completely, the next check
    // deletes the rest instead of sending it again.
    const QString copy = OrvelHelper::getUploadedLogPath() + QFileInfo(m_zipPath).fileName();
    if (!QFile::exists(copy) && !QFile::copy(m_zipPath, copy))
        qWarning() << "log archive not kept in uploaded:" << copy;
    QFile::remove(m_zipPath);
    QDir(m_folder).removeRecursively();
    qInfo() << "log folder uploaded:" << QFileInfo(m_folder).fileName();
    finish(true);
}

void OrvelLogUploader::onUploadRequestFail(int errType, int errCode, const QString &err)
{
    m_request = nullptr;
    qWarning() << "log upload failed:" << errType << errCode << err << QFileInfo(m_folder).fileName();
    finish(false);
}

void OrvelLogUploader::finish(bool success)
{
    m_busy = false;
    if (success)
        emit onUploadSuccess(m_folder);
    else
        emit onUploadFail(m_folder);
}
