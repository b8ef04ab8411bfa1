#pragma once

#include "controller/OrvelController.h"
#include "http/OrvelHttpErrorCode.h"
#include "model/OrvelLoginInfo.h"
#include "utils/OrvelViewIds.h"

#include <QPointer>

class OrvelCopyDirThread;
class OrvelLoginModel;
class OrvelLoginWidget;
class OrvelRequest;

// Carries one sign-in from the sign-in window to the service and back: stores the form, sends the
// edition's sign-in request, and on success records the user, starts the upload of earlier logs
// and switches to the edition's home window.
class OrvelLoginController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLoginController(const QString &name = OrvelViewIds::LOGIN);
    ~OrvelLoginController() override;

    void setupView(IOrvelView *view) override;
    void releaseView() override;

    void login(const OrvelLoginInfo &info);
    void cancelLogin();
    void copyAnimationResource();

    bool isLoginPending() const { return !request.isNull(); }
    // The home window of an edition role ("" for an unknown role).
    static QString homeViewFor(int role);

    // The error code shown when the answer is not a usable sign-in (no data, no user id).
    static constexpr int kWrongResponseCode = OrvelHttpErrorCode::JSON_PARSE;
    // The error code shown when no request could be started (unknown edition role).
    static constexpr int kNotStartedCode = -1;

public slots:
    void onLoginSuccess(const QString &response);
    void onLoginFail(int errType, int errCode, const QString &err);
    void onLoginQuit();

private:
    void flushDnsCache();

    OrvelLoginModel *model = nullptr;
    QPointer<OrvelLoginWidget> window;
    QPointer<OrvelRequest> request;
    OrvelCopyDirThread *copyWorker = nullptr;
};
