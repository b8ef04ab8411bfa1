/*
 * Runs one sign-in at a time and turns a usable answer into the session's own user and a switch to
 * the home window. The request pointer is the lock: login sets it, and the success, fail and quit
 * handlers clear it before doing anything else. The local edition role picks both the service call
 * and the home view. The window can be released or replaced while a request is under way, so the
 * handlers test it before reporting to it, and a sign-in can complete without one.
 */
#include "controller/OrvelLoginController.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpErrorType.h"
#include "http/OrvelRequest.h"
#include "log/OrvelLogger.h"
#include "model/OrvelLoginModel.h"
#include "model/OrvelUserInfo.h"
#include "task/OrvelCopyDirThread.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelJson.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/login/OrvelLoginWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using OrvelJson::textOf;

OrvelLoginController::OrvelLoginController(const QString &name)
    : OrvelController(name)
{
    model = dynamic_cast<OrvelLoginModel *>(getModel());
    // The connection belongs to the model, not to one window, so the password goes to whichever
    // window is bound when it arrives.
    if (model)
        connect(model, &OrvelLoginModel::rememberedPasswordReady, this, [this](const QString &password) {
            if (window)
                window->setRememberedPassword(password);
        });
}

OrvelLoginController::~OrvelLoginController() = default;

QString OrvelLoginController::homeViewFor(int role)
{
    switch (role) {
    case OrvelRole::TEACHER:
        return OrvelViewIds::TEA_SCHEDULE;
    case OrvelRole::STUDENT:
        return OrvelViewIds::STU_SCHEDULE;
    case OrvelRole::ADMIN:
        return OrvelViewIds::ADMIN_SCHEDULE;
    default:
        return QString();
    }
}

void OrvelLoginController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
    // Drops the links of the window bound before; binding the same window twice would otherwise
    // deliver each of its signals twice.
    if (window)
        window->disconnect(this);
    window = dynamic_cast<OrvelLoginWidget *>(v);
    if (!window)
        return;
    // Before the form is filled: filling it may start an automatic sign-in.
    connect(window, &OrvelLoginWidget::loginRequested, this, &OrvelLoginController::login);
    connect(window, &OrvelLoginWidget::cancelLoginRequested, this, &OrvelLoginController::cancelLogin);
    // The member may be cleared or point to another window once setLoginInfo returns, so the rest
    // of the method works on its own guarded pointer to the window being filled.
    QPointer<OrvelLoginWidget> bound = window;
    if (model)
        bound->setLoginInfo(model->getLoginInfo(), model->isPasswordPending());
    // setLoginInfo may start an automatic sign-in, whose outcome may already have replaced the window.
    if (!bound)
        return;
    const QString avatar = OrvelIniValue::getNormalValue(QStringLiteral("app/avatar")).toString();
    if (!avatar.isEmpty() && QFileInfo(avatar).isFile())
        bound->setAvatar(avatar);
}

// Leaves a running request alone: its outcome is still handled, only without a window to show it.
void OrvelLoginController::releaseView()
{
    OrvelController::releaseView();
    if (window)
        window->disconnect(this);
    window = nullptr;
}

void OrvelLoginController::flushDnsCache()
{
    // Linux keeps no resolver cache of its own for us to flush (a local caching resolver, if any,
    // belongs to the system), and no shell command is run for it.
}

void OrvelLoginController::login(const OrvelLoginInfo &info)
{
    flushDnsCache();
    // A second call during a sign-in is dropped before the model is touched, so the stored form
    // stays the one that was sent.
    if (request)
        return;
    // Stores the form without waiting for the secret store.
    if (model)
        model->setLoginInfo(info);

    OrvelRequest *started = nullptr;
    switch (OrvelHelper::getRoleType()) {
    case OrvelRole::TEACHER:
        started = OrvelHttpApi::requestTeacherLogin(info.username, info.password);
        break;
    case OrvelRole::STUDENT:
        started = OrvelHttpApi::requestStudentLogin(info.username, info.password);
        break;
    case OrvelRole::ADMIN:
        started = OrvelHttpApi::requestUserLogin(info.username, info.password);
        break;
    default:
        break;
    }
    if (!started) {
        // Nothing is under way: the window must not wait on its loading page for an outcome.
        qWarning() << "sign-in not started for role" << OrvelHelper::getRoleType();
        if (window)
            window->showLoginError(HTTP_ERROR_NETWORK, kNotStartedCode, QString());
        return;
    }
    // From here on further calls to login are turned away. Being a QPointer, the lock also opens
    // if the request object is destroyed without reporting an outcome.
    request = started;
    connect(started, &OrvelRequest::onSuccess, this, &OrvelLoginController::onLoginSuccess);
    connect(started, &OrvelRequest::onFail, this, &OrvelLoginController::onLoginFail);
    connect(started, &OrvelRequest::onQuit, this, &OrvelLoginController::onLoginQuit);
}

// Does not clear request itself; onLoginQuit does, so a new sign-in stays barred until the quit is
// reported.
void OrvelLoginController::cancelLogin()
{
    if (request)
        request->quit();
}

void OrvelLoginController::onLoginSuccess(const QString &response)
{
    request = nullptr;
    // Text that is not a JSON object parses to an empty one, so broken answers need no check of
    // their own: data is then undefined and fails the isObject test below, as {"data": []} does.
    const QJsonObject answer = QJsonDocument::fromJson(response.toUtf8()).object();
    const QJsonValue dataValue = answer.value(QStringLiteral("data"));
    const QJsonObject data = dataValue.toObject();
    const QString uid = textOf(data, "id");
    // An answer without a user is no sign-in, whatever its envelope said.
    if (!dataValue.isObject() || uid.isEmpty()) {
        qWarning() << "sign-in answer without a user";
        if (window)
            window->showLoginError(HTTP_ERROR_JSON, kWrongResponseCode, QStringLiteral("wrong server response"));
        return;
    }

    const int role = OrvelHelper::getRoleType();
    OrvelUserInfo user;
    user.uid = uid;
    user.nickname = textOf(data, "nickname");
    user.mobile = textOf(data, "mobile");
    user.email = textOf(data, "email");
    user.qq = textOf(data, "qq");
    user.avatarUrl = textOf(data, "avatar");
    user.source = textOf(data, "source");
    user.likeCount = 0;
    user.isSelf = true;
    user.role = role;
    // The cached file is named after the URL's hash, never after the service's text itself.
    if (!user.avatarUrl.isEmpty())
        user.avatarLocalPath = OrvelImageUtils::localPathFor(user.avatarUrl);
    // The previous own user goes first, so signing in again as someone else does not leave two.
    // Both steps precede the events below, whose receivers can then find the user in the session.
    OrvelSessionData::instance().removeSelfUser();
    OrvelSessionData::instance().addUser(user);
    qInfo() << "signed in as user" << uid;

    OrvelLogger::instance().checkUpload();

    const QString home = homeViewFor(role);
    if (!home.isEmpty())
        OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, home);
    OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
    copyAnimationResource();
}

void OrvelLoginController::onLoginFail(int errType, int errCode, const QString &err)
{
    request = nullptr;
    if (window)
        window->showLoginError(errType, errCode, err);
}

void OrvelLoginController::onLoginQuit()
{
    request = nullptr;
    if (window)
        window->showLoginCancelled();
}

// The MD5 of app.js stands for the whole folder: if the target's copy matches, nothing is copied,
// even where other files differ. copyWorker is not reset here after a copy, so one controller
// starts at most one. The target path is joined without a slash and has to end in one, unlike the
// source.
void OrvelLoginController::copyAnimationResource()
{
    const QString source = QCoreApplication::applicationDirPath() + QStringLiteral("/animation/dist");
    const QString target = OrvelHelper::getAnimationPath();
    const QString sourceMd5 = OrvelHelper::getFileMd5(source + QStringLiteral("/app.js"));
    if (OrvelHelper::checkFileMd5(target + QStringLiteral("app.js"), sourceMd5) || copyWorker)
        return;
    copyWorker = new OrvelCopyDirThread(this);
    copyWorker->startCopy(source, target);
}
