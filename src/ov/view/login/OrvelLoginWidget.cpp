/*
 * Builds a two-page sign-in form in code and passes the entered name, password and check-box
 * choices on through signals. An attempt runs through onLogin, which checks the input, shows the
 * loading page and emits loginRequested. The answer comes back through showLoginError, or the user
 * leaves by onCancelLogin. Stored details arrive through setLoginInfo, and setRememberedPassword
 * may follow with the password; either can start an attempt by itself. The current page of
 * stakedWidget serves as the state: it tells whether an attempt is running, and several methods
 * test it before acting.
 */
#include "view/login/OrvelLoginWidget.h"

#include "app/OrvelEvents.h"
#include "controller/IOrvelCtroller.h"
#include "http/OrvelImageUtils.h"
#include "http/OrvelHttpErrorCode.h"
#include "utils/OrvelVersion.h"
#include "utils/OrvelViewIds.h"
#include "view/login/OrvelNetworkSettingDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// The sign-in background's pixels, built into the program (see src/CMakeLists.txt).
QImage orvelLoginBackgroundPixels();

namespace {

// Takes two values through arg(): %1 is the font size in pixels, %2 the rule for the rounded
// corners. It sets no text colour, because retranslate gives that through the palette.
const char kEditStyle[] =
    "QLineEdit { font-family: \"Microsoft YaHei\"; font-size: %1px; background: #fcfcfc;"
    " border: 1px solid #888888; %2 padding-left: 14px; padding-right: 14px; }"
    "QLineEdit:focus { border: 1px solid #eb71a4; }";

const char kCheckStyle[] =
    "QCheckBox { font-family: \"Microsoft YaHei\"; font-size: 12px; color: #999999; spacing: 6px; }"
    "QCheckBox::indicator { width: 20px; height: 20px; }"
    "QCheckBox::indicator:unchecked { image: url(:/image/login/check_box.png); }"
    "QCheckBox::indicator:checked { image: url(:/image/login/check_box_checked.png); }"
    "QCheckBox:focus { color: #666666; }";

// The disabled rule stands last: rules of equal weight are settled by order, so a disabled button
// stays grey even when another state matches too.
const char kLoginButtonStyle[] =
    "QPushButton { font-family: \"Microsoft YaHei\"; font-size: 14px; font-weight: bold; color: #ffffff;"
    " background: #eb71a4; border: none; border-radius: 5px; }"
    "QPushButton:hover, QPushButton:pressed, QPushButton:focus { background: #3ea2f1; }"
    "QPushButton:disabled { background: #c6c6c6; }";

const char kCancelButtonStyle[] =
    "QPushButton { font-family: \"Microsoft YaHei\"; font-size: 14px; font-weight: bold; color: #ffffff;"
    " background: #f06450; border: none; border-radius: 5px; }"
    "QPushButton:hover, QPushButton:pressed { background: #ff8379; }";

const char kCloseStyle[] = "QPushButton { border: none; border-image: url(:/image/class/btn_close.png); }";

// The default picture comes from the style sheet and lies behind the label's pixmap, so it shows
// wherever that pixmap is transparent. setAvatar relies on this.
const char kAvatarStyle[] = "border-image: url(:/image/login/default_avatar.png); border-radius: 30px;";

// A page drawn on the background picture, stretched over the whole page, with rounded corners.
class BackgroundPage : public QWidget
{
public:
    // QImage shares its pixels between copies, so the two pages hold one picture in memory.
    explicit BackgroundPage(const QImage &background)
        : m_background(background)
    {
    }

protected:
    // The corners outside the rounded outline are left unpainted. They look cut off because the
    // window has WA_TranslucentBackground; without that attribute they would be filled.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(outline);
        painter.drawImage(rect(), m_background);
    }

private:
    QImage m_background;
};

// Each page needs a close button of its own, since a stacked widget hides the other page with all
// its children. The fixed spot ends at 616 + 20 = 636, 9 pixels short of the 645 wide window.
QPushButton *makeCloseButton(QWidget *page, const char *name)
{
    auto *button = new QPushButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(616, 11, 20, 20);
    button->setStyleSheet(QString::fromLatin1(kCloseStyle));
    button->setCursor(Qt::PointingHandCursor);
    // Keeps the button out of the tab order and stops a click from taking the focus out of a text
    // box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A row of controls placed at a fixed spot of a page.
QHBoxLayout *makeRow(QWidget *page, const char *name, const QRect &geometry, int spacing)
{
    // The caller gets the layout, not this widget, and reaches the widget through parentWidget()
    // when it creates the row's controls. The page owns the row.
    auto *row = new QWidget(page);
    row->setObjectName(QString::fromLatin1(name));
    row->setGeometry(geometry);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Boxes appear from left to right in the order of the calls, because each is appended to the row.
QCheckBox *makeCheckBox(QHBoxLayout *row, const char *name)
{
    auto *box = new QCheckBox(row->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QString::fromLatin1(kCheckStyle));
    box->setCursor(Qt::PointingHandCursor);
    row->addWidget(box);
    return box;
}

// Both pages use the same geometry, so the avatar does not move when the page changes. The label
// is 81 pixels square and the pixmap from setAvatar 80, hence the centring.
QLabel *makeAvatar(QWidget *page, const char *name)
{
    auto *avatar = new QLabel(page);
    avatar->setObjectName(QString::fromLatin1(name));
    avatar->setGeometry(76, 255, 81, 81);
    avatar->setMinimumSize(60, 60);
    avatar->setStyleSheet(QString::fromLatin1(kAvatarStyle));
    avatar->setAlignment(Qt::AlignCenter);
    return avatar;
}

} // namespace

// The order matters: the form must exist before its widgets are connected, and the connections
// must exist before the controller fills the form.
OrvelLoginWidget::OrvelLoginWidget(bool autoLoginAllowed, QWidget *parent)
    : MFramelessWindow(parent)
    , OrvelView(OrvelViewIds::LOGIN)
    , autoLoginAllowed(autoLoginAllowed)
{
    buildForm();
    setAttribute(Qt::WA_TranslucentBackground);
    stakedWidget->setCurrentWidget(loginPage);
    labelErrorMsg->hide();

    connect(btnLogin, &QPushButton::clicked, this, &OrvelLoginWidget::onLogin);
    connect(editMobile, &QLineEdit::returnPressed, this, &OrvelLoginWidget::onLogin);
    connect(editPassword, &QLineEdit::returnPressed, this, &OrvelLoginWidget::onLogin);
    connect(editMobile, &QLineEdit::textChanged, this, &OrvelLoginWidget::onInputChanged);
    connect(editPassword, &QLineEdit::textChanged, this, &OrvelLoginWidget::onInputChanged);
    connect(btnCancelLogin, &QPushButton::clicked, this, &OrvelLoginWidget::onCancelLogin);
    connect(closePushButton, &QPushButton::clicked, this, &OrvelLoginWidget::onClose);
    connect(closePushButtonLoading, &QPushButton::clicked, this, &OrvelLoginWidget::onClose);
    connect(btnNetworkSetting, &QPushButton::clicked, this, &OrvelLoginWidget::onNetworkSetting);

    lblVersion->hide();
    setTitleBar(widgetRoot);
    // widgetRoot fills the whole window and serves as its title bar, so the controls that need
    // their own mouse clicks are listed here. A new control on either page belongs in this list
    // too.
    addClickableWidgets({btnLogin, btnCancelLogin, closePushButton, closePushButtonLoading, editMobile, editPassword,
                         chkAutoLogin, chkRememberPassword, btnNetworkSetting});
    setResizeable(false);
    // The boxes start empty and have sent no textChanged yet, so the button's first state has to
    // be set by hand.
    onInputChanged();

    // Last: the controller fills the form, which may start an automatic sign-in right here.
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelLoginWidget::~OrvelLoginWidget() = default;

QImage OrvelLoginWidget::backgroundPicture()
{
    // The sharper picture where a screen scales, as style sheets and icons choose theirs; at the
    // usual scale the built-in pixels, drawn as they are: nothing to decode or copy at the start.
    if (qApp && qApp->devicePixelRatio() > 1) {
        // The application's ratio is the highest among its screens: with one screen at 1 and
        // another at 1.5, the test sees 1.5 and the sharper picture is used on both.
        QImage sharp(QStringLiteral(":/image/login/login_bg@2x.png"));
        sharp.setDevicePixelRatio(2);
        return sharp;
    }
    return orvelLoginBackgroundPixels();
}

// Creates every widget the other methods use, so it has to run before them. Most controls sit at
// fixed coordinates meant for a window of 645 by 500; the texts come at the end from retranslate.
void OrvelLoginWidget::buildForm()
{
    setObjectName(QStringLiteral("OrvelLoginWidget"));
    resize(645, 500);
    // Minimum and maximum height are both 500, so the height cannot change; the width may lie
    // between 300 and 645.
    setMinimumSize(300, 500);
    setMaximumSize(645, 500);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    widgetRoot = new QFrame(this);
    widgetRoot->setObjectName(QStringLiteral("widgetRoot"));
    outer->addWidget(widgetRoot);
    auto *rootLayout = new QVBoxLayout(widgetRoot);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    stakedWidget = new QStackedWidget(widgetRoot);
    stakedWidget->setObjectName(QStringLiteral("stakedWidget"));
    rootLayout->addWidget(stakedWidget);

    // Sign-in page; both pages draw the one background.
    const QImage background = backgroundPicture();
    loginPage = new BackgroundPage(background);
    loginPage->setObjectName(QStringLiteral("loginPage"));
    stakedWidget->addWidget(loginPage);

    labelAvatar = makeAvatar(loginPage, "labelAvatar");

    editMobile = new QLineEdit(loginPage);
    editMobile->setObjectName(QStringLiteral("editMobile"));
    // The two boxes read as one block: this one covers y 245 to 295 with rounded top corners, and
    // the password box starts at 296 with rounded bottom corners, which leaves a gap of one pixel.
    editMobile->setGeometry(172, 245, 301, 50);
    editMobile->setStyleSheet(QString::fromLatin1(kEditStyle)
                                  .arg(16)
                                  .arg(QStringLiteral("border-top-left-radius: 6px; border-top-right-radius: 6px;")));

    editPassword = new QLineEdit(loginPage);
    editPassword->setObjectName(QStringLiteral("editPassword"));
    editPassword->setGeometry(172, 296, 301, 50);
    editPassword->setEchoMode(QLineEdit::Password);
    editPassword->setStyleSheet(
        QString::fromLatin1(kEditStyle)
            .arg(17)
            .arg(QStringLiteral("border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;")));

    labelErrorMsg = new QLabel(loginPage);
    labelErrorMsg->setObjectName(QStringLiteral("labelErrorMsg"));
    labelErrorMsg->setGeometry(180, 220, 300, 16);
    // Plain text keeps the label from reading a message as rich text if it happens to contain
    // markup.
    labelErrorMsg->setTextFormat(Qt::PlainText);
    labelErrorMsg->setStyleSheet(QStringLiteral("font-size: 11px; color: #f06450;"));

    QHBoxLayout *checkLayout = makeRow(loginPage, "checkRow", QRect(190, 360, 271, 22), 64);
    chkRememberPassword = makeCheckBox(checkLayout, "chkRememberPassword");
    chkAutoLogin = makeCheckBox(checkLayout, "chkAutoLogin");
    checkLayout->addStretch();

    btnLogin = new QPushButton(loginPage);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    // The cancel button on the loading page has this same geometry, so it takes the place of this
    // button when the page changes.
    btnLogin->setGeometry(172, 404, 301, 51);
    btnLogin->setStyleSheet(QString::fromLatin1(kLoginButtonStyle));
    btnLogin->setCursor(Qt::PointingHandCursor);

    QHBoxLayout *networkLayout = makeRow(loginPage, "networkRow", QRect(10, 470, 161, 27), 4);
    btnNetworkSetting = new QPushButton(networkLayout->parentWidget());
    btnNetworkSetting->setObjectName(QStringLiteral("btnNetworkSetting"));
    btnNetworkSetting->setFixedSize(25, 25);
    btnNetworkSetting->setIcon(QIcon(QStringLiteral(":/image/class/icon_setting.png")));
    btnNetworkSetting->setIconSize(QSize(25, 25));
    btnNetworkSetting->setCursor(Qt::PointingHandCursor);
    btnNetworkSetting->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    label = new QLabel(networkLayout->parentWidget());
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("font-size: 12px; color: #999999;"));
    networkLayout->addWidget(btnNetworkSetting);
    networkLayout->addWidget(label);
    networkLayout->addStretch();

    closePushButton = makeCloseButton(loginPage, "closePushButton");

    lblVersion = new QLabel(QString::fromLatin1(orvelVersion()), loginPage);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(560, 475, 80, 16);

    // Loading page.
    loaddingPage = new BackgroundPage(background);
    loaddingPage->setObjectName(QStringLiteral("loaddingPage"));
    stakedWidget->addWidget(loaddingPage);

    labelAvatarLoading = makeAvatar(loaddingPage, "labelAvatarLoading");

    QHBoxLayout *loadingLayout = makeRow(loaddingPage, "loadingRow", QRect(0, 280, 645, 30), 0);
    labelLoading = new QLabel(loadingLayout->parentWidget());
    labelLoading->setObjectName(QStringLiteral("labelLoading"));
    labelLoading->setAlignment(Qt::AlignCenter);
    labelLoading->setStyleSheet(QStringLiteral("font-size: 14px; color: rgb(205,205,205);"));
    loadingLayout->addWidget(labelLoading);

    btnCancelLogin = new QPushButton(loaddingPage);
    btnCancelLogin->setObjectName(QStringLiteral("btnCancelLogin"));
    btnCancelLogin->setGeometry(172, 404, 301, 51);
    btnCancelLogin->setStyleSheet(QString::fromLatin1(kCancelButtonStyle));
    btnCancelLogin->setCursor(Qt::PointingHandCursor);

    closePushButtonLoading = makeCloseButton(loaddingPage, "closePushButtonLoading");

    // The chain follows the sign-in page from top to bottom. The close button is absent because it
    // takes no focus.
    setTabOrder(editMobile, editPassword);
    setTabOrder(editPassword, chkRememberPassword);
    setTabOrder(chkRememberPassword, chkAutoLogin);
    setTabOrder(chkAutoLogin, btnLogin);
    setTabOrder(btnLogin, btnNetworkSetting);
    // Has to come last, since it writes to widgets of both pages.
    retranslate();
}

// Holds the translated texts in one place, so that a language change at run time can set them
// again. A new control with a text needs its line here.
void OrvelLoginWidget::retranslate()
{
    setWindowTitle(tr("Login"));
    editMobile->setPlaceholderText(tr("Email"));
    editPassword->setPlaceholderText(tr("Password"));
    chkRememberPassword->setText(tr("Remember Me"));
    chkAutoLogin->setText(tr("Auto Login"));
    btnLogin->setText(tr("Login"));
    label->setText(tr("Network Setting"));
    labelLoading->setText(tr("loading..."));
    btnCancelLogin->setText(tr("Cancel"));
    btnNetworkSetting->setToolTip(tr("Network Setting"));
    // Text colours through the palette: a style-sheet colour would paint the placeholders as dark
    // as typed text, and an empty box has to read as empty.
    for (QLineEdit *edit : {editMobile, editPassword}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, QColor(0x55, 0x55, 0x55));
        palette.setColor(QPalette::PlaceholderText, QColor(0xb4, 0xb4, 0xb4));
        edit->setPalette(palette);
    }
    // isHidden tells whether the label itself was hidden, whereas isVisible would also be false
    // while the loading page covers it. The message is rebuilt from the stored code or the cancel
    // flag, as the old text cannot be translated back.
    if (!labelErrorMsg->isHidden())
        labelErrorMsg->setText(cancelledShown ? tr("cancel login") : errorText(lastErrorCode));
}

void OrvelLoginWidget::changeEvent(QEvent *event)
{
    // Qt sends LanguageChange when a translator is installed or removed; the base class sees the
    // event first, as it does for the other kinds of change.
    MFramelessWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void OrvelLoginWidget::keyPressEvent(QKeyEvent *event)
{
    // Keyboard use beyond the two boxes: Return on the check boxes or the button signs in,
    // Escape on the loading page cancels.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The page test keeps Return on the loading page from starting a second attempt while the
    // first is running.
    if (enter && stakedWidget->currentWidget() == loginPage) {
        onLogin();
        return;
    }
    if (event->key() == Qt::Key_Escape && isLoadingPageShown()) {
        onCancelLogin();
        return;
    }
    // Other keys, and these two on the wrong page, keep the base class's handling.
    MFramelessWindow::keyPressEvent(event);
}

// Spaces are removed from copies just for this test: a box holding three spaces counts as empty,
// while "a b" counts as filled. onLogin sends the text as typed, spaces included.
bool OrvelLoginWidget::isInputValid() const
{
    QString name = editMobile->text();
    QString secret = editPassword->text();
    name.remove(QLatin1Char(' '));
    secret.remove(QLatin1Char(' '));
    return !name.isEmpty() && !secret.isEmpty();
}

bool OrvelLoginWidget::isLoadingPageShown() const
{
    return stakedWidget->currentWidget() == loaddingPage;
}

// Null before the first opening and again after the dialog is closed, because the dialog deletes
// itself and the QPointer then clears.
OrvelNetworkSettingDialog *OrvelLoginWidget::networkSettingDialog() const
{
    return networkDialog;
}

// A connected loginRequested signal stands for a bound controller. Any receiver counts, so a
// connection made for another purpose would let onLogin proceed to the loading page.
bool OrvelLoginWidget::hasController() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&OrvelLoginWidget::loginRequested));
}

void OrvelLoginWidget::onInputChanged()
{
    btnLogin->setEnabled(isInputValid());
}

// Reached from the button, from Return in a text box, from keyPressEvent and from the automatic
// sign-in, so it checks the conditions itself. Without a receiver for the signal it stops here,
// since nobody could take the loading page away again.
void OrvelLoginWidget::onLogin()
{
    if (!btnLogin->isEnabled() || !isInputValid() || !hasController())
        return;
    OrvelLoginInfo info;
    info.username = editMobile->text();
    info.password = editPassword->text();
    // The choices travel as 1 or 0, and setLoginInfo compares with exactly 1 when it reads them
    // back.
    info.shouldRememberPassword = chkRememberPassword->isChecked() ? 1 : 0;
    info.shouldAutoLogin = chkAutoLogin->isChecked() ? 1 : 0;
    // The loading page comes first, so that an outcome reported at once can take it away again.
    stakedWidget->setCurrentWidget(loaddingPage);
    // Moves the keyboard away from the page that has just been hidden.
    btnCancelLogin->setFocus();
    emit loginRequested(info);
}

// A receiver of the signal may delete this window, so the QPointer is checked before any member is
// used again. If the window is still there, it returns to the form by itself and does not wait for
// an answer.
void OrvelLoginWidget::onCancelLogin()
{
    QPointer<OrvelLoginWidget> self(this);
    emit cancelLoginRequested();
    if (!self)
        return;
    stakedWidget->setCurrentWidget(loginPage);
    editPassword->setFocus();
}

void OrvelLoginWidget::onClose()
{
    // Ends the program; a sign-in still under way is simply dropped with it.
    OrvelEvents::dispatch(OrvelEvents::APP_QUIT_EVENT);
}

// At most one dialog exists at a time: a second click raises the open one. The pointer needs no
// reset, because closing deletes the dialog and clears it.
void OrvelLoginWidget::onNetworkSetting()
{
    if (networkDialog) {
        networkDialog->raise();
        return;
    }
    auto *dialog = new OrvelNetworkSettingDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    networkDialog = dialog;
    // show() returns at once, so no nested event loop runs here; the modality set above blocks the
    // other windows instead.
    dialog->show();
}

// Fills the form, then either waits for the password or decides at once about the automatic
// sign-in. With auto login stored as 1 but autoLoginAllowed false, the form is filled and the user
// has to press the button.
void OrvelLoginWidget::setLoginInfo(const OrvelLoginInfo &info, bool passwordPending)
{
    editMobile->setText(info.username);
    chkRememberPassword->setChecked(info.shouldRememberPassword == 1);
    chkAutoLogin->setChecked(info.shouldAutoLogin == 1);
    // Without the remember choice the password box is left as it is, not emptied.
    if (info.shouldRememberPassword == 1)
        editPassword->setText(info.password);
    btnLogin->setEnabled(isInputValid());
    if (editMobile->text().isEmpty())
        editMobile->setFocus();
    else
        editPassword->setFocus();
    // Both values are kept for setRememberedPassword, which compares them with the form as it
    // stands when the password arrives.
    awaitingPassword = passwordPending;
    rememberedUser = info.username;
    if (passwordPending)
        return;
    if (info.shouldAutoLogin == 1 && autoLoginAllowed)
        onLogin();
}

// Works once for each pending setLoginInfo: the flag is cleared before the other checks, so a late
// or repeated call changes nothing.
void OrvelLoginWidget::setRememberedPassword(const QString &password)
{
    if (!awaitingPassword)
        return;
    awaitingPassword = false;
    // The user has moved on meanwhile: signing in already, typing a password of their own, or
    // another user's name.
    if (stakedWidget->currentWidget() != loginPage || !editPassword->text().isEmpty()
        || editMobile->text() != rememberedUser)
        return;
    // Unticking the remember box while the password was being read also turns the password down.
    if (!chkRememberPassword->isChecked() || password.isEmpty())
        return;
    editPassword->setText(password);
    btnLogin->setEnabled(isInputValid());
    // Reads the check box and not the stored setting, so a choice changed during the wait counts.
    if (chkAutoLogin->isChecked() && autoLoginAllowed)
        onLogin();
}

// Static and without side effects, so retranslate can ask again for the same code in the new
// language.
QString OrvelLoginWidget::errorText(int errCode)
{
    switch (errCode) {
    case 404:
        return tr("user not exist");
    case 410:
        return tr("wrong password");
    case 500:
        return tr("Get Agora certification failure");
    case 501:
        return tr("Get Agora config failure");
    case OrvelHttpErrorCode::TRANSFER:
        return tr("request out of time,please check out your network!");
    case OrvelHttpErrorCode::JSON_PARSE:
        return tr("wrong server response");
    default:
        // Codes without a text of their own are shown as a number and not translated: 403 gives
        // "login failed ! error code : [403] ".
        return QStringLiteral("login failed ! error code : [%1] ").arg(errCode);
    }
}

// The error code alone picks the message; the type and the server's text are ignored. The code is
// stored and the cancel flag cleared so that a later language change rebuilds this message and not
// an older one.
void OrvelLoginWidget::showLoginError(int, int errCode, const QString &)
{
    stakedWidget->setCurrentWidget(loginPage);
    lastErrorCode = errCode;
    cancelledShown = false;
    labelErrorMsg->setText(errorText(errCode));
    labelErrorMsg->show();
    editPassword->setFocus();
}

// Leaves the current page alone, as onCancelLogin does the switch. The flag takes precedence over
// a code left from an earlier failure when the text is rebuilt.
void OrvelLoginWidget::showLoginCancelled()
{
    cancelledShown = true;
    labelErrorMsg->setText(tr("cancel login"));
    labelErrorMsg->show();
}

// Shows the picture as a circle on both pages. If it cannot be read, the pixmap stays fully
// transparent and the default avatar from the style sheet shows through.
void OrvelLoginWidget::setAvatar(const QString &path)
{
    QImage circle(80, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area outside the circle has to be cleared first.
    circle.fill(Qt::transparent);
    const QImage picture = OrvelImageUtils::readImage(path);
    if (!picture.isNull()) {
        QPainter painter(&circle);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addEllipse(QRectF(0, 0, 80, 80));
        painter.setClipPath(clip);
        // The picture is fitted to the square without keeping its proportions: one of 160 by 80 is
        // squeezed to half its width. Scaling before drawing gives a smoother result for large
        // pictures.
        painter.drawImage(QRect(0, 0, 80, 80),
                          picture.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    const QPixmap pixmap = QPixmap::fromImage(circle);
    labelAvatar->setPixmap(pixmap);
    labelAvatarLoading->setPixmap(pixmap);
}
