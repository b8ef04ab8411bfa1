// Without any reachable secret store (no session bus) the desktop store reports so at once, the
// model keeps no password at all and says why in the log, without the password itself.
#include "KeychainKeyStore.h"
#include "model/OrvelLoginModel.h"
#include "utils/OrvelIniValue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}
} // namespace

class tst_loginnostore : public QObject
{
    Q_OBJECT
private slots:
    void storeReportsUnavailable();
    void modelStoresNoPassword();
};

void tst_loginnostore::storeReportsUnavailable()
{
    KeychainKeyStore store(QStringLiteral("tarvo-test"));
    QByteArray key;
    QString error;
    QCOMPARE(store.readKey(QStringLiteral("k"), &key, &error), SecretKeyStore::Status::Unavailable);
    QVERIFY(!error.isEmpty());
    QCOMPARE(store.writeKey(QStringLiteral("k"), QByteArray(32, 'x'), &error), SecretKeyStore::Status::Unavailable);
}

void tst_loginnostore::modelStoresNoPassword()
{
    OrvelLoginInfo info;
    info.username = QStringLiteral("student01");
    info.password = QStringLiteral("pass1234");
    info.shouldRememberPassword = 1;
    info.shouldAutoLogin = 1;
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        OrvelLoginModel model;
        model.setLoginInfo(info);
        // The store's refusal comes through the event loop.
        QTRY_VERIFY(g_messages.join('\n').contains("password not remembered"));
    }
    qInstallMessageHandler(previous);

    const QString stored = OrvelIniValue::getUserValue(QStringLiteral("login/info")).toString();
    const QJsonObject object = QJsonDocument::fromJson(stored.toUtf8()).object();
    QCOMPARE(object.value("username").toString(), QStringLiteral("student01"));
    QCOMPARE(object.value("password").toString(), QString());
    QVERIFY(!stored.contains("pass1234"));
    QVERIFY(g_messages.join('\n').contains("password not remembered"));
    QVERIFY(!g_messages.join('\n').contains("pass1234"));

    OrvelLoginModel next;
    QCOMPARE(next.getLoginInfo().password, QString());
    QCOMPARE(next.getLoginInfo().shouldAutoLogin, 1);
}

QTEST_MAIN(tst_loginnostore)
#include "tst_loginnostore.moc"
