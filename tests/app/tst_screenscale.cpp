/*
 * Checks how screen sizes and the dpi scale become Qt's per-screen scale factors, in two
 * table-driven halves. The first calls compute() directly and looks at the factor text, the write
 * flag and the last screen's factor. The second calls applyToEnvironment(), which obtains the
 * screens through a callback, and looks at the environment and the global displayScale afterwards.
 * Both of those are process-wide, so each row sets them up anew and clears them at the end.
 */
#include "app/OrvelScreenScale.h"

#include <QtTest>

class tst_screenscale : public QObject
{
    Q_OBJECT
private slots:
    void factors_data();
    void factors();
    void environmentSide_data();
    void environmentSide();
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
    // A small screen ignores the dpi scale: 200% still gives 1, and nothing is to be written.
    QTest::newRow("1366x768 at 200% stays 1") << QList<QSize>{{1366, 768}} << 2.0 << "1;" << false << 1.0;
    QTest::newRow("1440p at 100%") << QList<QSize>{{2560, 1440}} << 1.0 << "1.5;" << true << 1.5;
    QTest::newRow("4k at 125%") << QList<QSize>{{3840, 2160}} << 1.25 << "2;" << true << 2.0;
    // The factor tops out at 2 here, the same as for 4k at 125%, whatever the larger size and dpi.
    QTest::newRow("5k above every step") << QList<QSize>{{5120, 2880}} << 1.75 << "2;" << true << 2.0;
    QTest::newRow("1080p at 100%") << QList<QSize>{{1920, 1080}} << 1.0 << "1;" << true << 1.0;
    QTest::newRow("1080p at 125%") << QList<QSize>{{1920, 1080}} << 1.25 << "1.25;" << true << 1.25;
    // One pixel wider than 1920 is enough to change the result: 1.5 becomes 1.875, which is 1.5
    // times 1.25.
    QTest::newRow("just above 1080p") << QList<QSize>{{1921, 1080}} << 1.5 << "1.875;" << true << 1.875;
    QTest::newRow("small then 1080p") << QList<QSize>{{1366, 768}, {1920, 1080}} << 1.0 << "1;1;" << true << 1.0;
    // The text has one entry per screen, each closed by a semicolon, but the write flag goes by
    // the last screen: here it is small, so nothing is written although the first screen has 1.5.
    // The row above has the opposite order and is written.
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

void tst_screenscale::environmentSide_data()
{
    QTest::addColumn<QByteArray>("userVariable"); // set by the user before start, or empty
    QTest::addColumn<QList<QSize>>("screens");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QByteArray>("written");      // QT_SCREEN_SCALE_FACTORS afterwards, "-" for unset
    QTest::addColumn<double>("scale");            // displayScale afterwards

    QTest::newRow("1080p at 150%: written")
        << QByteArray() << QList<QSize>{{1920, 1080}} << 1.5 << QByteArray("1.5;") << 1.5;
    QTest::newRow("two screens, last one large")
        << QByteArray() << QList<QSize>{{1366, 768}, {3840, 2160}} << 1.0 << QByteArray("1;2;") << 2.0;
    QTest::newRow("small last screen: not written, scale of the last screen")
        << QByteArray() << QList<QSize>{{2560, 1440}, {1366, 768}} << 1.0 << QByteArray("-") << 1.0;
    // Having no screen still counts as applied, but displayScale keeps its preset 0.5 instead of
    // taking the 1 that compute() reports as last factor.
    QTest::newRow("no screen: nothing") << QByteArray() << QList<QSize>{} << 1.5 << QByteArray("-") << 0.5;
    // Any one of the three variables is enough to hold everything back. The 4k screen would
    // otherwise give 2, so an untouched 0.5 cannot be a chance result.
    for (const char *variable : {"QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        QTest::addRow("user set %s", variable)
            << QByteArray(variable) << QList<QSize>{{3840, 2160}} << 1.0 << QByteArray("-") << 0.5;
}

void tst_screenscale::environmentSide()
{
    QFETCH(QByteArray, userVariable);
    QFETCH(QList<QSize>, screens);
    QFETCH(double, dpi);
    QFETCH(QByteArray, written);
    QFETCH(double, scale);

    // Cleared at the start as well as at the end, because variables inherited from the shell, or
    // left by a row whose check failed and returned early, would look like the user's choice.
    const char *variables[] = {"QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"};
    for (const char *variable : variables)
        qunsetenv(variable);
    // A value no rule gives, so that "left alone" and "set to 1" differ.
    displayScale = 0.5f;
    const QByteArray userValue("0.75");
    if (!userVariable.isEmpty())
        qputenv(userVariable.constData(), userValue);

    int listed = 0;
    // The callback counts its calls, which shows that the screens are not even asked for when the
    // user has set a variable.
    const bool applied = OrvelScreenScale::applyToEnvironment([&] {
        ++listed;
        return OrvelScreenScale::Screens{screens, dpi};
    });

    if (!userVariable.isEmpty()) {
        // The user's choice stands: nothing listed, nothing written, the scale untouched.
        QVERIFY(!applied);
        QCOMPARE(listed, 0);
        QCOMPARE(qgetenv(userVariable.constData()), userValue);
        // The two variables the user did not set must still be absent, not just empty.
        for (const char *variable : variables)
            if (userVariable != variable)
                QVERIFY2(!qEnvironmentVariableIsSet(variable), variable);
    } else {
        QVERIFY(applied);
        QCOMPARE(listed, 1);
        // "-" stands for an unset variable, which an empty value could not express.
        if (written == "-")
            QVERIFY(!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
        else
            QCOMPARE(qgetenv("QT_SCREEN_SCALE_FACTORS"), written);
        // The result goes out per screen only; the global factor stays unset, since Qt would
        // multiply the two.
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    }
    QCOMPARE(double(displayScale), scale);
    for (const char *variable : variables)
        qunsetenv(variable);
    displayScale = 1.0f;
}

QTEST_MAIN(tst_screenscale)
#include "tst_screenscale.moc"
