// Update check and install against the stand-in service, with publisher keys made per test by
// tarvo-package and a temporary installed layout (launcher, config, running version folder).
#include "SettingTestSupport.h"
#include "StandInService.h"
#include "DeployStandIn.h"
#include "TestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "app/OrvelStartup.h"
#include "controller/OrvelSettingController.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelViewIds.h"
#include "view/update/OrvelUpdateWidget.h"

#include "LaunchConfig.h"
#include "NxEventDispatcher.h"
#include "OvLiveEngineManager.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace SettingTestSupport;

namespace {
QString tool()
{
    return TestSupport::binaryDir() + QStringLiteral("/bin/tarvo-package");
}

// Runs tarvo-package and gives its trimmed output: the public key for keygen, the path of the zip
// for pack. An empty string means it did not start, took over a minute or ended with an error, so
// callers test for that.
QString run(const QStringList &args)
{
    QProcess process;
    process.start(tool(), args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT
    StandInService standin;
    // A controller of its own per test: one successful download ends the updates of a run.
    std::unique_ptr<OrvelSettingController> owned;
    OrvelSettingController *controller = nullptr;
    Boxes boxes;
    // Counts the SHOW_CURRENT_NOTICE events since init().
    int notices = 0;
    QString root;       // the installed layout
    QString secretKey;  // this test's publisher
    QString publicKey;

    void onNotice(const QString &, const NxAny &) { ++notices; }

    QString launchConfig() const { return root + QStringLiteral("/config/LaunchConfig.ini"); }
    // Reads the file again on each call, through LaunchConfig and not a parser of the test's own.
    QString current() const
    {
        std::string name;
        LaunchConfig::readCurrentVersion(launchConfig().toStdString(), name);
        return QString::fromStdString(name);
    }

    // Deployment file pointing at the stand-in, accepting the given publishers.
    bool deploy(const QString &keys)
    {
        const QString path = TestSupport::testTmpDir() + QStringLiteral("/update-deploy.ini");
        if (!DeployStandIn::writeFile(standin, path))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return false;
        // The leading newline puts the section header on a line of its own whatever the file ended
        // with. Empty keys write an entry without a value, which is the "no publisher set" case.
        file.write("\n[update]\npublic_key=" + keys.toUtf8() + "\n");
        file.close();
        // Loading makes the keys take effect at once, so a test can call deploy() again to replace
        // those set in init().
        return DeployStandIn::load(path);
    }

    // Signs a version folder whose program reports `marker`, as `signedAs`, and publishes it
    // under `name` (plus the signature beside it unless withSignature is false).
    QString publish(const QString &name, const QString &signedAs, const QString &key, bool withSignature = true,
                    int truncateBy = 0, int fillerBytes = 0)
    {
        // The folder is packed as a whole, so files left from an earlier package of the same name
        // would end up in this one.
        const QString folder = TestSupport::testTmpDir() + QStringLiteral("/pkg-src/") + name;
        QDir(folder).removeRecursively();
        const QString program =
            TestSupport::writeFile(folder + QStringLiteral("/tarvo"), "#!/bin/sh\necho " + name.toUtf8() + "\n");
        // Set before packing, because forcedInstallsBesideTheRunningVersion() expects the
        // installed program to be executable, so the bit has to survive both packing and
        // unpacking.
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        TestSupport::writeFile(folder + QStringLiteral("/translations/readme.txt"), "beside the program");
        if (fillerBytes) {
            // Incompressible, so the package takes a while under the throttle knob.
            QByteArray filler(fillerBytes, Qt::Uninitialized);
            // A fixed seed gives the same bytes on each run. It must not be zero, as shifting and
            // xoring zero gives zero for ever.
            quint32 x = 2463534242u;
            for (char &c : filler) {
                // One xorshift step: bits pushed past the 32nd are dropped by the unsigned type,
                // and the low byte of the result becomes the next byte of the filler.
                x ^= x << 13; x ^= x >> 17; x ^= x << 5;
                c = char(x);
            }
            TestSupport::writeFile(folder + QStringLiteral("/data.bin"), filler);
        }
        const QString out = TestSupport::testTmpDir() + QStringLiteral("/pkg-out/") + name;
        const QString zip = run({"pack", key, signedAs, folder, out});
        if (zip.isEmpty())
            return QString();
        QFile zipFile(zip);
        zipFile.open(QIODevice::ReadOnly);
        QByteArray bytes = zipFile.readAll();
        // Cut after packing, so the signature beside it still belongs to the whole package.
        if (truncateBy)
            bytes.chop(truncateBy);
        standin.publishFile(name + QStringLiteral(".zip"), bytes);
        if (withSignature) {
            QFile sig(zip + QStringLiteral(".sig"));
            sig.open(QIODevice::ReadOnly);
            standin.publishFile(name + QStringLiteral(".zip.sig"), sig.readAll());
        }
        // The query is there for a reason: the signature's address has to be built by putting .sig
        // after the path, giving v205.zip.sig?channel=stable, and not by adding it to the end of
        // the URL.
        return standin.httpBase() + QStringLiteral("/files/") + name + QStringLiteral(".zip?channel=stable");
    }

    void answer(int needUpdate, int force, const QString &version, const QString &url)
    {
        // The markup in updateInfo lets optionalAcceptedInstallsAndRestarts() check that the notes
        // are shown as plain text.
        QJsonObject data{{"needupdate", needUpdate}, {"isforce", force}, {"version", version},
                         {"updateInfo", "Better classes\n<b>not bold</b>"}};
        // The service names the address differently for the two kinds: zipUrl when forced,
        // download when optional.
        data.insert(force == 1 ? "zipUrl" : "download", url);
        QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelVersion"), data));
    }

    int versionRequests() const { return standin.requestsTo(QStringLiteral("/Public/orvelVersion")).size(); }

    QStringList folders() const
    {
        return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(standin.start(), qPrintable(standin.errorString()));
        // Registered once for the whole run. The dispatcher keeps a pointer to this object, so
        // cleanupTestCase() removes it with the same function and object.
        NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_CURRENT_NOTICE, &TestUpdate::onNotice, this);
    }
    void cleanupTestCase()
    {
        NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_CURRENT_NOTICE, &TestUpdate::onNotice, this);
    }

    void init()
    {
        QVERIFY(standin.reset());
        owned = std::make_unique<OrvelSettingController>();
        controller = owned.get();
        // An accepted update ends by quitting the program; an empty handler keeps the test process
        // alive.
        controller->setQuitHandler([] {});
        boxes = Boxes();
        boxes.install();
        notices = 0;
        signInAs(OrvelRole::STUDENT);
        // A fresh installed layout per test: wendro, config/LaunchConfig.ini, the running version.
        static int n = 0;
        // The counter goes up per test and per data row, so no layout is reused: install1,
        // install2 and so on.
        root = TestSupport::testTmpDir() + QStringLiteral("/install%1").arg(++n);
        // QFile::copy() creates no folders, so the first copy fails while root does not exist; the
        // second half then makes the folder and copies again.
        QVERIFY(QFile::copy(TestSupport::binaryDir() + QStringLiteral("/bin/wendro"), root + QStringLiteral("/wendro"))
                || (QDir().mkpath(root) && QFile::copy(TestSupport::binaryDir() + QStringLiteral("/bin/wendro"),
                                                       root + QStringLiteral("/wendro"))));
        QVERIFY(!TestSupport::writeFile(launchConfig(), "[Launch]\ncurrent=2.0.4.0\n").isEmpty());
        QVERIFY(QDir().mkpath(root + QStringLiteral("/2.0.4.0")));
        OrvelIniValue::setLauncherConfigForTesting(launchConfig());
        controller->setInstallLayout(OrvelUpdateInstaller::layoutOf(root + QStringLiteral("/2.0.4.0")));
        // Checked here so that a later refusal cannot come simply from a layout that was not
        // recognised.
        QVERIFY(controller->installLayout().isInstalled());
        // The key lies beside the layout, as install1.key, and not inside it. keygen writes the
        // secret key to this file and prints the public one.
        secretKey = root + QStringLiteral(".key");
        publicKey = run({"keygen", secretKey});
        QVERIFY(!publicKey.isEmpty());
        const QFile::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(!(QFile::permissions(secretKey) & others)); // the secret key is the owner's alone
        QVERIFY(deploy(publicKey));
    }
    void cleanup()
    {
        Boxes::uninstall();
        // A download still running would otherwise lose its controller in the middle, so the
        // controller goes only once it has ended.
        QTRY_VERIFY(!controller->isDownloading());
        owned.reset();
        controller = nullptr;
        OrvelIniValue::setLauncherConfigForTesting(QString());
    }

    void noUpdate_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::newRow("after sign-in") << false;
        QTest::newRow("button") << true;
    }
    void noUpdate()
    {
        QFETCH(bool, manual);
        answer(0, 0, QString(), QString());
        if (manual)
            controller->checkUpdate(true);
        else
            OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
        QTRY_COMPARE(versionRequests(), 1);
        // Waits for either kind of answer, so that one arriving by the wrong way fails in the next
        // compare with a clear count instead of timing out here.
        QTRY_COMPARE(notices + boxes.texts.size(), 1);
        // A manual check answers with a box, the check after sign-in with a notice event.
        QCOMPARE(notices, manual ? 0 : 1);
        if (manual)
            QCOMPARE(boxes.texts.first(), OrvelSettingController::latestVersionText());
    }

    void twoQuickChecksSendOneRequest()
    {
        answer(0, 0, QString(), QString());
        // The delay keeps the first request open while the second check is made; without it the
        // first could be answered already and a second request would be right. The fault takes the
        // full path, while setAnswerData() and requestsTo() use the short one.
        QVERIFY(standin.setFault({{"path", "/new/NV1/Public/orvelVersion"}, {"delayMs", 300}}));
        OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
        controller->checkUpdate(true);
        // Two checks share one answer. Whether it comes as a box or as a notice is left open.
        QTRY_COMPARE(boxes.texts.size() + notices, 1);
        QCOMPARE(versionRequests(), 1);
    }

    void forcedInstallsBesideTheRunningVersion()
    {
        const QString url = publish(QStringLiteral("v205"), QStringLiteral("2.0.5.0"), secretKey);
        answer(1, 1, QStringLiteral("2.0.5.0"), url);
        // Made before the check starts, so the signal cannot be missed.
        QSignalSpy done(controller, &OrvelSettingController::updateInstallFinished);
        controller->checkUpdate(true); // a manual check that finds a forced update shows nothing
        // True from the service's reply until the install is over, which is the time in which the
        // next manual check has to be answered from what is known already.
        QTRY_VERIFY(controller->isForced());
        // While it is fetched, another manual check asks nobody.
        controller->checkUpdate(true);
        QCOMPARE(boxes.texts, QStringList{OrvelSettingController::latestVersionText()});
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(versionRequests(), 1);
        QCOMPARE(current(), QStringLiteral("2.0.5.0"));
        // The new version stands beside the running one, which is kept, and no work folder
        // remains.
        QCOMPARE(folders(), (QStringList{"2.0.4.0", "2.0.5.0", "config"}));
        const QFileInfo program(root + QStringLiteral("/2.0.5.0/tarvo"));
        QVERIFY(program.isFile() && program.isExecutable());
        QVERIFY(QFile::exists(root + QStringLiteral("/2.0.5.0/translations/readme.txt")));
        // The signature was fetched beside the package, its query kept.
        QCOMPARE(standin.requestsTo(QStringLiteral("/files/v205.zip.sig")).size(), 1);
        QCOMPARE(standin.requestsTo(QStringLiteral("/files/v205.zip.sig")).first().query, QStringLiteral("channel=stable"));
        QVERIFY(!controller->isForced());
        // Still only the box from the second check: the forced install itself said nothing.
        QCOMPARE(boxes.texts.size(), 1);
    }

    void refusedPackagesChangeNothing_data()
    {
        QTest::addColumn<QString>("signedAs");
        QTest::addColumn<QString>("answered");
        QTest::addColumn<bool>("withSignature");
        QTest::addColumn<bool>("otherPublisher");
        QTest::addColumn<bool>("noKeys");
        QTest::addColumn<int>("truncateBy");
        QTest::addColumn<bool>("installed");
        // Zero means refused before the package was asked for, one means fetched and then refused.
        QTest::addColumn<int>("packageFetches"); // the signature comes first; without it no package
        QTest::newRow("no signature") << "2.0.5.0" << "2.0.5.0" << false << false << false << 0 << true << 0;
        QTest::newRow("unknown publisher") << "2.0.5.0" << "2.0.5.0" << true << true << false << 0 << true << 1;
        QTest::newRow("another version") << "2.0.6.0" << "2.0.5.0" << true << false << false << 0 << true << 1;
        QTest::newRow("truncated") << "2.0.5.0" << "2.0.5.0" << true << false << false << 7 << true << 1;
        QTest::newRow("no publisher set") << "2.0.5.0" << "2.0.5.0" << true << false << true << 0 << true << 1;
        // Properly signed under this name, so only a check of the version name itself can stop it.
        // Used as a folder name it would lead out of the layout.
        QTest::newRow("parent folder") << ".." << ".." << true << false << false << 0 << true << 0;
        // Installing this would write into the folder the program is running from.
        QTest::newRow("running version") << "2.0.4.0" << "2.0.4.0" << true << false << false << 0 << true << 0;
        // The installer gets the build's bin folder in place of the layout, so nothing is fetched
        // at all.
        QTest::newRow("not installed") << "2.0.5.0" << "2.0.5.0" << true << false << false << 0 << false << 0;
    }
    void refusedPackagesChangeNothing()
    {
        QFETCH(QString, signedAs);
        QFETCH(QString, answered);
        QFETCH(bool, withSignature);
        QFETCH(bool, otherPublisher);
        QFETCH(bool, noKeys);
        QFETCH(int, truncateBy);
        QFETCH(bool, installed);
        QFETCH(int, packageFetches);
        QString key = secretKey;
        if (otherPublisher) {
            key = root + QStringLiteral(".other.key");
            QVERIFY(!run({"keygen", key}).isEmpty());
        }
        if (noKeys)
            QVERIFY(deploy(QString()));
        if (!installed)
            controller->setInstallLayout(OrvelUpdateInstaller::layoutOf(TestSupport::binaryDir() + QStringLiteral("/bin")));
        const QString url = publish(QStringLiteral("bad"), signedAs, key, withSignature, truncateBy);
        QVERIFY(!url.isEmpty());
        answer(1, 1, answered, url);
        // Taken before the check, so the compare at the end covers whatever init() put there.
        const QStringList before = folders();
        OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
        QTRY_COMPARE(versionRequests(), 1);
        QTRY_VERIFY(!controller->isDownloading());
        // isDownloading() can be false before the first fetch begins, so the wait lets a slow
        // start go on before the final state is judged.
        QTest::qWait(300);
        QTRY_VERIFY(!controller->isForced());
        QCOMPARE(standin.requestsTo(QStringLiteral("/files/bad.zip")).size(), packageFetches);
        QCOMPARE(current(), QStringLiteral("2.0.4.0"));
        QCOMPARE(folders(), before);
        // Nothing downloaded is left lying around.
        QCOMPARE(QDir(OrvelHelper::getUpdatePath()).entryList(QDir::Files).size(), 0);
        // A forced update that is refused stays silent; optionalRefusedSaysSo() shows the other
        // case.
        QVERIFY(boxes.texts.isEmpty());
    }

    void failedDownloadThenALaterCheckInstalls()
    {
        const QString url = publish(QStringLiteral("later"), QStringLiteral("2.0.5.0"), secretKey);
        answer(1, 1, QStringLiteral("2.0.5.0"), url);
        // With a count of 1 only the first fetch of the package gets status 500, so the second
        // check meets a working service.
        QVERIFY(standin.setFault({{"path", "/files/later.zip"}, {"status", 500}, {"count", 1}}));
        QSignalSpy done(controller, &OrvelSettingController::updateInstallFinished);
        OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
        QTRY_COMPARE(standin.requestsTo(QStringLiteral("/files/later.zip")).size(), 1);
        // A failed download has to clear the forced state; otherwise the next check would count as
        // a repeat during a fetch and ask nobody.
        QTRY_VERIFY(!controller->isForced());
        // The signal reports the end of an install, and a download that failed never got that far.
        QCOMPARE(done.size(), 0);
        OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(current(), QStringLiteral("2.0.5.0"));
    }

    void optionalAcceptedInstallsAndRestarts()
    {
        // 24000 bytes that do not compress, sent at 12000 a second, take about two seconds, enough
        // for several steps of the progress bar.
        const QString url = publish(QStringLiteral("opt"), QStringLiteral("2.0.5.0"), secretKey, true, 0, 24000);
        answer(1, 0, QStringLiteral("2.0.5.0"), url);
        QVERIFY(standin.setFault({{"path", "/files/opt.zip"}, {"throttleBytesPerSecond", 12000}}));
        QList<int> progress;
        // Set up before the check, since the dialog is modal and has to be answered from inside
        // its own loop.
        whenModal<OrvelUpdateWidget>(this, [&](OrvelUpdateWidget *dialog) {
            QCOMPARE(dialog->notes()->toPlainText(), QStringLiteral("Better classes\n<b>not bold</b>"));
            // The list is a local captured by reference. That holds because the test goes on only
            // after the install, when the dialog is no longer needed.
            connect(dialog->progressBar(), &QProgressBar::valueChanged, this, [&](int v) { progress << v; });
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        });
        // Drops any earlier request, as the wait below takes a non-empty launcher path as the sign
        // that the update is done.
        OrvelStartup::requestLauncherStart(QString());
        controller->checkUpdate(true);
        QTRY_VERIFY_WITH_TIMEOUT(!OrvelStartup::requestedLauncher().isEmpty(), 30000);
        QCOMPARE(OrvelStartup::requestedLauncher(), root + QStringLiteral("/wendro"));
        QCOMPARE(current(), QStringLiteral("2.0.5.0"));
        // valueChanged() is emitted only when the value differs, so two entries are two real
        // steps. The next check wants them never to go back.
        QVERIFY(progress.size() >= 2);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QVERIFY(!controller->updateDialog());
        QCOMPARE(notices, 0);
        // Cleared again because optionalRefusedSaysSo() expects that no launcher start was
        // requested.
        OrvelStartup::requestLauncherStart(QString());
    }

    void optionalDeclinedOrCancelled_data()
    {
        QTest::addColumn<bool>("midDownload");
        QTest::addColumn<bool>("manual");
        QTest::newRow("no, manual check") << false << true;
        QTest::newRow("no, after sign-in") << false << false;
        QTest::newRow("closed mid-download") << true << true;
    }
    void optionalDeclinedOrCancelled()
    {
        QFETCH(bool, midDownload);
        QFETCH(bool, manual);
        const QString url = publish(QStringLiteral("opt2"), QStringLiteral("2.0.5.0"), secretKey, true, 0, 24000);
        answer(1, 0, QStringLiteral("2.0.5.0"), url);
        // At 4000 bytes a second the 24000 bytes take about six seconds, so closing the dialog 400
        // ms after Yes falls within the download.
        QVERIFY(standin.setFault({{"path", "/files/opt2.zip"}, {"throttleBytesPerSecond", 4000}}));
        bool seen = false;
        whenModal<OrvelUpdateWidget>(this, [&](OrvelUpdateWidget *dialog) {
            seen = true;
            if (!midDownload) {
                QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
                return;
            }
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
            // Bound to the dialog, so nothing is called if it has closed by itself.
            QTimer::singleShot(400, dialog, [dialog] { dialog->reject(); });
        });
        if (manual)
            controller->checkUpdate(true);
        else
            OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
        // seen is needed because the other two conditions already hold before the dialog opens.
        QTRY_VERIFY_WITH_TIMEOUT(seen && !controller->updateDialog() && !controller->isDownloading(), 15000);
        QCOMPARE(versionRequests(), 1);
        // The reverse of noUpdate(): here a manual check ends with the notice event and the one
        // after sign-in ends without it.
        QCOMPARE(notices, manual ? 1 : 0);
        QCOMPARE(current(), QStringLiteral("2.0.4.0"));
        QCOMPARE(folders(), (QStringList{"2.0.4.0", "config"}));
        QCOMPARE(QDir(OrvelHelper::getUpdatePath()).entryList(QDir::Files).size(), 0);
    }

    void optionalRefusedSaysSo()
    {
        const QString url = publish(QStringLiteral("opt3"), QStringLiteral("2.0.6.0"), secretKey);
        answer(1, 0, QStringLiteral("2.0.5.0"), url);
        whenModal<OrvelUpdateWidget>(this, [](OrvelUpdateWidget *dialog) { QTest::mouseClick(dialog->yesButton(), Qt::LeftButton); });
        controller->checkUpdate(true);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{OrvelSettingController::notVerifiedText()}, 15000);
        QTRY_VERIFY(!controller->updateDialog());
        QCOMPARE(current(), QStringLiteral("2.0.4.0"));
        QVERIFY(OrvelStartup::requestedLauncher().isEmpty());
    }
};

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
