/*
 * Turns an asynchronous sign-in request into a blocking call: a local event loop runs until the
 * request finishes or 15 s pass, then the JSON answer fills the user record.
 */
#include "SignInSupport.h"

#include "http/OrvelImageUtils.h"
#include "http/OrvelRequest.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace SignInSupport {

OrvelUserInfo signIn(OrvelRequest *request, int role)
{
    QString answer;
    bool done = false;
    QEventLoop loop;
    QObject::connect(request, &OrvelRequest::onSuccess, [&](const QString &response) { answer = response; });
    QObject::connect(request, &OrvelRequest::onFinish, &loop, [&] { done = true; loop.quit(); });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    // A quit() before exec() would be lost, so a finish already seen skips the loop.
    if (!done)
        loop.exec();
    OrvelUserInfo user;
    if (answer.isEmpty())
        return user;
    const QJsonObject data = QJsonDocument::fromJson(answer.toUtf8()).object().value(QLatin1String("data")).toObject();
    // Going through QVariant accepts a number as well as a string: 30001 and "30001" both give
    // "30001".
    user.uid = data.value(QLatin1String("id")).toVariant().toString();
    user.nickname = data.value(QLatin1String("nickname")).toString();
    user.avatarUrl = data.value(QLatin1String("avatar")).toString();
    user.avatarLocalPath = OrvelImageUtils::localPathFor(user.avatarUrl);
    user.isSelf = true;
    user.role = role;
    return user;
}

} // namespace SignInSupport
