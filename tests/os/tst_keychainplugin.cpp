// The secret store's QtKeychain lives in a plugin loaded with the first question to the store:
// nothing of it is mapped before, and without the plugin the store is unavailable (never a crash,
// never an answer before the call returns).
#include "KeychainKeyStore.h"

#include <QtTest>

namespace {
bool mapped(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.toUtf8());
}
} // namespace

class tst_keychainplugin : public QObject
{
    Q_OBJECT
private slots:
    void missingPluginLeavesTheStoreUnavailable();
    void pluginLoadedWithTheFirstQuestion();
};

void tst_keychainplugin::missingPluginLeavesTheStoreUnavailable()
{
    const QString realPath = QStringLiteral(TARVO_KEYCHAIN_PLUGIN);
    KeychainKeyStore::setPluginPath(QStringLiteral("/nowhere/libtarvo_keychain.so"));
    auto restore = qScopeGuard([realPath] { KeychainKeyStore::setPluginPath(realPath); });
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("secret store.*plugin not loaded: /nowhere/libtarvo_keychain.so"));
    KeychainKeyStore store(QStringLiteral("tarvo-test"), 2000);

    QByteArray key("left alone");
    QString error;
    QCOMPARE(store.readKey(QStringLiteral("k"), &key, &error), SecretKeyStore::Status::Unavailable);
    QVERIFY(!error.isEmpty());
    QCOMPARE(key, QByteArray("left alone"));
    QCOMPARE(store.writeKey(QStringLiteral("k"), QByteArray(32, 'x'), &error), SecretKeyStore::Status::Unavailable);

    QObject context;
    int answers = 0;
    SecretKeyStore::Status status = SecretKeyStore::Status::Ok;
    store.readKeyAsync(QStringLiteral("k"), &context,
                       [&](SecretKeyStore::Status s, const QByteArray &, const QString &) {
                           ++answers;
                           status = s;
                       });
    store.writeKeyAsync(QStringLiteral("k"), QByteArray(32, 'x'), &context,
                        [&](SecretKeyStore::Status, const QByteArray &, const QString &) { ++answers; });
    QCOMPARE(answers, 0);
    QTRY_COMPARE(answers, 2);
    QCOMPARE(status, SecretKeyStore::Status::Unavailable);
    QVERIFY(!KeychainKeyStore::isPluginLoaded());
}

void tst_keychainplugin::pluginLoadedWithTheFirstQuestion()
{
    KeychainKeyStore store(QStringLiteral("tarvo-test"), 2000);
    QVERIFY(!KeychainKeyStore::isPluginLoaded());
    QVERIFY(!mapped(QStringLiteral("libqt5keychain")));
    QVERIFY(!mapped(QStringLiteral("libtarvo_keychain.so")));

    // Whatever the store answers here (a session may have no secret service), it was asked
    // through the plugin.
    QByteArray key;
    QString error;
    store.readKey(QStringLiteral("k"), &key, &error);
    QVERIFY(KeychainKeyStore::isPluginLoaded());
    QVERIFY(mapped(QStringLiteral(TARVO_KEYCHAIN_PLUGIN)));
    QVERIFY(mapped(QStringLiteral("libqt5keychain")));
}

QTEST_MAIN(tst_keychainplugin)
#include "tst_keychainplugin.moc"
