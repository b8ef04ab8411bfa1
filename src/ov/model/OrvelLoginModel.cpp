#include "model/OrvelLoginModel.h"

#include "utils/OrvelJson.h"
#include "utils/OrvelIniValue.h"

#include "KeychainKeyStore.h"
#include "UserDataProtection.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

const char *const OrvelLoginModel::kSettingsKey = "login/info";

namespace {
std::shared_ptr<SecretKeyStore> &testKeyStore()
{
    static std::shared_ptr<SecretKeyStore> store;
    return store;
}

std::shared_ptr<SecretKeyStore> keyStore()
{
    if (testKeyStore())
        return testKeyStore();
    return std::make_shared<KeychainKeyStore>(QStringLiteral("tarvo"));
}

using OrvelJson::numberOf;
using OrvelJson::textOf;
} // namespace

OrvelLoginModel::OrvelLoginModel(const QString &name, int passwordWaitMs)
    : OrvelModel(name)
    , protection(std::make_unique<UserDataProtection>(keyStore(), QStringLiteral("login-password-key")))
    , passwordWait(new QTimer(this))
{
    passwordWait->setSingleShot(true);
    passwordWait->setInterval(passwordWaitMs);
    connect(passwordWait, &QTimer::timeout, this, [this] {
        qWarning() << "remembered password not restored: the secret store did not answer in time";
        finishPasswordWait();
    });
    loadLoginInfo();
}

OrvelLoginModel::~OrvelLoginModel() = default;

void OrvelLoginModel::setKeyStoreForTesting(std::shared_ptr<SecretKeyStore> store)
{
    testKeyStore() = std::move(store);
}

void OrvelLoginModel::loadLoginInfo()
{
    const QString text = OrvelIniValue::getUserValue(QLatin1String(kSettingsKey)).toString();
    if (text.isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) {
        qWarning() << "remembered sign-in form is unreadable; starting with an empty form";
        return;
    }
    const QJsonObject object = doc.object();
    const quint64 load = ++loadNumber;
    avatarUrl = textOf(object, "avatarUrl");
    username = textOf(object, "username");
    shouldAutoLogin = numberOf(object, "shouldAutoLogin");
    shouldRememberPassword = numberOf(object, "shouldRememberPassword");

    // Only what we protected ourselves is taken back; anything else (altered data, a key that is
    // gone) leaves the password empty rather than putting stored bytes into the password box.
    password.clear();
    const QByteArray stored = QByteArray::fromBase64(textOf(object, "password").toLatin1());
    if (stored.isEmpty())
        return;
    passwordPending = true;
    passwordWait->start();
    protection->unprotectAsync(stored, this, [this, load](bool ok, const QByteArray &plain, const QString &error) {
        // Too late, or a newer form or load has taken its place.
        if (!passwordPending || load != loadNumber)
            return;
        if (ok)
            password = QString::fromUtf8(plain);
        else
            qWarning() << "remembered password not restored:" << error;
        finishPasswordWait();
    });
}

void OrvelLoginModel::finishPasswordWait()
{
    passwordPending = false;
    passwordWait->stop();
    emit rememberedPasswordReady(password);
}

OrvelLoginInfo OrvelLoginModel::getLoginInfo() const
{
    OrvelLoginInfo info;
    info.username = username;
    info.password = password;
    info.shouldRememberPassword = shouldRememberPassword;
    info.shouldAutoLogin = shouldAutoLogin;
    info.avatarUrl = avatarUrl;
    return info;
}

void OrvelLoginModel::setLoginInfo(const OrvelLoginInfo &info)
{
    username = info.username;
    password = info.password;
    shouldRememberPassword = info.shouldRememberPassword;
    shouldAutoLogin = info.shouldAutoLogin;
    const quint64 form = ++formNumber;
    passwordPending = false;
    passwordWait->stop();

    // The form goes to the settings at once, its password only once the secret store has
    // protected it: the store may wait for the user (a keyring's first prompt) or never answer,
    // and the sign-in must not wait with it. Without a store the password is not stored at all,
    // never in the clear.
    storeForm(QString());
    if (password.isEmpty())
        return;
    protection->protectAsync(password.toUtf8(), this,
                             [this, form](bool ok, const QByteArray &sealed, const QString &error) {
                                 if (!ok) {
                                     qWarning() << "password not remembered, no secret store:" << error;
                                     return;
                                 }
                                 // A later form has replaced this one meanwhile; it stores its own.
                                 if (form != formNumber)
                                     return;
                                 storeForm(QString::fromLatin1(sealed.toBase64()));
                             });
}

void OrvelLoginModel::storeForm(const QString &protectedPassword)
{
    QJsonObject object;
    object.insert(QStringLiteral("avatarUrl"), avatarUrl);
    object.insert(QStringLiteral("password"), protectedPassword);
    object.insert(QStringLiteral("shouldAutoLogin"), shouldAutoLogin);
    object.insert(QStringLiteral("shouldRememberPassword"), shouldRememberPassword);
    object.insert(QStringLiteral("username"), username);
    OrvelIniValue::setUserValue(QLatin1String(kSettingsKey),
                                QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}
