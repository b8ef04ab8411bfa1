/*
 * Pins the exact text that orvelVersion() returns, all four parts included.
 */
#include <QtTest>
#include "utils/OrvelVersion.h"

class tst_build : public QObject
{
    Q_OBJECT
private slots:
    void version() { QCOMPARE(QString::fromLatin1(orvelVersion()), QStringLiteral("2.0.4.0")); }
};

QTEST_MAIN(tst_build)
#include "tst_build.moc"
