#pragma once

#include "controller/OrvelController.h"
#include "model/OrvelMaskData.h"
#include "model/OrvelMaterialBaseInfo.h"
#include "model/OrvelPaintShape.h"
#include "utils/OrvelViewIds.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class NxAny;
class OrvelCopyDirThread;
class OrvelHttpFileRequest;
class OrvelLiveCoursewareModel;
class OrvelLiveCoursewareWidget;
class OrvelUnzipThread;

// Keeps the courseware of a class in step: makes its files available (materials, in
// OrvelLiveCoursewareMaterials.cpp) and sends and applies the page, drawing, count-down and
// material messages of the class (OrvelLiveCoursewareController.cpp). One instance for the run.
class OrvelLiveCoursewareController : public OrvelController
{
    Q_OBJECT
public:
    // Bounds of what other members send.
    static constexpr int kMaxCoordinate = 10000;
    static constexpr int kMaxPoints = 20000;
    static constexpr int kMaxPenWidth = 100;
    static constexpr int kMaxTextSize = 5000; // of 10000 of the board height
    static constexpr int kMaxTextLength = 2000;
    static constexpr int kMaxFontName = 100;
    static constexpr int kMaxCountDownSeconds = 3600;
    static constexpr int kMaxPages = 2000; // until the material's own page count is known
    static constexpr int kTextShape = 100;
    static constexpr int kWhiteBoardShape = 9;
    static constexpr int kPaintPermission = 1;
    static constexpr int kHandControl = 32;

    explicit OrvelLiveCoursewareController(const QString &name = OrvelViewIds::LIVE_COURSEWARE);
    ~OrvelLiveCoursewareController() override;

    // Messages.
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    bool isHandleMessage(int type) override;

    void setupView(IOrvelView *view) override;
    void releaseView() override;
    void disponse() override;

    // A finished shape of the own user: stamps the author, sends it (300, or 304 for a text) and
    // keeps it in the model.
    void sendPaintShape(OrvelPaintShape shape);
    void sendPaintLine(const OrvelPaintShape &shape);
    void sendPaintText(const OrvelPaintShape &shape);
    void cancelPagePaint();
    void clearPagePaint();
    void onCoursewarePageChange(int page);
    void sendPaintMask(const OrvelMaskData &mask, int page);
    void sendCountDownStart(int seconds);
    void sendCountDownStop();
    // true: the PDF, false: the animated lesson.
    void sendMaterialType(bool isPdf);
    void onWebTrigger(const QString &json, int page);

    // The message data of a shape as sent: 300 for a line, 304 for a text; the detail text of 300.
    static QVariantMap lineMessage(const OrvelPaintShape &shape);
    static QVariantMap textMessage(const OrvelPaintShape &shape);
    static QString lineDetail(const OrvelPaintShape &shape);
    // 301 naming the page (counting from 0) in both of its page fields.
    static QVariantMap pageMessage(int page);

    OrvelLiveCoursewareWidget *boundWidget() const { return widget; }

    // ---- material duties (OrvelLiveCoursewareMaterials.cpp) ----
    void onInvalidated() override;
    void loadMaterial(OrvelMaterialBaseInfo info, bool mainLine);
    void switchDownloadLine(bool mainLine);
    void copyAnimationResource();
    // Where the installed player is copied from; empty: "animation/dist" beside the program.
    static void setAnimationSourceDir(const QString &dir);
    static QString animationSourceDir();
    bool isBackupTried() const { return backupTried; }
    int runningDownloads() const { return downloads.size(); }
    // The running download of a URL, or null.
    OrvelHttpFileRequest *runningDownload(const QString &url) const { return downloads.value(url); }
    // The folder an animated lesson's archive unpacks into: "animation/class/" of the materials
    // folder and the archive's name up to its first dot; empty when that leaves no name.
    static QString lessonFolderOf(const QString &zipPath);

public slots:
    void onFileDownloadSuccess();
    void onFileDownloadFail(int errType, int errCode, const QString &err);
    void onFileDownloadQuit();
    void onFileDownloadProgress(float progress);
    void onUnzipFinished(bool success);
    void onCopyDirFinished(bool success);
    // ---- end of material duties ----

private:
    void onDownloadAnimationMaterial(const QString &event, const NxAny &data);
    void onSwitchDownloadLine(const QString &event, const NxAny &data);
    // material duties: quits every running download (leaving the class).
    void quitAllDownloads();
    static bool isClassLesson(const QString &zipPath);
    OrvelMaterialBaseInfo takeDownload(const QString &url);
    void handleDownloadFailure(const OrvelMaterialBaseInfo &info);
    void failLesson(OrvelMaterialBaseInfo info, bool reportStatus);
    void fallBackToPdf();
    void unzipLesson(const QString &zipPath);

    // Message side.
    bool parseLine(const QVariantMap &data, const QString &senderId, OrvelPaintShape *shape) const;
    bool parseText(const QVariantMap &data, const QString &senderId, OrvelPaintShape *shape) const;
    bool finishShape(OrvelPaintShape *shape) const;
    int pageLimit() const;
    bool acceptPage(int type, double page) const;
    void followPage(int page, const QString &senderId);
    void onRcvPaintShape(const OrvelPaintShape &shape, const QString &senderId);
    void onRcvPaintUndo(const QVariantMap &data, const QString &senderId);
    void onRcvPaintClear(const QVariantMap &data, const QString &senderId);
    void onRcvCoursewarePage(const QVariantMap &data);
    void onRcvPaintMask(const QVariantMap &data);
    void onRcvControl(const QVariantMap &data, const QVariantMap &sender);
    void onRcvMaterialType(const QVariantMap &data);
    void gotoPage(int page);
    void redrawCurPage();

    OrvelLiveCoursewareModel *model = nullptr;
    OrvelLiveCoursewareWidget *widget = nullptr;

    // material duties
    QMap<QString, OrvelHttpFileRequest *> downloads; // running downloads by URL, one per URL
    bool backupTried = false;
    OrvelUnzipThread *unzipThread = nullptr;
    OrvelCopyDirThread *copyThread = nullptr;
    QStringList pendingUnzips; // lessons waiting for the running unzip, in order
};
