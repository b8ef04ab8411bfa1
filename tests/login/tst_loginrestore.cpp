// The start-up window with a remembered password whose key the secret store hands over late (a
// keyring's first prompt): the form comes at once, the password box and the automatic sign-in
// follow the store's answer, and nothing signs in on a password the user did not mean.
#include "DeployStandIn.h"
#include "FakeKeyStore.h"
#include "StandInService.h"

#include "UserDataProtection.h"
#include "app/OrvelAppFacade.h"
#include "controller/OrvelLoginController.h"
#include "model/OrvelLoginModel.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"
#include "view/login/OrvelLoginWidget.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QtTest>

class tst_loginrestore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void automaticSignInWaitsForThePassword_data();
    void automaticSignInWaitsForThePassword();

private:
    StandInService standin;
};

void tst_loginrestore::initTestCase()
{
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(DeployStandIn::use(standin));
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
    // Every sign-in waits, so that the window stays and can be looked at.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/login"}, {"hang", true}}));
}

void tst_loginrestore::cleanupTestCase()
{
    // The models made for the rows.
    OrvelAppFacade::instance().destroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_loginrestore::automaticSignInWaitsForThePassword_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens before the store answers
    QTest::addColumn<bool>("storeAgrees");
    QTest::addColumn<int>("autoLogin");
    QTest::addColumn<QString>("passwordBox"); // in the end
    QTest::addColumn<QString>("signsInWith"); // "" for no sign-in
    QTest::newRow("store answers") << "" << true << 1 << "pass1234" << "pass1234";
    QTest::newRow("store answers, no auto login") << "" << true << 0 << "pass1234" << "";
    QTest::newRow("store refuses") << "" << false << 1 << "" << "";
    QTest::newRow("store never answers") << "no answer" << true << 1 << "" << "";
    QTest::newRow("user typed a password") << "type password" << true << 1 << "mine" << "";
    QTest::newRow("user typed another name") << "type name" << true << 1 << "" << "";
    QTest::newRow("user signed in first") << "sign in" << true << 1 << "mine" << "mine";
}

void tst_loginrestore::automaticSignInWaitsForThePassword()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, storeAgrees);
    QFETCH(int, autoLogin);
    QFETCH(QString, passwordBox);
    QFETCH(QString, signsInWith);
    QVERIFY(standin.reset());
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/login"}, {"hang", true}}));

    // A form remembered by an earlier run, its password sealed under a key in the store.
    auto store = std::make_shared<FakeKeyStore>();
    QByteArray sealed;
    QString error;
    QVERIFY(UserDataProtection(store, QStringLiteral("login-password-key")).protect("pass1234", &sealed, &error));
    QJsonObject stored{{"avatarUrl", ""},
                       {"password", QString::fromLatin1(sealed.toBase64())},
                       {"shouldAutoLogin", autoLogin},
                       {"shouldRememberPassword", 1},
                       {"username", "student01"}};
    OrvelIniValue::setUserValue(QLatin1String(OrvelLoginModel::kSettingsKey),
                                QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    store->holdAnswers = true;
    OrvelLoginModel::setKeyStoreForTesting(store);

    // A model and controller of their own for each row: the model asks the store as it is made.
    static int rows = 0;
    const QString name = QStringLiteral("orvel_login_restore_%1").arg(++rows);
    auto *model = new OrvelLoginModel(name, meanwhile == "no answer" ? 50 : 60000);
    OrvelAppFacade::instance().registerModel(model);
    OrvelLoginController controller(name);
    OrvelLoginWidget window(true);
    controller.setupView(&window);
    auto *mobile = window.findChild<QLineEdit *>("editMobile");
    auto *secret = window.findChild<QLineEdit *>("editPassword");
    QCOMPARE(mobile->text(), QStringLiteral("student01"));
    QCOMPARE(secret->text(), QString());
    QCOMPARE(window.findChild<QCheckBox *>("chkAutoLogin")->isChecked(), autoLogin == 1);
    QVERIFY(!window.isLoadingPageShown());
    QCOMPARE(store->heldCount(), 1);

    if (meanwhile == "type password") {
        QTest::keyClicks(secret, "mine");
    } else if (meanwhile == "type name") {
        mobile->setText("student02");
    } else if (meanwhile == "sign in") {
        QTest::keyClicks(secret, "mine");
        QTest::keyClick(secret, Qt::Key_Return);
        QVERIFY(window.isLoadingPageShown());
    }
    if (meanwhile == "no answer") {
        QSignalSpy ready(model, &OrvelLoginModel::rememberedPasswordReady);
        QVERIFY(ready.wait(5000));
    } else {
        store->available = storeAgrees;
        store->answerHeld();
    }

    QCOMPARE(secret->text(), passwordBox);
    QCOMPARE(window.isLoadingPageShown(), !signsInWith.isEmpty());
    if (!signsInWith.isEmpty()) {
        QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
        QCOMPARE(standin.requestsTo("/PcStudents/login").first().field("password"), OrvelHelper::getMd5(signsInWith));
    } else {
        QTest::qWait(50);
        QVERIFY(standin.requestsTo("/PcStudents/login").isEmpty());
    }
    controller.cancelLogin();
    QTRY_VERIFY(!controller.isLoginPending());
    controller.releaseView();
    OrvelLoginModel::setKeyStoreForTesting(nullptr);
}

QTEST_MAIN(tst_loginrestore)
#include "tst_loginrestore.moc"
