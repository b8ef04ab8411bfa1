// The sign-in window offscreen, driven with QTest keys and clicks: when the sign-in can start,
// automatic sign-in, the failure texts, the avatar circle, cancel and close.
#include "LoginFixture.h"

#include "app/OrvelViewManager.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelViewIds.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelTranslator.h"
#include "view/login/OrvelLoginWidget.h"
#include "view/login/OrvelNetworkSettingDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {
template <typename T> T *part(QWidget *window, const char *name)
{
    // The lookup needs both the object name and the type to match, so a widget that was renamed or
    // changed to another class also gives null here.
    T *widget = window->findChild<T *>(QString::fromLatin1(name));
    // Callers use the result at once, so a missing widget ends the program here instead of at a
    // null pointer. QVERIFY cannot serve in this place, because it leaves with a bare return and
    // this function has to return a value.
    if (!widget)
        qFatal("no %s in the sign-in window", name);
    return widget;
}
} // namespace

class tst_loginwidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void formLayout();
    void inputValidity_data();
    void inputValidity();
    void returnKeySignsIn();
    void automaticSignIn_data();
    void automaticSignIn();
    void viewManagerAllowsAutomaticSignInOnlyAtStart_data();
    void viewManagerAllowsAutomaticSignInOnlyAtStart();
    void unknownViewShowsNoWindow();
    void errorTexts_data();
    void errorTexts();
    void avatarCircle();
    void pagesDrawTheBackgroundArtwork();
    void cancelReturnsToForm();
    void closeEndsProgram();
    void networkButtonOpensDialog();
    void languageSwitch();

private:
    void typeForm(const QString &user, const QString &password);

    // Declared before the window, so that the window, destroyed in reverse order, goes first if a
    // run ends early.
    StandInService standin;
    std::unique_ptr<OrvelLoginWidget> window;
};

void tst_loginwidget::cleanupTestCase()
{
    // Runs once after the last test function, when cleanup() has already dropped the window and
    // cancelled its sign-in.
    LoginFixture::release();
}

void tst_loginwidget::initTestCase()
{
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(DeployStandIn::use(standin));
    // A failed check in initTestCase() skips the test functions, so they can use the controller
    // without checking it again.
    QVERIFY(LoginFixture::controller());
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
}

void tst_loginwidget::init()
{
    // Qt Test calls init() for each data row as well, so counts such as "one login request" start
    // from nothing in each row.
    QVERIFY(standin.reset());
    // Every sign-in in this test waits, so that the window stays and can be looked at.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/login"}, {"hang", true}}));
    // Has to come before the window is made: the window fills its boxes from the model while it is
    // constructed, and a form saved by the previous test would show up in it.
    LoginFixture::model()->setLoginInfo(LoginFixture::form(QString(), QString()));
    // The argument tells the window whether it belongs to the program's start. With false it does
    // not sign in by itself; automaticSignIn() makes its own window to test the other case.
    window = std::make_unique<OrvelLoginWidget>(false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_loginwidget::cleanup()
{
    LoginFixture::controller()->cancelLogin();
    window.reset();
    QVERIFY(standin.reset());
    // The cancelled request ends through the event loop, so this polls. A sign-in still pending in
    // the shared controller would disturb the next test function, which expects to start from an
    // idle one.
    QTRY_VERIFY(!LoginFixture::controller()->isLoginPending());
}

// Enters text through key events, as a user would, after clearing what an earlier call left. For
// example, closeEndsProgram() can refill the form without appending to old text.
void tst_loginwidget::typeForm(const QString &user, const QString &password)
{
    auto *mobile = part<QLineEdit>(window.get(), "editMobile");
    auto *secret = part<QLineEdit>(window.get(), "editPassword");
    mobile->clear();
    secret->clear();
    QTest::keyClicks(mobile, user);
    QTest::keyClicks(secret, password);
}

void tst_loginwidget::formLayout()
{
    QCOMPARE(window->size(), QSize(645, 500));
    QCOMPARE(window->minimumSize(), QSize(300, 500));
    QCOMPARE(window->windowTitle(), QStringLiteral("Login"));
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!window->isResizeable());
    QVERIFY(!window->isLoadingPageShown());
    // isHidden() is true only for a widget hidden itself, while !isVisible() would also hold if
    // merely a parent were hidden.
    QVERIFY(part<QLabel>(window.get(), "labelErrorMsg")->isHidden());
    QVERIFY(part<QLabel>(window.get(), "lblVersion")->isHidden());
    QCOMPARE(part<QLineEdit>(window.get(), "editMobile")->geometry(), QRect(172, 245, 301, 50));
    QCOMPARE(part<QPushButton>(window.get(), "btnLogin")->geometry(), QRect(172, 404, 301, 51));
    QCOMPARE(part<QLineEdit>(window.get(), "editPassword")->echoMode(), QLineEdit::Password);
    QVERIFY(!part<QPushButton>(window.get(), "btnLogin")->isEnabled());

    // Drags on the avatar and on the "Network Setting" text; the controls keep their clicks.
    auto at = [this](const char *name) {
        // Hands hitTest() the centre of the named widget in window coordinates. The checks below
        // expect 2 where the window can be dragged and 0 where a control takes the click.
        QWidget *w = part<QWidget>(window.get(), name);
        return window->hitTest(w->mapTo(window.get(), w->rect().center()));
    };
    QCOMPARE(at("labelAvatar"), 2);
    QCOMPARE(at("label"), 2);
    QCOMPARE(at("editMobile"), 0);
    QCOMPARE(at("btnNetworkSetting"), 0);
    QCOMPARE(at("chkAutoLogin"), 0);
    QCOMPARE(at("closePushButton"), 0);
}

void tst_loginwidget::inputValidity_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::newRow("both filled") << "student01" << "pass1234" << true;
    // Spaces alone do not count as input in either box, though the text is not empty.
    QTest::newRow("name only spaces") << "   " << "pass1234" << false;
    QTest::newRow("password only spaces") << "student01" << "  " << false;
    QTest::newRow("spaces around text") << " a " << " b " << true;
    // Spaces are the only blanks that are ignored: a tab makes the name valid. Replacing the check
    // with QString::trimmed(), which strips tabs too, would turn this row to invalid.
    QTest::newRow("tab counts as input") << "\t" << "x" << true;
    QTest::newRow("empty password") << "student01" << "" << false;
}

void tst_loginwidget::inputValidity()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    auto *mobile = part<QLineEdit>(window.get(), "editMobile");
    auto *secret = part<QLineEdit>(window.get(), "editPassword");
    mobile->setText(user); // keyClicks cannot type a tab into a line edit
    secret->setText(password);
    // The window's own answer and the state of the button are compared with the same value, so the
    // two cannot drift apart unnoticed.
    QCOMPARE(window->isInputValid(), valid);
    QCOMPARE(part<QPushButton>(window.get(), "btnLogin")->isEnabled(), valid);

    // Return in the password box signs in exactly when the input is valid, spaces kept as typed.
    QTest::keyClick(secret, Qt::Key_Return);
    // Checked straight after the key press, without waiting: the page changes before the request
    // has reached the service.
    QCOMPARE(window->isLoadingPageShown(), valid);
    if (valid) {
        QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
        QCOMPARE(standin.requestsTo("/PcStudents/login").first().field("username"), user);
        // The hash is taken over the text as typed. For " b " it covers three characters, so a
        // window that trimmed the password before sending would fail this row.
        QCOMPARE(standin.requestsTo("/PcStudents/login").first().field("password"), OrvelHelper::getMd5(password));
    } else {
        // That nothing was sent cannot be polled for, so a short wait gives a wrongly sent request
        // time to arrive. The check then covers requests to any path.
        QTest::qWait(20);
        QVERIFY(standin.requests().isEmpty());
    }
}

void tst_loginwidget::returnKeySignsIn()
{
    typeForm("student01", "pass1234");
    QTest::mouseClick(part<QCheckBox>(window.get(), "chkRememberPassword"), Qt::LeftButton);
    // Return in the name box has to start the sign-in too; inputValidity() covers the password
    // box.
    QTest::keyClick(part<QLineEdit>(window.get(), "editMobile"), Qt::Key_Return);
    QVERIFY(window->isLoadingPageShown());
    QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
    // The answer is still held back, so these values show that the form is saved when the sign-in
    // starts, not when it succeeds.
    const OrvelLoginInfo stored = LoginFixture::model()->getLoginInfo();
    QCOMPARE(stored.username, QStringLiteral("student01"));
    QCOMPARE(stored.shouldRememberPassword, 1);
    QCOMPARE(stored.shouldAutoLogin, 0);
    // Return again while it runs sends nothing more.
    window->onLogin();
    // Gives a second request time to show up before the count is compared with 1 again.
    QTest::qWait(20);
    QCOMPARE(standin.requestsTo("/PcStudents/login").size(), 1);

    // Escape cancels; Return on a check box signs in again.
    QTest::keyClick(part<QPushButton>(window.get(), "btnCancelLogin"), Qt::Key_Escape);
    QVERIFY(!window->isLoadingPageShown());
    // The first sign-in must have ended before the next one is tried, because a sign-in started
    // while another runs sends nothing, as checked above.
    QTRY_VERIFY(!LoginFixture::controller()->isLoginPending());
    QTest::keyClick(part<QCheckBox>(window.get(), "chkAutoLogin"), Qt::Key_Return);
    QVERIFY(window->isLoadingPageShown());
    QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 2);
}

void tst_loginwidget::automaticSignIn_data()
{
    QTest::addColumn<int>("remember");
    QTest::addColumn<int>("autoLogin");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signsIn");
    // The one row that signs in. Each row below takes away a single condition: the start of the
    // program, the remember box, the auto login box, or a password that is more than spaces.
    QTest::newRow("both boxes, at start") << 1 << 1 << true << "pass1234" << true;
    QTest::newRow("both boxes, after log-out") << 1 << 1 << false << "pass1234" << false;
    // A password is handed to the model here too, but without "remember" the box must come up
    // empty, so there is nothing to sign in with.
    QTest::newRow("auto login without remember") << 0 << 1 << true << "pass1234" << false;
    QTest::newRow("remember only") << 1 << 0 << true << "pass1234" << false;
    QTest::newRow("remembered password only spaces") << 1 << 1 << true << "   " << false;
}

void tst_loginwidget::automaticSignIn()
{
    QFETCH(int, remember);
    QFETCH(int, autoLogin);
    QFETCH(bool, atStart);
    QFETCH(QString, password);
    QFETCH(bool, signsIn);
    // The window from init() read the empty form, so it is dropped and another is made after the
    // model has its new values.
    window.reset();
    LoginFixture::model()->setLoginInfo(LoginFixture::form("student01", password, remember, autoLogin));
    window = std::make_unique<OrvelLoginWidget>(atStart);
    QCOMPARE(part<QLineEdit>(window.get(), "editMobile")->text(), QStringLiteral("student01"));
    // With remember 0 the expected text is empty although the row supplies "pass1234"; the name is
    // kept in both cases.
    QCOMPARE(part<QLineEdit>(window.get(), "editPassword")->text(), remember == 1 ? password : QString());
    QCOMPARE(part<QCheckBox>(window.get(), "chkRememberPassword")->isChecked(), remember == 1);
    QCOMPARE(part<QCheckBox>(window.get(), "chkAutoLogin")->isChecked(), autoLogin == 1);
    // No event loop has run since the constructor, so a sign-in allowed by the row must have been
    // started by the constructor itself.
    QCOMPARE(window->isLoadingPageShown(), signsIn);
    QCOMPARE(LoginFixture::controller()->isLoginPending(), signsIn);
    if (signsIn)
        QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
}

void tst_loginwidget::viewManagerAllowsAutomaticSignInOnlyAtStart_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("signsIn");
    // The three events open the same sign-in view; the event alone decides whether the window
    // counts as the one of the program's start.
    QTest::newRow("program start") << QString::fromLatin1(OrvelEvents::CHANGE_VIEW_EVENT) << true;
    QTest::newRow("log-out") << QString::fromLatin1(OrvelEvents::APP_LOGOUT_EVENT) << false;
    QTest::newRow("signed in on another device") << QString::fromLatin1(OrvelEvents::FORCE_QUIT_CLASS) << false;
}

void tst_loginwidget::viewManagerAllowsAutomaticSignInOnlyAtStart()
{
    // A remembered user with "Auto Login" is signed in again only by the window of the program's
    // start, never by the one that follows a log-out or a sign-in elsewhere.
    QFETCH(QString, event);
    QFETCH(bool, signsIn);
    window.reset();
    LoginFixture::model()->setLoginInfo(LoginFixture::form("student01", "pass1234", 1, 1));
    // The manager has to exist before the event is dispatched, since it is what answers the event
    // with a window. The model is filled earlier still, because that window reads it while being
    // made.
    OrvelViewManager manager;
    OrvelEvents::dispatch(event, OrvelViewIds::LOGIN);
    // The cast gives null for any other window class, and the QPointer turns null if the window is
    // deleted, so the checks below do not touch a dead object.
    QPointer<OrvelLoginWidget> shown = qobject_cast<OrvelLoginWidget *>(manager.currentWindow());
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(manager.currentViewName(), QString::fromLatin1(OrvelViewIds::LOGIN));
    QCOMPARE(shown->isLoadingPageShown(), signsIn);
    QCOMPARE(LoginFixture::controller()->isLoginPending(), signsIn);
    if (signsIn)
        QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
    else
        QVERIFY(standin.requestsTo("/PcStudents/login").isEmpty());
}

void tst_loginwidget::unknownViewShowsNoWindow()
{
    window.reset();
    OrvelViewManager manager;
    OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, OrvelViewIds::LOGIN);
    QPointer<QWidget> before = manager.currentWindow();
    QVERIFY(before);
    // Taken while the old window still exists. It may therefore remain in the later list until it
    // is deleted, and just a window added by the mistyped identifier fails the loop at the end.
    const QWidgetList topLevels = QApplication::topLevelWidgets();

    // A mistyped identifier shows nothing, removes the old window and says which identifier it was.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no window for view identifier.*orvel_stu_schedual"));
    // The expected warning is registered before this call. Qt Test fails the function if that
    // warning does not come.
    OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, "orvel_stu_schedual");
    QVERIFY(!manager.currentWindow());
    // The view name moves on to the unknown identifier although no window belongs to it, so a name
    // does not prove that a window is there.
    QCOMPARE(manager.currentViewName(), QStringLiteral("orvel_stu_schedual"));
    // The old window is deleted through the event loop, after the manager has already let go of
    // it.
    QTRY_VERIFY(!before);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(topLevels.contains(widget), widget->metaObject()->className());
}

void tst_loginwidget::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("404") << 404 << "user not exist";
    QTest::newRow("410") << 410 << "wrong password";
    QTest::newRow("500") << 500 << "Get Agora certification failure";
    QTest::newRow("501") << 501 << "Get Agora config failure";
    QTest::newRow("time-out") << -10000 << "request out of time,please check out your network!";
    QTest::newRow("not JSON") << -333 << "wrong server response";
    // A code without a text of its own is put into the general sentence: -1000 gives "[-1000]",
    // followed by a trailing space that belongs to the expected text.
    QTest::newRow("other") << -1000 << "login failed ! error code : [-1000] ";
    QTest::newRow("service code") << 401 << "login failed ! error code : [401] ";
}

void tst_loginwidget::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    typeForm("student01", "pass1234");
    // Starts from the loading page, so that showing the error also has to bring the form back.
    window->onLogin();
    QVERIFY(window->isLoadingPageShown());
    // The message passed as the last argument must not appear: the text depends on the code alone.
    window->showLoginError(2, code, QStringLiteral("ignored"));
    QVERIFY(!window->isLoadingPageShown());
    auto *label = part<QLabel>(window.get(), "labelErrorMsg");
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    // Plain text keeps the label from reading markup in whatever it is given.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void tst_loginwidget::avatarCircle()
{
    const QString path = QDir(QDir::tempPath()).filePath("avatar-tst-loginwidget.png");
    // Twice as wide as high, so that the scaling shows. Fitted with its aspect kept it would be 80
    // by 40 and cover rows 20 to 59, leaving the point (40, 2) checked below empty.
    QImage source(120, 60, QImage::Format_RGB32);
    source.fill(QColor(200, 30, 40));
    QVERIFY(source.save(path));
    window->setAvatar(path);
    for (const char *name : {"labelAvatar", "labelAvatarLoading"}) {
        const QImage shown = part<QLabel>(window.get(), name)->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), QSize(80, 80));
        QCOMPARE(shown.pixelColor(40, 40), QColor(200, 30, 40));     // stretched to fill, no aspect kept
        QCOMPARE(shown.pixelColor(40, 2), QColor(200, 30, 40));      // top of the circle
        // With centre (40, 40) and radius 40, this pixel is about 55 away and lies outside, while
        // (40, 2) is 38 away and lies inside.
        QCOMPARE(shown.pixelColor(1, 1).alpha(), 0);                 // corners outside the circle
        QCOMPARE(shown.pixelColor(78, 78).alpha(), 0);
    }
    // The avatar the home window saved is shown by the next sign-in window.
    OrvelIniValue::setNormalValue(QStringLiteral("app/avatar"), path);
    // The window reads the saved path while it is constructed, so no setAvatar() call is needed.
    OrvelLoginWidget next(false);
    QCOMPARE(part<QLabel>(&next, "labelAvatar")->pixmap(Qt::ReturnByValue).toImage().pixelColor(40, 40),
             QColor(200, 30, 40));
    // The setting outlives this function, so it is emptied for the windows made by later ones.
    OrvelIniValue::setNormalValue(QStringLiteral("app/avatar"), QString());

    // A picture that cannot be read leaves a transparent circle over the default avatar.
    window->setAvatar(QDir(QDir::tempPath()).filePath("missing-avatar.png"));
    const QImage empty = part<QLabel>(window.get(), "labelAvatar")->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(empty.size(), QSize(80, 80));
    QCOMPARE(empty.pixelColor(40, 40).alpha(), 0);
    QFile::remove(path);
}

void tst_loginwidget::pagesDrawTheBackgroundArtwork()
{
    // The pixels built into the program are the artwork's, pixel for pixel.
    const QImage artwork = QImage(QStringLiteral(":/image/login/login_bg.png")).convertToFormat(QImage::Format_RGB32);
    // Without this check a missing resource could pass, because two null images compare equal.
    QVERIFY(!artwork.isNull());
    QCOMPARE(OrvelLoginWidget::backgroundPicture(), artwork);

    // Each page shows it over its whole area, with rounded corners left clear.
    for (const char *name : {"loginPage", "loaddingPage"}) {
        QWidget *page = part<QWidget>(window.get(), name);
        page->resize(artwork.size()); // as the window lays it out when it is shown
        QImage drawn(page->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. The corner checks below need alpha 0 wherever the
        // page draws nothing.
        drawn.fill(Qt::transparent);
        // Empty flags leave out DrawChildren, which is on by default, so labels and boxes do not
        // cover the points compared with the artwork.
        page->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags()); // the page alone
        // The last point is ten pixels from the left edge and nine above the bottom row, so it
        // also limits how far the rounding may reach.
        for (const QPoint &p : {QPoint(322, 90), QPoint(40, 40), QPoint(600, 150), QPoint(322, 400), QPoint(10, 490)})
            QCOMPARE(drawn.pixel(p), artwork.pixel(p));
        QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(drawn.pixelColor(644, 499).alpha(), 0);
    }
}

void tst_loginwidget::cancelReturnsToForm()
{
    typeForm("student01", "pass1234");
    QTest::mouseClick(part<QPushButton>(window.get(), "btnLogin"), Qt::LeftButton);
    QVERIFY(window->isLoadingPageShown());
    // Waits until the request has arrived, so that the click cancels a sign-in already under way
    // at the service.
    QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
    QTest::mouseClick(part<QPushButton>(window.get(), "btnCancelLogin"), Qt::LeftButton);
    QVERIFY(!window->isLoadingPageShown());
    // The form returns at once, but the controller finishes the cancelled request later, through
    // the event loop.
    QTRY_VERIFY(!LoginFixture::controller()->isLoginPending());
    QCOMPARE(part<QLabel>(window.get(), "labelErrorMsg")->text(), QStringLiteral("cancel login"));
    // The form is as it was and can be sent again.
    QVERIFY(part<QPushButton>(window.get(), "btnLogin")->isEnabled());
    QCOMPARE(part<QLineEdit>(window.get(), "editPassword")->text(), QStringLiteral("pass1234"));
}

void tst_loginwidget::closeEndsProgram()
{
    // Must exist before the click, or the event would be missed.
    SignInEvents recorder;
    QTest::mouseClick(part<QPushButton>(window.get(), "closePushButton"), Qt::LeftButton);
    // Closing just announces the wish to quit. The window itself stays usable, which the second
    // half relies on.
    QCOMPARE(recorder.names(), QStringList({"APP_QUIT_EVENT"}));
    // Also from the loading page, with the sign-in still under way.
    typeForm("student01", "pass1234");
    window->onLogin();
    QTest::mouseClick(part<QPushButton>(window.get(), "closePushButtonLoading"), Qt::LeftButton);
    // The list grows over both clicks and must hold nothing else, such as a result of the
    // unfinished sign-in.
    QCOMPARE(recorder.names(), QStringList({"APP_QUIT_EVENT", "APP_QUIT_EVENT"}));
}

void tst_loginwidget::networkButtonOpensDialog()
{
    // Puts the dialog's second round of line tests a minute away, beyond the end of this function.
    OrvelNetworkSettingDialog::secondPassDelayMs = 60000;
    // The click returns with the dialog still open, so the dialog must not be run in a blocking
    // loop of its own, or the lines below would not be reached.
    QTest::mouseClick(part<QPushButton>(window.get(), "btnNetworkSetting"), Qt::LeftButton);
    QPointer<OrvelNetworkSettingDialog> dialog = window->networkSettingDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->parentWidget(), window.get());
    QVERIFY(dialog->isModal());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog); // destroyed when it closes
}

void tst_loginwidget::languageSwitch()
{
    // The error is on screen before the language changes, so the switch has to translate a text
    // already shown, not just the next one.
    window->showLoginError(1, 410, QString());
    const QStringList chinese = OrvelTranslator::install("ZH_CN");
    QVERIFY(chinese.contains("login_zh_CN.qm"));
    QVERIFY(chinese.contains("qtbase_zh_CN.qm"));
    // This text is Qt's own, so it shows that the Qt catalogue is in use besides the program's.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("是(&Y)"));
    // Widgets learn of a new translator through an event, hence the polling.
    QTRY_COMPARE(part<QPushButton>(window.get(), "btnLogin")->text(), QString::fromUtf8("登录"));
    QCOMPARE(part<QLabel>(window.get(), "labelErrorMsg")->text(), QString::fromUtf8("密码错误"));
    // The general sentence stays in English even while Chinese is installed, unlike the text for
    // code 410.
    QCOMPARE(OrvelLoginWidget::errorText(-5), QStringLiteral("login failed ! error code : [-5] "));
    QVERIFY(OrvelTranslator::install("EN_US").contains("login_en_US.qm"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    QTRY_COMPARE(part<QPushButton>(window.get(), "btnLogin")->text(), QStringLiteral("Login"));
    QCOMPARE(part<QLabel>(window.get(), "labelErrorMsg")->text(), QStringLiteral("wrong password"));
}

// The class is defined in a .cpp file, so its moc output is included below; without it the slots
// could not be found.
QTEST_MAIN(tst_loginwidget)
#include "tst_loginwidget.moc"
