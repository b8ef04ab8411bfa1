// The remembered sign-in form: its stored JSON, the password protected through the desktop's real
// secret store (this test runs with an unlocked gnome-keyring), and what happens when the store is
// missing or the stored form is damaged.
#include "FakeKeyStore.h"
#include "KeychainKeyStore.h"
#include "UserDataProtection.h"
#include "model/OrvelLoginModel.h"
#include "utils/OrvelIniValue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
QString storedText()
{
    return OrvelIniValue::getUserValue(QStringLiteral("login/info")).toString();
}

QJsonObject storedObject()
{
    return QJsonDocument::fromJson(storedText().toUtf8()).object();
}

// The store answers through the event loop: the password reaches the stored form afterwards.
bool waitForStoredPassword()
{
    return QTest::qWaitFor([] { return !storedObject().value("password").toString().isEmpty(); }, 15000);
}

// The password a model read back from the stored form, once the store has answered.
QString restoredPassword(OrvelLoginModel &model)
{
    if (model.isPasswordPending()) {
        QSignalSpy ready(&model, &OrvelLoginModel::rememberedPasswordReady);
        if (!ready.wait(15000))
            return QStringLiteral("<no answer from the store>");
    }
    return model.getLoginInfo().password;
}

OrvelLoginInfo form(const QString &user, const QString &password, int remember, int autoLogin)
{
    OrvelLoginInfo info;
    info.username = user;
    info.password = password;
    info.shouldRememberPassword = remember;
    info.shouldAutoLogin = autoLogin;
    info.avatarUrl = QStringLiteral("ignored://by-the-model");
    return info;
}
} // namespace

class tst_loginmodel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTripThroughSecretStore();
    void storedFormLayout();
    void damagedStoredForm_data();
    void damagedStoredForm();
    void keyGoneFromStore();
    void noSecretStoreStoresNoPassword();
    void storeAnswersLate_data();
    void storeAnswersLate();
    void rememberedPasswordWaitsForTheStore_data();
    void rememberedPasswordWaitsForTheStore();
    void protectionRejectsForeignData();
};

void tst_loginmodel::init()
{
    OrvelIniValue::setUserValue(QStringLiteral("login/info"), QVariant());
    OrvelLoginModel::setKeyStoreForTesting(nullptr);
}

void tst_loginmodel::cleanup()
{
    OrvelLoginModel::setKeyStoreForTesting(nullptr);
}

void tst_loginmodel::roundTripThroughSecretStore()
{
    {
        OrvelLoginModel empty;
        const OrvelLoginInfo info = empty.getLoginInfo();
        QVERIFY(info.username.isEmpty() && info.password.isEmpty());
        QCOMPARE(info.shouldRememberPassword, 0);
        QCOMPARE(info.shouldAutoLogin, 0);
    }
    const QString password = QStringLiteral(" pässwörd 1234 ");
    {
        OrvelLoginModel model;
        model.setLoginInfo(form(QStringLiteral("student01"), password, 1, 1));
        // The copy in memory follows at once.
        QCOMPARE(model.getLoginInfo().password, password);
        QVERIFY(waitForStoredPassword());
    }
    QVERIFY2(!storedText().contains(QStringLiteral("1234")), qPrintable(storedText()));

    OrvelLoginModel next; // a new run reads the form back
    QCOMPARE(restoredPassword(next), password);
    const OrvelLoginInfo info = next.getLoginInfo();
    QCOMPARE(info.username, QStringLiteral("student01"));
    QCOMPARE(info.shouldRememberPassword, 1);
    QCOMPARE(info.shouldAutoLogin, 1);
    QCOMPARE(info.avatarUrl, QString());

    // "Remember Me" off still keeps the protected password; the window decides what to show.
    next.setLoginInfo(form(QStringLiteral("student02@example.com"), QStringLiteral("other"), 0, 1));
    QVERIFY(waitForStoredPassword());
    OrvelLoginModel third;
    QCOMPARE(restoredPassword(third), QStringLiteral("other"));
    QCOMPARE(third.getLoginInfo().shouldRememberPassword, 0);
}

void tst_loginmodel::storedFormLayout()
{
    OrvelLoginModel model;
    model.setLoginInfo(form(QStringLiteral("a@b.c"), QStringLiteral("secret"), 1, 0));
    QVERIFY(waitForStoredPassword());
    const QString text = storedText();
    // Compact JSON with the keys in sorted order.
    QVERIFY2(text.startsWith(QStringLiteral("{\"avatarUrl\":\"\",\"password\":\"")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\",\"shouldAutoLogin\":0,\"shouldRememberPassword\":1,\"username\":\"a@b.c\"}")),
             qPrintable(text));
    const QByteArray sealed = QByteArray::fromBase64(storedObject().value("password").toString().toLatin1());
    QVERIFY(sealed.size() > 40);
    QVERIFY(!sealed.contains("secret"));
    // Two writes of one password differ (fresh nonce each time).
    model.setLoginInfo(form(QStringLiteral("a@b.c"), QStringLiteral("secret"), 1, 0));
    QVERIFY(storedObject().value("password").toString()
            != QString::fromLatin1(sealed.toBase64()));
}

void tst_loginmodel::damagedStoredForm_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("username");
    QTest::addColumn<int>("remember");
    QTest::newRow("not JSON") << "{\"username\": \"x\"" << "" << 0;
    QTest::newRow("JSON array") << "[1,2]" << "" << 0;
    QTest::newRow("wrong types") << "{\"username\": 5, \"shouldRememberPassword\": \"1\"}" << "" << 0;
    QTest::newRow("password in the clear is not taken")
        << "{\"username\": \"u\", \"password\": \"plain\", \"shouldRememberPassword\": 1}" << "u" << 1;
}

void tst_loginmodel::damagedStoredForm()
{
    QFETCH(QString, stored);
    QFETCH(QString, username);
    QFETCH(int, remember);
    OrvelIniValue::setUserValue(QStringLiteral("login/info"), stored);
    OrvelLoginModel model;
    const OrvelLoginInfo info = model.getLoginInfo();
    QCOMPARE(info.username, username);
    QCOMPARE(info.shouldRememberPassword, remember);
    QCOMPARE(info.password, QString());
}

void tst_loginmodel::keyGoneFromStore()
{
    auto store = std::make_shared<FakeKeyStore>();
    OrvelLoginModel::setKeyStoreForTesting(store);
    {
        OrvelLoginModel model;
        model.setLoginInfo(form(QStringLiteral("u"), QStringLiteral("pw"), 1, 0));
        QVERIFY(waitForStoredPassword());
    }
    QCOMPARE(store->writes, 1);

    // Altered bytes fail the check and give no password.
    QJsonObject object = storedObject();
    QByteArray sealed = QByteArray::fromBase64(object.value("password").toString().toLatin1());
    sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 0x01);
    object.insert("password", QString::fromLatin1(sealed.toBase64()));
    const QString altered = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    OrvelIniValue::setUserValue(QStringLiteral("login/info"), altered);
    {
        OrvelLoginModel model;
        QCOMPARE(restoredPassword(model), QString());
        QCOMPARE(model.getLoginInfo().username, QStringLiteral("u"));
    }

    // A key that is gone (a new user profile, a cleared keyring): no password, and no new key made.
    OrvelIniValue::setUserValue(QStringLiteral("login/info"), QVariant());
    {
        OrvelLoginModel model;
        model.setLoginInfo(form(QStringLiteral("u"), QStringLiteral("pw"), 1, 0));
        QVERIFY(waitForStoredPassword());
    }
    store->keys.clear();
    const int writes = store->writes;
    OrvelLoginModel model;
    QCOMPARE(restoredPassword(model), QString());
    QCOMPARE(model.getLoginInfo().shouldRememberPassword, 1);
    QCOMPARE(store->writes, writes);
}

void tst_loginmodel::noSecretStoreStoresNoPassword()
{
    auto store = std::make_shared<FakeKeyStore>();
    store->available = false;
    OrvelLoginModel::setKeyStoreForTesting(store);
    OrvelLoginModel model;
    model.setLoginInfo(form(QStringLiteral("student01"), QStringLiteral("pass1234"), 1, 1));
    QCOMPARE(storedObject().value("password").toString(), QString());
    QCOMPARE(storedObject().value("username").toString(), QStringLiteral("student01"));
    QVERIFY(!storedText().contains(QStringLiteral("pass1234")));
    QVERIFY(!storedText().contains(QString::fromLatin1(QByteArray("pass1234").toBase64())));
    // The run goes on with the password in memory.
    QCOMPARE(model.getLoginInfo().password, QStringLiteral("pass1234"));
}

void tst_loginmodel::storeAnswersLate_data()
{
    QTest::addColumn<bool>("agrees");
    QTest::newRow("store refuses after its prompt") << false;
    QTest::newRow("store agrees after its prompt") << true;
}

void tst_loginmodel::storeAnswersLate()
{
    QFETCH(bool, agrees);
    auto store = std::make_shared<FakeKeyStore>();
    store->holdAnswers = true;
    OrvelLoginModel::setKeyStoreForTesting(store);
    OrvelLoginModel model;
    model.setLoginInfo(form(QStringLiteral("student01"), QStringLiteral("pass1234"), 1, 1));
    // Nothing waits for the store: the form is stored at once, without its password.
    QCOMPARE(store->heldCount(), 1);
    QCOMPARE(storedObject().value("username").toString(), QStringLiteral("student01"));
    QCOMPARE(storedObject().value("password").toString(), QString());
    QCOMPARE(model.getLoginInfo().password, QStringLiteral("pass1234"));
    // A second form meanwhile waits for the same answer: one key is made, never two.
    model.setLoginInfo(form(QStringLiteral("student02@example.com"), QStringLiteral("pass5678"), 1, 0));
    QCOMPARE(store->heldCount(), 1);

    store->available = agrees;
    store->answerHeld(); // the key is not there yet: agreeing means it is written next
    if (agrees) {
        QCOMPARE(store->heldCount(), 1);
        store->answerHeld();
    }
    QCOMPARE(store->heldCount(), 0);
    QCOMPARE(storedObject().value("username").toString(), QStringLiteral("student02@example.com"));
    QVERIFY(!storedText().contains(QStringLiteral("pass1234")) && !storedText().contains(QStringLiteral("pass5678")));
    if (!agrees) {
        QCOMPARE(storedObject().value("password").toString(), QString());
        QVERIFY(store->keys.isEmpty());
        return;
    }
    QCOMPARE(store->keys.size(), 1);
    store->holdAnswers = false;
    OrvelLoginModel next; // the last form's password, never the older one's
    QCOMPARE(restoredPassword(next), QStringLiteral("pass5678"));
}

void tst_loginmodel::rememberedPasswordWaitsForTheStore_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("password"); // what the model holds in the end
    QTest::addColumn<int>("answers");
    QTest::newRow("answers late with the key") << "agrees" << "pass1234" << 1;
    QTest::newRow("refuses after its prompt") << "refuses" << "" << 1;
    QTest::newRow("lost the key meanwhile") << "lost key" << "" << 1;
    QTest::newRow("never answers") << "silent" << "" << 1;
    QTest::newRow("a new form comes first") << "new form" << "typed" << 0;
}

void tst_loginmodel::rememberedPasswordWaitsForTheStore()
{
    // Reading the remembered password back never waits for the store: the form is there at once,
    // the password follows when the store answers, or stays empty after the wait limit.
    QFETCH(QString, store);
    QFETCH(QString, password);
    QFETCH(int, answers);
    auto keys = std::make_shared<FakeKeyStore>();
    OrvelLoginModel::setKeyStoreForTesting(keys);
    {
        OrvelLoginModel first;
        first.setLoginInfo(form(QStringLiteral("student01"), QStringLiteral("pass1234"), 1, 1));
        QVERIFY(waitForStoredPassword());
    }
    keys->holdAnswers = true;
    const int readsBefore = keys->reads;
    OrvelLoginModel model(QStringLiteral("orvel_login"), 100);
    QSignalSpy ready(&model, &OrvelLoginModel::rememberedPasswordReady);
    QVERIFY(model.isPasswordPending());
    QCOMPARE(keys->heldCount(), 1);
    QCOMPARE(keys->reads, readsBefore); // asked, not yet answered
    QCOMPARE(model.getLoginInfo().username, QStringLiteral("student01"));
    QCOMPARE(model.getLoginInfo().shouldAutoLogin, 1);
    QCOMPARE(model.getLoginInfo().password, QString());

    if (store == "agrees" || store == "refuses" || store == "lost key") {
        keys->available = store != "refuses";
        if (store == "lost key")
            keys->keys.clear();
        keys->answerHeld();
    } else if (store == "new form") {
        model.setLoginInfo(form(QStringLiteral("student01"), QStringLiteral("typed"), 1, 1));
        QVERIFY(!model.isPasswordPending());
        keys->answerHeld();
    }
    if (answers > 0 && ready.isEmpty())
        QVERIFY(ready.wait(5000)); // the wait limit, for a store that never answers
    QTest::qWait(150); // nothing more comes, not even from the limit
    QCOMPARE(ready.size(), answers);
    if (answers > 0)
        QCOMPARE(ready.first().first().toString(), password);
    QVERIFY(!model.isPasswordPending());
    QCOMPARE(model.getLoginInfo().password, password);
    QVERIFY(keys->keys.size() <= 1); // reading back never makes a key
    if (store == "lost key")
        QVERIFY(keys->keys.isEmpty());
}

void tst_loginmodel::protectionRejectsForeignData()
{
    // Data protected under another key (another user's store) does not open.
    auto mine = std::make_shared<FakeKeyStore>();
    auto theirs = std::make_shared<FakeKeyStore>();
    UserDataProtection a(mine);
    UserDataProtection b(theirs);
    QByteArray sealed;
    QString error;
    QVERIFY(a.protect("text", &sealed, &error));
    QByteArray plain;
    QVERIFY(b.protect("x", &plain, &error)); // creates their key
    QVERIFY(!b.unprotect(sealed, &plain, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(a.unprotect(sealed, &plain, &error));
    QCOMPARE(plain, QByteArray("text"));
    QVERIFY(!a.unprotect(QByteArray("TVP1short"), &plain, &error));

    // The real store keeps the key between protection objects.
    auto real = std::make_shared<KeychainKeyStore>(QStringLiteral("tarvo-test"));
    QByteArray sealedReal;
    QVERIFY2(UserDataProtection(real).protect("real", &sealedReal, &error), qPrintable(error));
    QVERIFY2(UserDataProtection(real).unprotect(sealedReal, &plain, &error), qPrintable(error));
    QCOMPARE(plain, QByteArray("real"));
}

QTEST_MAIN(tst_loginmodel)
#include "tst_loginmodel.moc"
