/*
 * Runs the settings window, applies the interface language and carries an update from the version
 * check to the finished install. Option setters hand their value on to the stores. An update is a
 * chain of callbacks: version answer, signature file, package, installer, and
 * onSigInstallFinished() closes it. m_versionRequest, m_download, m_downloaded and the installer's
 * own state tell which step is reached and hold off a second run. m_forced and m_manual carry how
 * the run began from one callback to the next, so their order of setting and clearing matters.
 */
#include "controller/OrvelSettingController.h"

#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "app/OrvelStartup.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelRequest.h"
#include "model/OrvelDeviceModel.h"
#include "model/OrvelSettingModel.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelJson.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTranslator.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/setting/OrvelSettingWidget.h"
#include "view/update/OrvelUpdateWidget.h"

#include "NxEventDispatcher.h"
#include "PackageSignature.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

namespace {
// Passed to getCurDevice() to pick a device; the numbers must match the kinds the device model
// uses.
constexpr int kDeviceMicrophone = 1;
constexpr int kDeviceSpeaker = 2;
constexpr int kDeviceCamera = 3;

bool isWebUrl(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
} // namespace

// QT_TRANSLATE_NOOP just marks the text for translation; tr(kUpdateTitle) looks it up where it is
// shown, so the title follows a language changed later.
const char *const OrvelSettingController::kUpdateTitle = QT_TRANSLATE_NOOP("OrvelSettingController", "update");

// A function, not a constant, so that tr() runs on each call and gives the text in the language
// then installed. The two texts below work the same way.
QString OrvelSettingController::latestVersionText()
{
    return tr("you're already using the latest version, no new version available.");
}

QString OrvelSettingController::notVerifiedText()
{
    return tr("The update could not be verified and was not installed.");
}

QString OrvelSettingController::notInstalledLayoutText()
{
    return tr("This copy of tarvo is not installed with its launcher, so it cannot install updates.");
}

OrvelSettingController::OrvelSettingController(const QString &name)
    : OrvelController(name)
    , m_layout(OrvelUpdateInstaller::currentLayout())
{
    // Either cast may give null; the methods that use the models check for it.
    m_deviceModel = dynamic_cast<OrvelDeviceModel *>(OrvelAppFacade::instance().getModel(OrvelViewIds::DEVICE));
    m_settingModel = dynamic_cast<OrvelSettingModel *>(getModel());
    // The one place the saved language is applied: every window of the run follows it.
    changeLanguage(OrvelHelper::getLanguage());

    auto &bus = NxEventDispatcher::instance();
    bus.registEventHandle(OrvelEvents::SHOW_SETTING_WIDGET, &OrvelSettingController::onShowSettingWidget, this);
    bus.registEventHandle(OrvelEvents::DEVICE_DETECT_COMPLETE, &OrvelSettingController::onDeviceDetectComplete, this);
    bus.registEventHandle(OrvelEvents::HTTP_LOGIN_COMPLETE, &OrvelSettingController::onLoginComplete, this);
    if (m_deviceModel)
        connect(m_deviceModel, &OrvelDeviceModel::onDeviceUpdated, this, &OrvelSettingController::refreshDeviceNames);
    // Connected once, since the installer is a member and serves each run; the requests are new
    // objects and get their connections when they are made.
    connect(&m_installer, &OrvelUpdateInstaller::finished, this, &OrvelSettingController::onSigInstallFinished);
}

OrvelSettingController::~OrvelSettingController()
{
    // Takes off the three handlers of the constructor, with the same event, method and object. A
    // handler added there needs its line here.
    auto &bus = NxEventDispatcher::instance();
    bus.removeEventHandle(OrvelEvents::SHOW_SETTING_WIDGET, &OrvelSettingController::onShowSettingWidget, this);
    bus.removeEventHandle(OrvelEvents::DEVICE_DETECT_COMPLETE, &OrvelSettingController::onDeviceDetectComplete, this);
    bus.removeEventHandle(OrvelEvents::HTTP_LOGIN_COMPLETE, &OrvelSettingController::onLoginComplete, this);
    // The members still exist while this body runs, so an onQuit emitted during quit() is still
    // handled; for a download that removes its files.
    if (m_versionRequest)
        m_versionRequest->quit();
    if (m_download)
        m_download->quit();
}

OrvelUpdateWidget *OrvelSettingController::updateDialog() const
{
    return m_updateDialog.data();
}

void OrvelSettingController::setupView(IOrvelView *view)
{
    OrvelController::setupView(view);
    // Also serves as the mark that a settings window is open: onShowSettingWidget() and
    // onTimeout() open no second one while it is set.
    m_settingWidget = dynamic_cast<OrvelSettingWidget *>(view);
    if (!m_settingWidget)
        return;
    refreshDeviceNames();
    // Without a setting model auto-run is shown as off.
    m_settingWidget->initSettings(m_settingModel && m_settingModel->isAutoRun(), OrvelHelper::getLanguage(),
                                  OrvelHelper::getCaptureMode(), OrvelHelper::getFaceStickerStatus());
}

void OrvelSettingController::releaseView()
{
    OrvelController::releaseView();
    // This is a plain pointer, so it has to be cleared before the window is destroyed;
    // refreshDeviceNames() would otherwise write to a deleted widget.
    m_settingWidget = nullptr;
}

void OrvelSettingController::onShowSettingWidget(const QString &, const NxAny &data)
{
    // m_openPending covers the gap between the event and the timer, when no window exists yet. Two
    // events in quick succession therefore open one window.
    if (m_settingWidget || m_openPending)
        return;
    if (OrvelSessionData::instance().isInClass()) {
        OrvelMessagePresenter::information(nullptr, tr("Tips"), tr("You can`t open settings in class !"));
        return;
    }
    QWidget *parent = nxAnyValue<QWidget *>(data);
    if (!parent)
        return;
    // Held weakly: a window closed before the timer fires (a sign-out) opens nothing.
    m_parent = parent;
    m_openPending = true;
    // Opened from the event loop, so the nested loop of exec() does not run inside the dispatch of
    // this event.
    QTimer::singleShot(1, this, &OrvelSettingController::onTimeout);
}

void OrvelSettingController::onTimeout()
{
    // Cleared before the early return too; left set, it would block every later request to open
    // the window.
    m_openPending = false;
    if (!m_parent || m_settingWidget)
        return;
    QPointer<OrvelSettingWidget> window = new OrvelSettingWidget(m_parent);
    window->exec();
    // A sign-out during exec() may have deleted the parent and, with it, the window.
    delete window.data();
}

void OrvelSettingController::onDeviceDetectComplete(const QString &, const NxAny &)
{
    refreshDeviceNames();
}

// Runs on window setup, after device detection and on each device change. With no window open it
// does nothing, and setupView() fills in the names later.
void OrvelSettingController::refreshDeviceNames()
{
    if (!m_settingWidget || !m_deviceModel)
        return;
    // The order is camera, microphone, speaker, which differs from the order of the constants.
    m_settingWidget->setDeviceNames(m_deviceModel->getCurDevice(kDeviceCamera).name,
                                    m_deviceModel->getCurDevice(kDeviceMicrophone).name,
                                    m_deviceModel->getCurDevice(kDeviceSpeaker).name);
}

void OrvelSettingController::setAutoRun(bool on)
{
    if (m_settingModel)
        m_settingModel->setAutoRun(on);
}

void OrvelSettingController::setCaptureMode(int mode)
{
    OrvelHelper::setCaptureMode(mode);
}

void OrvelSettingController::setFaceStickerStatus(bool on)
{
    OrvelHelper::setFaceStickerStatus(on);
}

// Saves the choice, then installs it. The constructor comes through here with the value it has
// just read, so program start and a later change take the same path.
void OrvelSettingController::changeLanguage(const QString &language)
{
    OrvelHelper::setLanguage(language);
    // Replaces the translators installed before; Qt then tells every widget to re-translate.
    OrvelTranslator::install(language);
}

// ---- update check ---------------------------------------------------------------------------

void OrvelSettingController::onLoginComplete(const QString &, const NxAny &)
{
    // Marks the check as automatic. If a request is already out, its answer serves this sign-in as
    // well.
    m_manual = false;
    if (m_versionRequest)
        return;
    sendVersionRequest();
}

void OrvelSettingController::checkUpdate(bool manual)
{
    m_manual = manual;
    // While a forced update is on its way the user gets the "latest version" message and no new
    // check is sent. m_forced is cleared when the install ends or the download fails.
    if (manual && m_forced) {
        OrvelMessagePresenter::information(nullptr, tr(kUpdateTitle), latestVersionText());
        return;
    }
    // With a request already out just the m_manual mark has changed, and the coming answer is
    // handled by it.
    if (!m_versionRequest)
        sendVersionRequest();
}

// Both callers make sure that no version request is out. Success, failure and quit each have to
// set m_versionRequest back to null, or no later check would be sent.
void OrvelSettingController::sendVersionRequest()
{
    m_versionRequest = OrvelHttpApi::requestOrvelVersion();
    connect(m_versionRequest, &OrvelRequest::onSuccess, this, &OrvelSettingController::onUpdateCheckSuccess);
    connect(m_versionRequest, &OrvelRequest::onFail, this, &OrvelSettingController::onUpdateCheckFail);
    connect(m_versionRequest, &OrvelRequest::onQuit, this, [this] { m_versionRequest = nullptr; });
}

// A failed check goes to the log and tells the user nothing, even when it was a manual one.
void OrvelSettingController::onUpdateCheckFail(int errType, int errCode, const QString &)
{
    m_versionRequest = nullptr;
    m_manual = false;
    qInfo() << "onUpdateCheckFail" << errType << errCode;
}

void OrvelSettingController::onUpdateCheckSuccess(const QString &response)
{
    // Cleared first, because the dialog below runs its own event loop, and another check may be
    // sent and answered while it is open.
    m_versionRequest = nullptr;
    qInfo() << "onUpdateCheckSuccess response bytes:" << response.size();
    // Malformed JSON or a missing "data" gives an empty object here, not an error.
    const QJsonObject data = QJsonDocument::fromJson(response.toUtf8()).object().value(QLatin1String("data")).toObject();
    // Any number but 0 asks for an update, while forcing takes exactly 1: needupdate 1 with
    // isforce 2 opens the dialog.
    const bool needUpdate = OrvelJson::numberOf(data, "needupdate") != 0;
    const bool forced = OrvelJson::numberOf(data, "isforce") == 1;
    const QString version = OrvelJson::textOf(data, "version");

    if (needUpdate && forced) {
        // A forced update is fetched and installed without a word, for a manual check too.
        if (m_downloaded || m_download || m_installer.isRunning())
            return;
        // Checked before the fetch, so a refused layout or version costs no download. From
        // precheck() the result Installed means that nothing stands in the way, not that something
        // was installed.
        const auto pre = OrvelUpdateInstaller::precheck(m_layout, version);
        if (pre != OrvelUpdateInstaller::Result::Installed) {
            qWarning() << "forced update not fetched:" << pre;
            return;
        }
        // Both are set before startDownload(): it skips its own precheck when m_forced is true,
        // and the installer is later given m_newVersion.
        m_forced = true;
        m_newVersion = version;
        startDownload(OrvelJson::textOf(data, "zipUrl"));
        return;
    }
    // A second answer while the dialog is open must not open another one.
    if (needUpdate && m_updateDialog) {
        m_manual = false;
        return;
    }
    if (needUpdate) {
        m_forced = false;
        m_newVersion = version;
        const QString url = OrvelJson::textOf(data, "download");
        QPointer<OrvelUpdateWidget> dialog = new OrvelUpdateWidget(nullptr);
        m_updateDialog = dialog;
        dialog->setUpdateInfo(OrvelJson::textOf(data, "updateInfo"), version);
        connect(dialog.data(), &OrvelUpdateWidget::sigStartUpdate, this, [this, url] { startDownload(url); });
        // After the user's yes, signature, package and install all run inside this call, driven by
        // the dialog's event loop. Their outcome comes back as the dialog's result.
        const int outcome = dialog->exec();
        const bool manual = m_manual;
        m_manual = false;
        // The dialog has no parent, so it is deleted here; if it is already gone, the pointer is
        // null and delete does nothing.
        delete dialog.data();
        m_updateDialog = nullptr;
        if (outcome == QDialog::Accepted) {
            // Installed and current: close every window and end the loop; main() starts the
            // launcher, which starts the new version, once this process has let go of its guard.
            OrvelStartup::requestLauncherStart(m_layout.launcherDir + QStringLiteral("/wendro"));
            // A handler set from outside replaces the shutdown below; the launcher start has been
            // requested by then in either case.
            if (m_quit) {
                m_quit();
            } else {
                QApplication::closeAllWindows();
                QCoreApplication::exit(0);
            }
            return;
        }
        if (manual)
            OrvelEvents::dispatch(OrvelEvents::SHOW_CURRENT_NOTICE);
        // The user left the dialog during a transfer: quitting it leads to onDownloadQuit(), which
        // removes the files. An install already started is left to finish, since m_download is
        // null by then.
        if (m_download)
            m_download->quit();
        return;
    }
    // Nothing new: a manual check gets an answer on screen, an automatic one goes on to the
    // current notice.
    if (m_manual)
        OrvelMessagePresenter::information(nullptr, tr(kUpdateTitle), latestVersionText());
    else
        OrvelEvents::dispatch(OrvelEvents::SHOW_CURRENT_NOTICE);
    m_manual = false;
}

void OrvelSettingController::startDownload(const QString &url)
{
    // m_downloaded stays true after a successful install, so the same run of the program does not
    // fetch again; a failed install resets it.
    if (m_download || m_downloaded || m_installer.isRunning())
        return;
    // A forced update passed this check in onUpdateCheckSuccess(). For an optional one a refusal
    // is shown to the user, so it is made here, after the yes.
    if (!m_forced) {
        const auto pre = OrvelUpdateInstaller::precheck(m_layout, m_newVersion);
        if (pre != OrvelUpdateInstaller::Result::Installed) {
            failOptionalInstall(pre == OrvelUpdateInstaller::Result::NotInstalledLayout ? notInstalledLayoutText()
                                                                                       : notVerifiedText());
            return;
        }
    }
    const QUrl parsed(url);
    if (!isWebUrl(parsed)) {
        qWarning() << "update package address refused (not http or https)";
        // Ends like a failed transfer: m_forced is cleared and an open dialog is told.
        onFileDownloadFail(0, 0, QString());
        return;
    }
    // Kept for fetchPackage(), which runs after the signature has arrived.
    m_downloadUrl = url;
    // Named by the address's hash, never by text from the answer.
    m_localFile = OrvelHelper::getUpdatePath() + OrvelHelper::cacheFileName(url, QStringLiteral(".zip"));
    m_signatureFile = OrvelHelper::getUpdatePath() + OrvelHelper::cacheFileName(url, QStringLiteral(".zip.sig"));
    // The signature sits beside the package: its path with ".sig" appended, the query kept.
    QUrl sigUrl = parsed;
    // Done on the path, not on the whole text: "/a/pkg.zip?v=2" becomes "/a/pkg.zip.sig?v=2",
    // where plain appending would put ".sig" behind the query.
    sigUrl.setPath(parsed.path() + QStringLiteral(".sig"));
    // Tells the success handler, which both transfers share, which file has arrived. With the
    // signature first, a missing one ends the run before the package is fetched.
    m_fetchingSignature = true;
    m_download = OrvelHttpApi::downloadSignature(sigUrl.toString(), m_signatureFile, kSignatureTimeoutMs);
    connect(m_download, &OrvelHttpFileRequest::onSuccess, this, &OrvelSettingController::onFileDownloadSuccess);
    connect(m_download, &OrvelHttpFileRequest::onQuit, this, &OrvelSettingController::onDownloadQuit);
    connect(m_download, &OrvelHttpFileRequest::onFail, this, &OrvelSettingController::onFileDownloadFail);
}

// Second transfer of the run, in the same m_download and with the same three ending handlers; with
// the flag off, the next success starts the install.
void OrvelSettingController::fetchPackage()
{
    m_fetchingSignature = false;
    m_download = OrvelHttpApi::downloadFile(m_downloadUrl, m_localFile, QString(), false);
    connect(m_download, &OrvelHttpFileRequest::onSuccess, this, &OrvelSettingController::onFileDownloadSuccess);
    connect(m_download, &OrvelHttpFileRequest::onQuit, this, &OrvelSettingController::onDownloadQuit);
    connect(m_download, &OrvelHttpFileRequest::onFail, this, &OrvelSettingController::onFileDownloadFail);
    // Connected for the package alone, so the bar does not fill up once for the signature.
    connect(m_download, &OrvelHttpFileRequest::onProgress, this, &OrvelSettingController::onFileDownloadProgress);
}

void OrvelSettingController::onFileDownloadProgress(float progress)
{
    // The fraction is cut down, not rounded: 0.456 gives 45, and 100 comes with 1.0.
    if (m_updateDialog && !m_forced)
        m_updateDialog->setProgress(int(progress * 100));
}

void OrvelSettingController::onFileDownloadSuccess(const QString &)
{
    // Cleared before fetchPackage(), which stores the next transfer in the same pointer.
    m_download = nullptr;
    if (m_fetchingSignature) {
        fetchPackage();
        return;
    }
    // Set before the installer starts, so no check can begin a second fetch during the install or
    // after it has succeeded.
    m_downloaded = true;
    if (m_updateDialog)
        m_updateDialog->setInstalling();
    m_installer.start(m_layout, m_newVersion, m_localFile, m_signatureFile,
                      PackageSignature::parsePublicKeys(OrvelDeployConfig::instance().updatePublicKeys()));
}

void OrvelSettingController::onSigInstallFinished(OrvelUpdateInstaller::Result result, const QString &version)
{
    const bool installed = result == OrvelUpdateInstaller::Result::Installed;
    qInfo() << "update install of" << version << "ended:" << result;
    // Written before the dialog is accepted below, because that lets exec() return and leads to
    // the launcher start, which relies on this entry.
    if (installed)
        OrvelIniValue::setLauncherValue(QStringLiteral("current"), version);
    else
        m_downloaded = false; // a later check may fetch it again
    m_forced = false;
    // There is no dialog for a forced update, or when the user has closed it; the result then goes
    // to the log and the signal.
    if (m_updateDialog) {
        if (installed)
            m_updateDialog->downloadFinished();
        else
            failOptionalInstall(result == OrvelUpdateInstaller::Result::NotInstalledLayout ? notInstalledLayoutText()
                                                                                           : notVerifiedText());
    }
    emit updateInstallFinished(installed);
}

// The dialog is rejected first, so the message stands alone on the screen. Without a dialog the
// message is still shown.
void OrvelSettingController::failOptionalInstall(const QString &text)
{
    if (m_updateDialog)
        m_updateDialog->reject();
    OrvelMessagePresenter::information(nullptr, tr(kUpdateTitle), text);
}

void OrvelSettingController::onDownloadQuit()
{
    m_download = nullptr;
    // Either file may be missing, depending on which transfer was stopped; QFile::remove() then
    // just returns false.
    QFile::remove(m_localFile);
    QFile::remove(m_signatureFile);
}

// Shared by the signature, the package and a refused address. m_downloaded is still false here, so
// a later check can try again.
void OrvelSettingController::onFileDownloadFail(int errType, int errCode, const QString &)
{
    m_download = nullptr;
    m_forced = false;
    QFile::remove(m_localFile);
    QFile::remove(m_signatureFile);
    qWarning() << "update download failed" << errType << errCode;
    if (m_updateDialog)
        m_updateDialog->downloadFailed();
}
