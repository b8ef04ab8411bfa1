#pragma once

#include "model/OrvelLoginInfo.h"
#include "view/common/MFramelessWindow.h"
#include "view/common/OrvelView.h"

#include <QPointer>

class OrvelNetworkSettingDialog;
class QCheckBox;
class QFrame;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The sign-in window ("orvel_login"): e-mail and password, "Remember Me" and "Auto Login", a
// loading page while the sign-in runs, failures as a short text, the user's avatar as a circle and
// the way to the server-line dialog. Every spot but its controls drags the window.
class OrvelLoginWidget : public MFramelessWindow, public OrvelView
{
    Q_OBJECT
public:
    // autoLoginAllowed: true only for the window opened at program start.
    explicit OrvelLoginWidget(bool autoLoginAllowed, QWidget *parent = nullptr);
    ~OrvelLoginWidget() override;

    // passwordPending: the remembered password is still being read; it comes with
    // setRememberedPassword, and an automatic sign-in waits for it.
    virtual void setLoginInfo(const OrvelLoginInfo &info, bool passwordPending = false);
    // The remembered password once read (empty when it could not be): fills the password box unless
    // the user has typed one meanwhile, then signs in if the form asks for an automatic sign-in.
    void setRememberedPassword(const QString &password);
    virtual void showLoginError(int errType, int errCode, const QString &err);
    void showLoginCancelled();
    void setAvatar(const QString &path);

    // The text shown for a failure code.
    static QString errorText(int errCode);
    // The background both pages draw, for the screens the program runs on.
    static QImage backgroundPicture();

    bool isInputValid() const;
    bool isLoadingPageShown() const;
    OrvelNetworkSettingDialog *networkSettingDialog() const;

signals:
    // The window asks; its controller (connected when it binds the window) answers through the
    // calls above. Without a controller the window stays on its form.
    void loginRequested(const OrvelLoginInfo &info);
    void cancelLoginRequested();

public slots:
    void onInputChanged();
    void onLogin();
    void onCancelLogin();
    void onClose();
    void onNetworkSetting();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void retranslate();

    bool hasController() const;

    const bool autoLoginAllowed;
    bool awaitingPassword = false;
    QString rememberedUser; // whose password is awaited

    QFrame *widgetRoot = nullptr;
    QStackedWidget *stakedWidget = nullptr;
    QWidget *loginPage = nullptr;
    QWidget *loaddingPage = nullptr;
    QLabel *labelAvatar = nullptr;
    QLineEdit *editMobile = nullptr;
    QLineEdit *editPassword = nullptr;
    QLabel *labelErrorMsg = nullptr;
    QCheckBox *chkRememberPassword = nullptr;
    QCheckBox *chkAutoLogin = nullptr;
    QPushButton *btnLogin = nullptr;
    QPushButton *btnNetworkSetting = nullptr;
    QLabel *label = nullptr;
    QPushButton *closePushButton = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *labelAvatarLoading = nullptr;
    QLabel *labelLoading = nullptr;
    QPushButton *btnCancelLogin = nullptr;
    QPushButton *closePushButtonLoading = nullptr;
    int lastErrorCode = 0;
    bool cancelledShown = false;
    QPointer<OrvelNetworkSettingDialog> networkDialog;
};
