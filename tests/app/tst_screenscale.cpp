#include "app/OrvelScreenScale.h"

#include <QtTest>

class tst_screenscale : public QObject
{
    Q_OBJECT
private slots:
    void factors_data();
    void factors();
    void userSettingIsLeftAlone();
};

void tst_screenscale::factors_data()
{
    QTest::addColumn<QList<QSize>>("screens");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("write");
    QTest::addColumn<double>("last");

    QTest::newRow("1080p at 150%") << QList<QSize>{{1920, 1080}} << 1.5 << "1.5;" << true << 1.5;
    QTest::newRow("1366x768") << QList<QSize>{{1366, 768}} << 1.0 << "1;" << false << 1.0;
    QTest::newRow("1366x768 at 200% stays 1") << QList<QSize>{{1366, 768}} << 2.0 << "1;" << false << 1.0;
    QTest::newRow("1440p at 100%") << QList<QSize>{{2560, 1440}} << 1.0 << "1.5;" << true << 1.5;
    QTest::newRow("4k at 125%") << QList<QSize>{{3840, 2160}} << 1.25 << "2;" << true << 2.0;
    QTest::newRow("5k above every step") << QList<QSize>{{5120, 2880}} << 1.75 << "2;" << true << 2.0;
    QTest::newRow("1080p at 100%") << QList<QSize>{{1920, 1080}} << 1.0 << "1;" << true << 1.0;
    QTest::newRow("1080p at 125%") << QList<QSize>{{1920, 1080}} << 1.25 << "1.25;" << true << 1.25;
    QTest::newRow("just above 1080p") << QList<QSize>{{1921, 1080}} << 1.5 << "1.875;" << true << 1.875;
    QTest::newRow("small then 1080p") << QList<QSize>{{1366, 768}, {1920, 1080}} << 1.0 << "1;1;" << true << 1.0;
    QTest::newRow("1440p then small") << QList<QSize>{{2560, 1440}, {1366, 768}} << 1.0 << "1.5;1;" << false << 1.0;
    QTest::newRow("no screen") << QList<QSize>{} << 1.0 << "" << false << 1.0;
}

void tst_screenscale::factors()
{
    QFETCH(QList<QSize>, screens);
    QFETCH(double, dpi);
    QFETCH(QString, text);
    QFETCH(bool, write);
    QFETCH(double, last);
    const OrvelScreenScale::Result r = OrvelScreenScale::compute(screens, dpi);
    QCOMPARE(r.factors, text);
    QCOMPARE(r.write, write);
    QCOMPARE(double(r.lastFactor), last);
}

void tst_screenscale::userSettingIsLeftAlone()
{
    QVERIFY(!OrvelScreenScale::userScaleSet());
    qputenv("QT_SCALE_FACTOR", "1");
    QVERIFY(OrvelScreenScale::userScaleSet());
    qunsetenv("QT_SCALE_FACTOR");
    QCOMPARE(displayScale, 1.0f);
}

QTEST_MAIN(tst_screenscale)
#include "tst_screenscale.moc"
