// Update packages install only when an accepted publisher signed exactly these bytes as exactly
// this version.
#include "PackageSignature.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest>

// Signs a generated package with one of two key pairs made for the run and checks which result
// verifyFile() gives. initTestCase() makes the keys and the package once, and the tests share
// them. The verification rows each work on a copy, because one of them shortens the file after
// signing; keysFromTheSetting() reads the shared package itself.
class TestPackageSignature : public QObject
{
    Q_OBJECT
    QByteArray m_pub, m_sec, m_otherPub, m_otherSec;
    QString m_package;

private slots:
    void initTestCase()
    {
        QVERIFY(PackageSignature::generateKeyPair(&m_pub, &m_sec));
        QVERIFY(PackageSignature::generateKeyPair(&m_otherPub, &m_otherSec));
        // 3145745 bytes; the odd 17 keep the size from being a multiple of a round chunk size.
        QByteArray bytes(3 * 1024 * 1024 + 17, 'x'); // spans several read chunks
        // Varies the otherwise uniform content: byte 4099 becomes 3 and byte 8198 becomes 6, the
        // low eight bits of the index.
        for (int i = 0; i < bytes.size(); i += 4099)
            bytes[i] = char(i);
        m_package = TestSupport::writeFile(TestSupport::testTmpDir() + "/pkg/tarvo-2.0.5.0.zip", bytes);
        QVERIFY(!m_package.isEmpty());
    }

    // Each row after the first changes one thing about the valid case, so its result can be put
    // down to that change.
    void verification_data()
    {
        QTest::addColumn<QString>("signedAs");
        QTest::addColumn<QString>("checkedAs");
        QTest::addColumn<bool>("otherSigner");
        QTest::addColumn<int>("truncateBy");
        QTest::addColumn<int>("sigBytes");
        QTest::addColumn<int>("expected");
        const int valid = int(PackageSignature::Result::Valid);
        const int notSigned = int(PackageSignature::Result::NotSigned);
        QTest::newRow("valid") << "2.0.5.0" << "2.0.5.0" << false << 0 << 64 << valid;
        QTest::newRow("another version") << "2.0.4.9" << "2.0.5.0" << false << 0 << 64 << notSigned;
        QTest::newRow("unknown publisher") << "2.0.5.0" << "2.0.5.0" << true << 0 << 64 << notSigned;
        QTest::newRow("truncated package") << "2.0.5.0" << "2.0.5.0" << false << 1 << 64 << notSigned;
        QTest::newRow("short signature") << "2.0.5.0" << "2.0.5.0" << false << 0 << 63
                                         << int(PackageSignature::Result::BadSignature);
        QTest::newRow("empty signature") << "2.0.5.0" << "2.0.5.0" << false << 0 << 0
                                         << int(PackageSignature::Result::BadSignature);
    }
    void verification()
    {
        QFETCH(QString, signedAs);
        QFETCH(QString, checkedAs);
        QFETCH(bool, otherSigner);
        QFETCH(int, truncateBy);
        QFETCH(int, sigBytes);
        QFETCH(int, expected);
        const QString copy = m_package + ".case";
        // QFile::copy() does not overwrite, so a copy left by the row before would make it fail.
        QFile::remove(copy);
        QVERIFY(QFile::copy(m_package, copy));
        // Signed before the file is cut, so the signature covers the whole package and not the
        // shortened one.
        const QByteArray sig = PackageSignature::signFile(copy, signedAs, otherSigner ? m_otherSec : m_sec);
        QCOMPARE(sig.size(), 64);
        if (truncateBy)
            QVERIFY(QFile::resize(copy, QFileInfo(copy).size() - truncateBy));
        // left() shortens the signature: 64 keeps it whole, 63 drops the last byte and 0 leaves it
        // empty.
        const auto result = PackageSignature::verifyFile(copy, sig.left(sigBytes), checkedAs, {m_pub});
        QCOMPARE(int(result), expected);
    }

    void keysFromTheSetting()
    {
        // Two usable keys among entries to be skipped: a blank one, one that is not Base64 and one
        // that decodes to 31 bytes. The blanks around entries must not matter.
        const QString setting = " ," + QString::fromLatin1(m_otherPub.toBase64()) + ", not-base64!, "
                                + QString::fromLatin1(QByteArray(31, 'k').toBase64()) + ","
                                + QString::fromLatin1(m_pub.toBase64()) + " ";
        const QList<QByteArray> keys = PackageSignature::parsePublicKeys(setting);
        QCOMPARE(keys.size(), 2);
        // Signed with the key that stands last in the setting, so a check that stopped at the
        // first accepted key would fail.
        const QByteArray sig = PackageSignature::signFile(m_package, "2.0.5.0", m_sec);
        // Any accepted publisher will do.
        QCOMPARE(PackageSignature::verifyFile(m_package, sig, "2.0.5.0", keys), PackageSignature::Result::Valid);
        // Without any accepted key the result is NoKeys, which callers can tell from a signature
        // that does not match.
        QCOMPARE(PackageSignature::verifyFile(m_package, sig, "2.0.5.0", {}), PackageSignature::Result::NoKeys);
        QCOMPARE(PackageSignature::verifyFile(m_package + ".missing", sig, "2.0.5.0", keys),
                 PackageSignature::Result::Unreadable);
    }
};

QTEST_GUILESS_MAIN(TestPackageSignature)
#include "tst_packagesignature.moc"
