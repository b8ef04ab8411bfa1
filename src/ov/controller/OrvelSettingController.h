#pragma once

#include "controller/OrvelController.h"
#include "task/OrvelUpdateInstaller.h"
#include "utils/OrvelViewIds.h"

#include <QPointer>

#include <functional>

class NxAny;
class OrvelDeviceModel;
class OrvelHttpFileRequest;
class OrvelRequest;
class OrvelSettingModel;
class OrvelSettingWidget;
class OrvelUpdateWidget;
class QWidget;

// Opens the settings window, carries its option changes into the stores, applies the interface
// language for the whole program, and checks for and installs updates.
//
// Update roads, after each sign-in and on the About page's button:
//   forced:   signature, then package, fetched without a window -> verified and unpacked beside the
//             running version on a worker -> "current" names it; the program runs on.
//   optional: dialog -> Yes -> the same fetch with progress -> verified and unpacked -> the dialog
//             is accepted, windows close, and main() starts the launcher once the application is gone.
// Nothing is unpacked or made current before the publisher signature checks out.
class OrvelSettingController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelSettingController(const QString &name = OrvelViewIds::SETTING);
    ~OrvelSettingController() override;

    void setupView(IOrvelView *view) override;
    void releaseView() override;

    // Event handlers.
    void onShowSettingWidget(const QString &event, const NxAny &data);
    void onDeviceDetectComplete(const QString &event, const NxAny &data);
    void onLoginComplete(const QString &event, const NxAny &data);

    void refreshDeviceNames();
    void setAutoRun(bool on);
    void setCaptureMode(int mode);
    void setFaceStickerStatus(bool on);
    void changeLanguage(const QString &language);

    void checkUpdate(bool manual);
    void startDownload(const QString &url);

    // Where versions are installed; the running program's layout unless a test sets another.
    void setInstallLayout(const OrvelUpdateInstaller::Layout &layout) { m_layout = layout; }
    const OrvelUpdateInstaller::Layout &installLayout() const { return m_layout; }
    bool isForced() const { return m_forced; }
    bool isDownloading() const { return m_download != nullptr; }
    OrvelUpdateWidget *updateDialog() const;
    // What ends the program once an optional update is installed: every window closes and the
    // event loop ends. Tests take it instead, since ending the loop would end the test.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    static const char *const kUpdateTitle;
    static QString latestVersionText();
    static QString notVerifiedText();
    static QString notInstalledLayoutText();

    // How long the signature may take to arrive.
    static constexpr int kSignatureTimeoutMs = 30000;

signals:
    // The install of a forced or optional update ended (for tests and logs).
    void updateInstallFinished(bool installed);

public slots:
    void onTimeout();
    void onUpdateCheckSuccess(const QString &response);
    void onUpdateCheckFail(int errType, int errCode, const QString &err);
    void onFileDownloadSuccess(const QString &response);
    void onFileDownloadProgress(float progress);
    void onDownloadQuit();
    void onFileDownloadFail(int errType, int errCode, const QString &err);
    void onSigInstallFinished(OrvelUpdateInstaller::Result result, const QString &version);

private:
    void sendVersionRequest();
    void fetchPackage();
    void failOptionalInstall(const QString &text);

    OrvelDeviceModel *m_deviceModel = nullptr;
    OrvelSettingModel *m_settingModel = nullptr;
    OrvelSettingWidget *m_settingWidget = nullptr;
    QPointer<QWidget> m_parent;
    bool m_openPending = false;

    OrvelRequest *m_versionRequest = nullptr;
    bool m_manual = false;
    QPointer<OrvelUpdateWidget> m_updateDialog;
    OrvelHttpFileRequest *m_download = nullptr;
    bool m_downloaded = false;
    QString m_downloadUrl;
    QString m_localFile;
    QString m_signatureFile;
    bool m_fetchingSignature = false;
    QString m_newVersion;
    bool m_forced = false;
    OrvelUpdateInstaller::Layout m_layout;
    OrvelUpdateInstaller m_installer;
    std::function<void()> m_quit;
};
