#pragma once

#include "model/OrvelLoginInfo.h"
#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

#include <memory>

class SecretKeyStore;
class UserDataProtection;

// Remembers the sign-in form between runs under "login/info" in the user settings: compact JSON
// with the password protected for the current user (Base64 of the protected bytes). Loaded once
// at construction; every sign-in updates the copy in memory and the stored form at once, and the
// stored password once the secret store has answered.
class OrvelLoginModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLoginModel(const QString &name = OrvelViewIds::LOGIN);
    ~OrvelLoginModel() override;

    void loadLoginInfo();
    OrvelLoginInfo getLoginInfo() const;
    void setLoginInfo(const OrvelLoginInfo &info);

    // The secret store models made from now on use; null restores the desktop's secret store.
    static void setKeyStoreForTesting(std::shared_ptr<SecretKeyStore> store);

    static const char *const kSettingsKey;

private:
    void storeForm(const QString &protectedPassword);

    std::unique_ptr<UserDataProtection> protection;
    quint64 formNumber = 0; // the form last given; an older one's late password is dropped
    QString username;
    QString password;
    int shouldRememberPassword = 0;
    int shouldAutoLogin = 0;
    QString avatarUrl;
};
