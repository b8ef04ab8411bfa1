#pragma once

#include "model/OrvelLoginInfo.h"
#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

#include <memory>

class QTimer;
class SecretKeyStore;
class UserDataProtection;

// Remembers the sign-in form between runs under "login/info" in the user settings: compact JSON
// with the password protected for the current user (Base64 of the protected bytes). Loaded once
// at construction; every sign-in updates the copy in memory and the stored form at once, and the
// stored password once the secret store has answered.
//
// The remembered password is opened with a key from the secret store, which may wait for its user
// (a keyring's first prompt) or never answer: the form is there at once, the password follows with
// rememberedPasswordReady, or comes empty once the wait limit has passed.
class OrvelLoginModel : public OrvelModel
{
    Q_OBJECT
public:
    // How long the remembered password is waited for.
    static constexpr int kPasswordWaitMs = 10000;

    explicit OrvelLoginModel(const QString &name = OrvelViewIds::LOGIN, int passwordWaitMs = kPasswordWaitMs);
    ~OrvelLoginModel() override;

    void loadLoginInfo();
    OrvelLoginInfo getLoginInfo() const;
    // A form given here replaces the remembered one, and a password still awaited is dropped.
    void setLoginInfo(const OrvelLoginInfo &info);
    // True while the remembered password is awaited from the secret store.
    bool isPasswordPending() const { return passwordPending; }

    // The secret store models made from now on use; null restores the desktop's secret store.
    static void setKeyStoreForTesting(std::shared_ptr<SecretKeyStore> store);

    static const char *const kSettingsKey;

signals:
    // The wait for the remembered password is over: the password, or empty when it could not be
    // opened or the store did not answer in time. Not sent when a new form came first.
    void rememberedPasswordReady(const QString &password);

private:
    void storeForm(const QString &protectedPassword);
    void finishPasswordWait();

    std::unique_ptr<UserDataProtection> protection;
    quint64 formNumber = 0; // the form last given; an older one's late password is dropped
    quint64 loadNumber = 0; // the stored form last loaded; an older load's late password is dropped
    bool passwordPending = false;
    QTimer *passwordWait = nullptr;
    QString username;
    QString password;
    int shouldRememberPassword = 0;
    int shouldAutoLogin = 0;
    QString avatarUrl;
};
