// Material duties of the courseware controller: checking, downloading and unpacking the class's
// PDF document and animated lesson, and keeping the player copy current.
#include "controller/OrvelLiveCoursewareController.h"

#include "http/OrvelHttpFileRequest.h"

namespace {
QString &animationSourceOverride()
{
    static QString dir;
    return dir;
}
} // namespace

void OrvelLiveCoursewareController::setAnimationSourceDir(const QString &dir)
{
    animationSourceOverride() = dir;
}

QString OrvelLiveCoursewareController::animationSourceDir()
{
    return animationSourceOverride();
}

void OrvelLiveCoursewareController::onInvalidated()
{
}

void OrvelLiveCoursewareController::loadMaterial(OrvelMaterialBaseInfo, bool)
{
}

void OrvelLiveCoursewareController::switchDownloadLine(bool)
{
}

void OrvelLiveCoursewareController::copyAnimationResource()
{
}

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

void OrvelLiveCoursewareController::onFileDownloadSuccess()
{
}

void OrvelLiveCoursewareController::onFileDownloadFail(int, int, const QString &)
{
}

void OrvelLiveCoursewareController::onFileDownloadQuit()
{
}

void OrvelLiveCoursewareController::onFileDownloadProgress(float)
{
}

void OrvelLiveCoursewareController::onUnzipFinished(bool)
{
}

void OrvelLiveCoursewareController::onCopyDirFinished(bool)
{
}
