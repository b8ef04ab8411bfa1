// Material duties of the courseware controller: checking, downloading and unpacking the class's
// PDF document and animated lesson, and keeping the player copy current.
#include "controller/OrvelLiveCoursewareController.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "task/OrvelCopyDirThread.h"
#include "task/OrvelUnzipThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Returns a reference to one string kept for the whole run, so the setter writes through it and
// the getter reads the same object.
QString &animationSourceOverride()
{
    static QString dir;
    return dir;
}

// Starts with a slash because it is appended straight to a lesson folder, which has none at its
// end.
const QString kLessonFile = QStringLiteral("/lesson.json");

// Only the service's own lines: a URL of another scheme is never fetched.
bool isWebUrl(const QString &url)
{
    // Strict parsing rejects a malformed address instead of repairing it. The scheme is compared
    // in lower case, and an address without a host is refused even when its scheme fits.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Returns a copy, so a caller keeps working on one consistent record even if the session moves on
// meanwhile.
OrvelClassMaterial currentClassMaterial()
{
    const OrvelSessionData &session = OrvelSessionData::instance();
    return session.getClassMaterial(session.getClassId());
}

void dispatchStatus(const OrvelMaterialBaseInfo &info)
{
    OrvelEvents::dispatch(OrvelEvents::ANIMATION_DOWNLOAD_STATUS, info);
}

} // namespace

void OrvelLiveCoursewareController::setAnimationSourceDir(const QString &dir)
{
    // An empty folder takes the override back, and animationSourceDir then answers with the
    // default again.
    animationSourceOverride() = dir;
}

QString OrvelLiveCoursewareController::animationSourceDir()
{
    const QString &dir = animationSourceOverride();
    if (!dir.isEmpty())
        return dir;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/animation/dist");
}

QString OrvelLiveCoursewareController::lessonFolderOf(const QString &zipPath)
{
    // The archive's file name up to its first dot names the folder; a name that leaves nothing
    // would make the folder the shared lesson root itself.
    const QString fileName = QFileInfo(zipPath).fileName();
    // "unit3.v2.zip" gives "unit3". Without a dot indexOf returns -1, and left(-1) keeps the whole
    // name. ".zip" gives nothing, and callers treat the empty result as a refusal.
    const QString baseName = fileName.left(fileName.indexOf(QLatin1Char('.')));
    if (baseName.isEmpty())
        return QString();
    return OrvelHelper::getMaterialsPath() + QStringLiteral("animation/class/") + baseName;
}

bool OrvelLiveCoursewareController::isClassLesson(const QString &zipPath)
{
    // Tells the lesson of the current class from one fetched for a schedule card. Only the former
    // may change what the view shows. Both paths are made absolute first, so two spellings of one
    // file still match.
    const OrvelClassMaterial material = currentClassMaterial();
    return OrvelSessionData::instance().isInClass() && !material.animation.mainUrl.isEmpty()
        && QFileInfo(material.animation.localPath).absoluteFilePath() == QFileInfo(zipPath).absoluteFilePath();
}

// Brings the view in line with the current class's record. The PDF and the lesson are handled
// separately: a class may have either, both or none, and the lesson is the one shown when there is
// one.
void OrvelLiveCoursewareController::onInvalidated()
{
    const OrvelClassMaterial material = currentClassMaterial();

    if (!material.pdf.mainUrl.isEmpty())
        loadMaterial(material.pdf, true);
    else if (widget)
        widget->showNoMaterial(true);

    if (material.animation.mainUrl.isEmpty()) {
        if (widget)
            widget->showMaterialView(true);
        if (model)
            model->setCurMaterialType(MATERIAL_PDF);
        if (widget)
            widget->setSwitchMaterialEnabled(false);
        return;
    }

    // The lesson view is chosen before its files are known to be there. If they cannot be fetched
    // or unpacked, fallBackToPdf switches back.
    copyAnimationResource();
    if (widget)
        widget->showMaterialView(false);
    if (model)
        model->setCurMaterialType(MATERIAL_ANIMATION);
    // A schedule card may already be fetching this lesson.
    if (!downloads.contains(material.animation.mainUrl) && !downloads.contains(material.animation.backupUrl))
        loadMaterial(material.animation, true);
}

// Opens a material from its local copy, or downloads it on the given line. The order is fixed: the
// target path is checked first, then the local copy, then a running download, and only then the
// address. The record is taken by value because its status changes on the way.
void OrvelLiveCoursewareController::loadMaterial(OrvelMaterialBaseInfo info, bool mainLine)
{
    const QString url = mainLine ? info.mainUrl : info.backupUrl;
    const bool isLesson = info.type == MATERIAL_ANIMATION;

    // Records come from the service and from the schedule's cards: whatever they say, files go
    // into the materials folder and nowhere else.
    if (!OrvelHelper::isInsideFolder(info.localPath, OrvelHelper::getMaterialsPath())) {
        qWarning() << "material refused: its file lies outside the materials folder";
        if (isLesson)
            failLesson(info, true);
        return;
    }
    const QString lessonFolder = isLesson ? lessonFolderOf(info.localPath) : QString();
    if (isLesson && lessonFolder.isEmpty()) {
        qWarning() << "material refused: its archive name leaves no lesson folder";
        failLesson(info, true);
        return;
    }

    // A matching digest means that nothing is fetched, whichever line was asked for.
    if (OrvelHelper::checkFileMd5(info.localPath, info.md5)) {
        // The archive is there but its folder is not, so it is only unpacked. onUnzipFinished
        // opens the lesson afterwards.
        if (isLesson && !QFileInfo::exists(lessonFolder)) {
            unzipLesson(info.localPath);
            return;
        }
        if (!widget)
            return;
        // A schedule card's lesson that is already unpacked is left alone: it is ready, but the
        // class did not ask to see it.
        if (!isLesson)
            widget->openMaterial(info.localPath, true);
        else if (isClassLesson(info.localPath))
            widget->openMaterial(lessonFolder + kLessonFile, false);
        return;
    }

    // One request per address. A second insert would overwrite the map entry, and the running
    // request could no longer be found or quit.
    if (downloads.contains(url))
        return;
    if (isLesson) {
        info.status = DOWNLOAD_STATUS_DOWNLOADING;
        dispatchStatus(info);
    }
    if (!isWebUrl(url)) {
        // Nothing to fetch on this line: it fails like a download would.
        qWarning() << "material download refused: no http or https address on the"
                   << (mainLine ? "main" : "backup") << "line";
        // On a first failure this comes back into loadMaterial for the backup line. If that
        // address is unusable too, the second pass finds backupTried set and ends as a final
        // failure.
        handleDownloadFailure(info);
        return;
    }

    OrvelHttpFileRequest *request = OrvelHttpApi::downloadFile(url, info.localPath, info.md5, !backupTried);
    // The running request and its record are stored under the same address. The handlers receive
    // no record with their signal and find it again through the request's address.
    downloads.insert(url, request);
    if (model)
        model->addMaterial(url, info);
    connect(request, &OrvelHttpFileRequest::onSuccess, this, &OrvelLiveCoursewareController::onFileDownloadSuccess);
    connect(request, &OrvelHttpFileRequest::onQuit, this, &OrvelLiveCoursewareController::onFileDownloadQuit);
    connect(request, &OrvelHttpFileRequest::onFail, this, &OrvelLiveCoursewareController::onFileDownloadFail);
    connect(request, &OrvelHttpFileRequest::onProgress, this, &OrvelLiveCoursewareController::onFileDownloadProgress);
    qInfo() << "material download started on the" << (mainLine ? "main" : "backup") << "line:"
            << OrvelHttpManager::logSafeUrl(url);
}

// With nothing running, the class's materials are loaded on the chosen line, the lesson only if it
// has a backup address. Otherwise each running download of the class moves to the other line, and
// downloads for schedule cards stay where they are.
void OrvelLiveCoursewareController::switchDownloadLine(bool mainLine)
{
    const OrvelClassMaterial material = currentClassMaterial();

    if (downloads.isEmpty()) {
        if (!material.pdf.mainUrl.isEmpty())
            loadMaterial(material.pdf, mainLine);
        if (!material.animation.mainUrl.isEmpty() && !material.animation.backupUrl.isEmpty())
            loadMaterial(material.animation, mainLine);
        return;
    }

    // A restart adds an entry and a quit removes one: walk a copy, in URL order.
    const QMap<QString, OrvelHttpFileRequest *> running = downloads;
    for (auto it = running.cbegin(); it != running.cend(); ++it) {
        const QString &url = it.key();
        const OrvelMaterialBaseInfo *file = nullptr;
        // A download is recognised by the address it is leaving: when switching to the backup
        // line, a running main address is looked for, and the other way round.
        if (url == (mainLine ? material.animation.backupUrl : material.animation.mainUrl))
            file = &material.animation;
        else if (url == (mainLine ? material.pdf.backupUrl : material.pdf.mainUrl))
            file = &material.pdf;
        // A line that names the same address has nothing to move to.
        if (!file || url.isEmpty() || url == (mainLine ? file->mainUrl : file->backupUrl))
            continue;
        // The replacement is registered under its own address before the old request is quit, so
        // onFileDownloadQuit, which drops only the entry of the quitting request, leaves it in
        // place.
        loadMaterial(*file, mainLine);
        it.value()->quit();
        // From now on a failure is final: handleDownloadFailure will not pick a line by itself
        // after a switch.
        backupTried = true;
    }
}

void OrvelLiveCoursewareController::copyAnimationResource()
{
    const QString source = animationSourceDir();
    const QString target = OrvelHelper::getAnimationPath();
    // The digest of app.js stands for the whole player: when the cached file matches it, nothing
    // is copied.
    const QString digest = OrvelHelper::getFileMd5(source + QStringLiteral("/app.js"));
    if (digest.isEmpty()) {
        // The check below would delete the cached player's app.js against an empty digest.
        qWarning() << "installed lesson player unreadable; the cached player stays as it is";
        return;
    }
    if (OrvelHelper::checkFileMd5(target + QStringLiteral("app.js"), digest) || copyThread)
        return;
    // The pointer doubles as the mark of a running copy. onCopyDirFinished clears it, and until
    // then no second copy starts.
    copyThread = new OrvelCopyDirThread(this);
    connect(copyThread, &OrvelCopyDirThread::sigCopyDirFinished, this,
            &OrvelLiveCoursewareController::onCopyDirFinished);
    qInfo() << "copying the lesson player into the cache";
    copyThread->startCopy(source, target);
}

// The map is not cleared here; it empties through the quit signals, which also remove the matching
// records from the model.
void OrvelLiveCoursewareController::quitAllDownloads()
{
    // Each quit removes its own entry (onFileDownloadQuit): take the next entry first.
    auto it = downloads.begin();
    while (it != downloads.end()) {
        OrvelHttpFileRequest *request = it.value();
        ++it;
        request->quit();
    }
}

// Ends the bookkeeping of a download: its entry leaves the map and its record leaves the model.
// The returned copy is then the last one, and it is an empty record when there is no model.
OrvelMaterialBaseInfo OrvelLiveCoursewareController::takeDownload(const QString &url)
{
    downloads.remove(url);
    if (!model)
        return OrvelMaterialBaseInfo();
    const OrvelMaterialBaseInfo info = model->getMaterial(url);
    model->removeMaterial(url);
    return info;
}

void OrvelLiveCoursewareController::onFileDownloadSuccess()
{
    // The request is known only as the sender of the signal, so a direct call of this slot does
    // nothing.
    auto *request = qobject_cast<OrvelHttpFileRequest *>(sender());
    if (!request)
        return;
    OrvelMaterialBaseInfo info = takeDownload(request->getUrl());
    qInfo() << "material downloaded:" << OrvelHttpManager::logSafeUrl(request->getUrl());
    // A PDF can be opened as it is. A lesson is an archive, so it is reported as downloaded and
    // then unpacked before it can be shown.
    if (info.type == MATERIAL_PDF) {
        if (widget)
            widget->openMaterial(info.localPath, true);
        return;
    }
    info.status = DOWNLOAD_STATUS_DOWNLOADED;
    dispatchStatus(info);
    unzipLesson(info.localPath);
}

void OrvelLiveCoursewareController::onFileDownloadFail(int errType, int errCode, const QString &)
{
    auto *request = qobject_cast<OrvelHttpFileRequest *>(sender());
    if (!request)
        return;
    qWarning() << "material download failed:" << OrvelHttpManager::logSafeUrl(request->getUrl()) << "type" << errType
               << "code" << errCode;
    // The entry is taken out before the failure is handled. If both lines name the same address,
    // loadMaterial would otherwise take the retry for a download already running and return.
    handleDownloadFailure(takeDownload(request->getUrl()));
}

void OrvelLiveCoursewareController::handleDownloadFailure(const OrvelMaterialBaseInfo &info)
{
    if (!backupTried) {
        // Set before the retry because loadMaterial can fail at once and call back into this
        // method; with the flag still false the two would call each other without end. The PDF and
        // the lesson share the flag, and releaseView resets it.
        backupTried = true;
        loadMaterial(info, false);
        OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS, tr("Trying download again !"));
        return;
    }
    OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS, tr("download failed!"));
    // A failed PDF ends with the message to the user. A lesson also has a status to report and
    // perhaps a view to switch back.
    if (info.type == MATERIAL_ANIMATION)
        failLesson(info, true);
}

void OrvelLiveCoursewareController::failLesson(OrvelMaterialBaseInfo info, bool reportStatus)
{
    if (reportStatus) {
        // Replaces the downloading status that loadMaterial may have announced, so that listeners
        // do not go on showing the lesson as being fetched.
        info.status = DOWNLOAD_STATUS_NONE;
        dispatchStatus(info);
    }
    // A schedule card's lesson never changes what the class shows.
    if (isClassLesson(info.localPath))
        fallBackToPdf();
}

void OrvelLiveCoursewareController::fallBackToPdf()
{
    // Without a view nothing was being shown, so the type stays and no message is sent to the
    // class.
    if (!widget)
        return;
    widget->showMaterialView(true);
    if (model)
        model->setCurMaterialType(MATERIAL_PDF);
    // Tells the class as well, so that the other members do not stay on a lesson that is missing
    // here.
    sendMaterialType(true);
    widget->setSwitchMaterialEnabled(false);
}

void OrvelLiveCoursewareController::onFileDownloadQuit()
{
    auto *request = qobject_cast<OrvelHttpFileRequest *>(sender());
    if (!request)
        return;
    // A request replaced on the other line may share its URL with none: only drop its own entry.
    if (downloads.value(request->getUrl()) == request)
        takeDownload(request->getUrl());
}

void OrvelLiveCoursewareController::onFileDownloadProgress(float progress)
{
    auto *request = qobject_cast<OrvelHttpFileRequest *>(sender());
    if (!request || !widget || !model)
        return;
    // The record is only read, not taken, because the download goes on. Its type tells the view
    // which of the two materials the progress belongs to.
    const OrvelMaterialBaseInfo info = model->getMaterial(request->getUrl());
    widget->setDownloadProgress(progress, info.type == MATERIAL_PDF);
}

// Starts unpacking an archive, or queues it behind the running one. An archive already running or
// waiting is not queued twice.
void OrvelLiveCoursewareController::unzipLesson(const QString &zipPath)
{
    const QString folder = lessonFolderOf(zipPath);
    if (folder.isEmpty())
        return;
    if (unzipThread) {
        // One unzip at a time; this lesson follows the running one.
        if (!pendingUnzips.contains(zipPath) && unzipThread->getZipPath() != zipPath)
            pendingUnzips.append(zipPath);
        return;
    }
    unzipThread = new OrvelUnzipThread(zipPath);
    // The controller becomes the parent, so the thread object is deleted with it if it never
    // reports back.
    unzipThread->setParent(this);
    connect(unzipThread, &OrvelUnzipThread::sigUnzipFinished, this, &OrvelLiveCoursewareController::onUnzipFinished);
    qInfo() << "unpacking lesson" << QFileInfo(zipPath).fileName();
    unzipThread->startUnzip(folder);
}

void OrvelLiveCoursewareController::onUnzipFinished(bool success)
{
    if (!unzipThread)
        return;
    // The finished thread is cut off and its pointer cleared before anything else happens, because
    // unzipLesson takes a set pointer for a running unzip. It is deleted later since this slot may
    // still be running inside its signal.
    disconnect(unzipThread, nullptr, this, nullptr);
    const QString zipPath = unzipThread->getZipPath();
    unzipThread->deleteLater();
    unzipThread = nullptr;

    const QString folder = lessonFolderOf(zipPath);
    // Whether this is the class's lesson is asked now, not when the unzip began, as the class may
    // have changed meanwhile. Another lesson is left unpacked without touching the view.
    if (success && isClassLesson(zipPath) && widget) {
        widget->openMaterial(folder + kLessonFile, false);
        widget->showMaterialView(false);
        if (model)
            model->setCurMaterialType(MATERIAL_ANIMATION);
    } else if (!success) {
        qWarning() << "unzip animation material fail";
        if (isClassLesson(zipPath))
            fallBackToPdf();
    }

    // Lessons that waited for this unzip, unless something else unpacked them meanwhile.
    while (!pendingUnzips.isEmpty() && !unzipThread) {
        // Entries are dropped until one starts, which sets unzipThread and ends the loop. With A
        // already unpacked and B and C waiting, A is skipped, B starts, and C stays for the next
        // finish.
        const QString next = pendingUnzips.takeFirst();
        if (QFileInfo::exists(next) && !QFileInfo::exists(lessonFolderOf(next)))
            unzipLesson(next);
    }
}

void OrvelLiveCoursewareController::onCopyDirFinished(bool success)
{
    if (!copyThread)
        return;
    if (!success)
        qWarning() << "lesson player copy failed";
    // Done after a failure too, so that the next onInvalidated for a class with a lesson can
    // compare the digest again and retry the copy.
    copyThread->deleteLater();
    copyThread = nullptr;
}
