// Pictures of the sign-in window and the server-line dialog under Xvfb. With TARVO_SCREENSHOT_DIR
// set they are saved there as PNGs; either way the test checks that the windows draw their artwork.
#include "LoginFixture.h"

#include "utils/OrvelHelper.h"
#include "http/OrvelNetworkTestUtils.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelTranslator.h"
#include "view/login/OrvelLoginWidget.h"
#include "view/login/OrvelNetworkSettingDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

class tst_screens_login : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void signInWindow_data();
    void signInWindow();
    void serverLineDialog();

private:
    void save(const QImage &image, const QString &name);

    StandInService standin;
    QString outDir;
};

void tst_screens_login::cleanupTestCase()
{
    LoginFixture::release();
}

void tst_screens_login::initTestCase()
{
    outDir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(DeployStandIn::use(standin));
    QVERIFY(LoginFixture::controller());
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
}

void tst_screens_login::cleanup()
{
    LoginFixture::controller()->cancelLogin();
    QVERIFY(standin.reset());
    OrvelTranslator::install("EN_US");
}

// A failed QVERIFY in here returns from save alone; the calling test is marked as failed but runs
// on to its next line.
void tst_screens_login::save(const QImage &image, const QString &name)
{
    QVERIFY(!image.isNull());
    if (!outDir.isEmpty())
        QVERIFY(image.save(QDir(outDir).filePath(name + ".png")));
}

void tst_screens_login::signInWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("state");
    // Two languages times four states give eight rows, such as "EN_US-empty", whose picture is
    // named login-en_us-empty.png.
    for (const char *language : {"EN_US", "ZH_CN"})
        for (const char *state : {"empty", "filled", "error", "loading"})
            QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(language, state))) << language << state;
}

void tst_screens_login::signInWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, state);
    OrvelTranslator::install(language);
    // The held login request keeps the "loading" row waiting, so no answer can change the window
    // before the grab.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/login"}, {"hang", true}}));
    // The model outlives each row's window, so its form is emptied before the window is built.
    LoginFixture::model()->setLoginInfo(LoginFixture::form(QString(), QString()));
    OrvelLoginWidget window(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (state != "empty") {
        QTest::keyClicks(window.findChild<QLineEdit *>("editMobile"), "student02@example.com");
        QTest::keyClicks(window.findChild<QLineEdit *>("editPassword"), "pass5678");
    }
    // The error is put up directly, without a login request.
    if (state == "error")
        window.showLoginError(1, 410, QString());
    if (state == "loading")
        window.onLogin();
    QCoreApplication::processEvents();

    const QImage image = window.grab().toImage();
    // The grab is in device pixels: at a ratio of 2 it is 1290 x 1000, which divides back to 645 x
    // 500.
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(645, 500));
    // Rounded corners stay transparent; the header artwork and the white form are drawn.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QVERIFY(image.pixelColor(320, 30).alpha() == 255 && image.pixelColor(320, 30) != QColor(Qt::white));
    QCOMPARE(image.pixelColor(30, 420), QColor(Qt::white));
    save(image, QStringLiteral("login-%1-%2").arg(language.toLower(), state));
}

void tst_screens_login::serverLineDialog()
{
    qint64 now = 1000;
    // The lambda reads the local variable now by reference, so the clock has to be removed before
    // this function returns.
    OrvelNetworkTestUtils::setClockForTesting([&now] { return now; });
    QVERIFY(standin.setFault({{"path", "/new/KqV1/Public/test"}, {"hang", true}}));
    OrvelNetworkSettingDialog::secondPassDelayMs = 60000;
    OrvelLoginWidget window(false);
    window.show();
    OrvelNetworkSettingDialog dialog(&window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // All four line tests must be waiting before the clock moves: they begin at 1000 and are
    // released at 1420, which makes 420 ms however slow the machine is.
    QTRY_COMPARE(standin.requestsTo("/new/KqV1/Public/test").size(), 4);
    now += 420;
    QVERIFY(standin.releaseHangs());
    QTRY_COMPARE(dialog.signalLabel(0)->property("network").toString(), QStringLiteral("level_1"));
    QTRY_COMPARE(dialog.signalLabel(7)->property("network").toString(), QStringLiteral("level_1"));
    QCoreApplication::processEvents();
    save(dialog.grab().toImage(), QStringLiteral("network-setting"));

    // The language changes while the dialog is open; waiting for the new title keeps the second
    // picture from showing the old texts.
    OrvelTranslator::install("ZH_CN");
    QTRY_COMPARE(dialog.windowTitle(), QString::fromUtf8("网络设置"));
    QCoreApplication::processEvents();
    save(dialog.grab().toImage(), QStringLiteral("network-setting-zh"));

    // The dialog over its window, as the user sees it.
    QImage composed = window.grab().toImage();
    {
        // The painter lives in its own block so that it has finished with the image before save
        // reads it.
        QPainter painter(&composed);
        painter.drawImage(dialog.pos() - window.pos(), dialog.grab().toImage());
    }
    save(composed, QStringLiteral("login-with-network-setting"));
    OrvelNetworkTestUtils::setClockForTesting(nullptr);
}

QTEST_MAIN(tst_screens_login)
#include "tst_screens_login.moc"
