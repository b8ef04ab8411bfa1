// The courseware controller's files against the stand-in service: which files a class fetches and
// from which line (the service's request record), what the courseware pane then shows, retries on
// the backup line, final failures, line switches, leaving, lessons unpacked or refused, the player
// copy and a schedule card's download.
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "controller/OrvelLiveCoursewareController.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelRequest.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelStuClassInfo.h"
#include "task/OrvelCopyDirThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/OrvelCoursewareView.h"
#include "view/class/normal/courseware/OrvelAnimationCoursewareView.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"
#include "view/class/normal/courseware/OrvelWebViewLoader.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"

#include "DeployStandIn.h"
#include "EventRecorder.h"
#include "SignInSupport.h"
#include "StandInService.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Registered under LIVE_MESSAGE, it takes the place of the message controller, so whatever the
// courseware controller wants to tell the others ends up in a list the tests can read.
class RecordingHub : public OrvelController
{
public:
    RecordingHub() : OrvelController(OrvelViewIds::LIVE_MESSAGE) {}
    QString sendMessage(int type, const QVariantMap &data, const QString &) override
    {
        // The entry is added before the id is built, so the first message is answered with "m-1",
        // the second with "m-2".
        sent.append({type, data});
        return QStringLiteral("m-%1").arg(sent.size());
    }
    // Type and payload in sending order. init() makes a new hub for each test, so the list starts
    // empty.
    QList<QPair<int, QVariantMap>> sent;
};

// Both tips are compared word for word with the tooltip payloads, so a change of the controller's
// wording has to be repeated here.
const QString kRetryTip = QStringLiteral("Trying download again !");
const QString kFailedTip = QStringLiteral("download failed!");

// Classes of the stand-in and their files.
const QString kBothClass = QStringLiteral("5000500");    // lesson-7001.pdf and lesson-7001.zip
const QString kPdfOnlyClass = QStringLiteral("5000503"); // lesson-7003.pdf
const QString kNoPdfClass = QStringLiteral("5009004");   // lesson-7004.zip
const QString kDamagedClass = QStringLiteral("5009005"); // lesson-7005.pdf, a cut lesson-7005.zip
const QString kEscapingClass = QStringLiteral("5009006"); // lesson-7006.pdf, lesson-7006.zip with "../"
// Neither address is filled for this class: no request may go out, and the pane stays on its PDF
// side with STATE_NO_MATERIAL.
const QString kNothingClass = QStringLiteral("5009007");

// Picks the lesson download statuses out of a recorder, in the order they were dispatched. The
// tests expect 1 when a download starts, 2 when the archive has arrived and 0 on failure. A retry
// starts a second download, so a lesson that comes on the backup line reads 1, 1, 2. PDFs report
// no status.
QList<int> statusesOf(const EventRecorder &recorder)
{
    QList<int> statuses;
    for (int i = 0; i < recorder.count(); ++i) {
        // The name is checked before the payload is read as a material record, because the same
        // recorder may also hold tooltips, whose payload is text.
        if (recorder.events().at(i).name == QLatin1String(OrvelEvents::ANIMATION_DOWNLOAD_STATUS))
            statuses << recorder.payloadAs<OrvelMaterialBaseInfo>(i).status;
    }
    return statuses;
}

// QUrl::fileName() gives the last part of the path without any query, which is what the service's
// "/files/" paths are built from.
QString fileNameOf(const QString &url)
{
    return QUrl(url).fileName();
}

// The scheme is how the tests tell a file's two lines apart, so a file's main and backup address
// must not share one where a test compares lines.
QString schemeOf(const QString &url)
{
    return QUrl(url).scheme();
}

} // namespace

// Most tests follow one path: enterClass() puts a class into the session, a call or event sets the
// controller going, and the outcome is read from four places: the service's request record, the
// recorded events, the widget with its model, and the files on disk. The service and the sign-in
// last for the whole run, while model, hub, controller and widget are made anew for each test.
class TestCoursewareMaterials : public QObject
{
    Q_OBJECT

    StandInService standin;
    // Plays the installed lesson player. init() rewrites its files each time, because the player
    // test changes app.js and then removes it.
    QTemporaryDir player;
    // Hub, model and controller are handed to the facade and not deleted by this class. cleanup()
    // calls destroy() without resetting the pointers, so use them only between init() and
    // cleanup().
    RecordingHub *hub = nullptr;
    OrvelLiveCoursewareModel *model = nullptr;
    OrvelLiveCoursewareController *controller = nullptr;
    // Owned by the tests. Deleting it stands for leaving the class window. A test that deletes it
    // without calling newWidget() must set it to nullptr, as cleanup() deletes it once more.
    OrvelLiveCoursewareWidget *widget = nullptr;
    // File names are appended to it directly, so it has to end with a slash.
    QString materials;

    // The class's materials as the class controller keeps them, from the service's own answer.
    OrvelClassMaterial fetchMaterial(const QString &classId)
    {
        // Both spies are attached before the event loop runs again, which happens only inside
        // wait(), so an answer cannot slip past them.
        OrvelRequest *request = OrvelHttpApi::requestClassInfo(classId);
        QSignalSpy ok(request, &OrvelRequest::onSuccess);
        QSignalSpy done(request, &OrvelRequest::onFinish);
        // A timeout or a finish without success gives an empty material. Callers do not check for
        // that, so a failed fetch shows up later as empty addresses.
        if (!done.wait(15000) || ok.isEmpty())
            return OrvelClassMaterial();
        // Missing keys turn into empty objects and strings instead of errors, so a class without a
        // PDF or a lesson simply gets empty addresses for it.
        const QJsonObject data = QJsonDocument::fromJson(ok.first().first().toString().toUtf8())
                                     .object().value("data").toObject().value("material").toObject();
        OrvelClassMaterial material;
        material.mid = data.value("mid").toString();
        material.pdf.mainUrl = data.value("mainurl").toString();
        material.pdf.backupUrl = data.value("backurl").toString();
        material.pdf.md5 = data.value("md5").toString();
        // The local path is set even when the service names no file. Whether a class has a PDF or
        // a lesson is told by mainUrl, not by localPath.
        material.pdf.localPath = materials + material.mid + ".pdf";
        const QJsonObject course = data.value("animation_course").toObject();
        material.animation.mainUrl = course.value("main_url").toString();
        material.animation.backupUrl = course.value("backup_url").toString();
        material.animation.md5 = course.value("file_md5").toString();
        // The archive lies beside the PDF under the same material id. The folder the lesson is
        // unpacked into is derived from this path, see lessonJsonOf().
        material.animation.localPath = materials + material.mid + ".zip";
        material.animation.type = MATERIAL_ANIMATION;
        return material;
    }

    // Fills the session the way an entered class would, but starts nothing: the test still has to
    // call the controller, after creating its EventRecorder if it wants the first events.
    OrvelClassMaterial enterClass(const QString &classId)
    {
        const OrvelClassMaterial material = fetchMaterial(classId);
        OrvelSessionData &session = OrvelSessionData::instance();
        session.setClassMaterial(classId, material);
        session.setClassId(classId);
        session.setInClass(true);
        // Comes last so that the class info request made by fetchMaterial() does not count among
        // the file requests the tests compare.
        standin.clearRequests();
        return material;
    }

    // Requests for a file, each with the scheme of the listener that got it.
    QStringList fileRequests(const QString &url) const
    {
        // Requests are matched by file name, not by line. Main and backup address share the name,
        // so asking with mainUrl after a retry lists both schemes, main first.
        QStringList schemes;
        for (const StandInService::Request &request : standin.requestsTo("/files/" + fileNameOf(url)))
            schemes << request.raw.value("scheme").toString();
        return schemes;
    }

    QString otherScheme(const QString &url) const
    {
        return schemeOf(url) == "https" ? "http" : "https";
    }

    // Ties an effect such as a 404 or a held answer to one file on one line, so the other line
    // keeps answering normally. The result tells whether the service took the fault; check it, or
    // the test may run without one.
    bool fault(const QString &url, const QString &scheme, const QJsonObject &effect)
    {
        QJsonObject knob = effect;
        // Path and scheme are inserted after the effect is copied and would replace keys of the
        // same name in it.
        knob.insert("path", "/files/" + fileNameOf(url));
        knob.insert("scheme", scheme);
        return standin.setFault(knob);
    }

    // For an archive in the materials folder this is animation/class/, the material id and
    // lesson.json. The folder comes from the controller's own function, and
    // classOpensItsMaterials() compares it with the spelled-out path.
    QString lessonJsonOf(const OrvelMaterialBaseInfo &lesson) const
    {
        return OrvelLiveCoursewareController::lessonFolderOf(lesson.localPath) + "/lesson.json";
    }

    // Only overwrites the pointer; an earlier widget must be deleted first.
    void newWidget()
    {
        widget = new OrvelLiveCoursewareWidget;
        widget->resize(865, 483);
    }

    // Two conditions, because an arrived archive is unpacked on a thread of its own: with no
    // download left, an unzip or a player copy may still be writing. It relies on those threads
    // being children of the controller for as long as they matter.
    bool idle() const
    {
        return controller->runningDownloads() == 0 && controller->findChildren<QThread *>().isEmpty();
    }

    // The pane switches announced to the others, 0 for the PDF and 1 for the lesson. A message
    // without a "type" would also read as 0, since an invalid QVariant converts to 0.
    QList<int> materialTypesSent() const
    {
        QList<int> types;
        for (const auto &message : hub->sent) {
            if (message.first == OrvelMessageType::IM_MATERIAL_TYPE)
                types << message.second.value("type").toInt();
        }
        return types;
    }

    // Every file below the folder, relative to it.
    static QStringList filesBelow(const QString &folder)
    {
        QStringList files;
        // Hidden and system files are included so that temporary leftovers show up as well. Empty
        // folders do not appear.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        // QDirIterator promises no order, so the list is sorted; an expected list must be sorted
        // the same way before comparing.
        files.sort();
        return files;
    }

    static void writeText(const QString &path, const QByteArray &text)
    {
        // A failed QVERIFY returns from this helper only. The calling test goes on, already marked
        // as failed.
        QVERIFY(!TestSupport::writeFile(path, text).isEmpty());
    }

private slots:
    // The service has to run before the app is pointed at it, and both must be done before the
    // sign-in. This one sign-in serves every test's class info requests.
    void initTestCase()
    {
        QVERIFY(player.isValid());
        QVERIFY2(standin.start(), qPrintable(standin.errorString()));
        standin.trustCa();
        QVERIFY(DeployStandIn::use(standin));
        OrvelMaterialBaseInfo::registerMetaTypes();
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
        // The lesson view's browser stays unloaded: these tests look at what it is handed.
        OrvelWebViewLoader::setPluginPathForTesting(TestSupport::testTmpDir() + "/no-browser.so");
        const StandInService::Account account = StandInService::student();
        QVERIFY(!SignInSupport::signIn(OrvelHttpApi::requestStudentLogin(account.username, account.password),
                                       OrvelRole::STUDENT).uid.isEmpty());
        materials = OrvelHelper::getMaterialsPath();
    }

    void init()
    {
        // Faults set by the previous test must not reach this one.
        QVERIFY(standin.reset());
        QVERIFY(QDir(materials).removeRecursively());
        // Some tests copy archives straight into this folder, and QFile::copy() creates no
        // folders, so it has to exist again after the removal above.
        materials = OrvelHelper::getMaterialsPath();
        writeText(player.filePath("app.js"), "player v1\n");
        writeText(player.filePath("index.html"), "<html>player</html>\n");
        // Set before the controller is created, so that no copy can start from another player
        // folder.
        OrvelLiveCoursewareController::setAnimationSourceDir(player.path());

        OrvelAppFacade &facade = OrvelAppFacade::instance();
        // Model and controller share the id LIVE_COURSEWARE, the hub answers to LIVE_MESSAGE. All
        // three are registered before the pane is made.
        model = new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE);
        facade.registerModel(model);
        hub = new RecordingHub;
        facade.registerController(hub);
        controller = new OrvelLiveCoursewareController(OrvelViewIds::LIVE_COURSEWARE);
        facade.registerController(controller);
        newWidget();
    }

    // The order matters. Deleting the pane quits the downloads, releasing the hangs frees answers
    // the service still holds, and only when no download or thread is left may the facade take the
    // controller down: Qt aborts the program when a running QThread is destroyed.
    void cleanup()
    {
        delete widget;
        widget = nullptr;
        standin.releaseHangs();
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        OrvelAppFacade::instance().destroy();
        // Objects given to deleteLater() are deleted now instead of during the next test, where
        // they could still react to events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrvelSessionData &session = OrvelSessionData::instance();
        // The session is one object for the whole process, so the class, the in-class flag and the
        // line choice would otherwise carry over into the next test.
        session.setInClass(false);
        session.setClassId(QString());
        session.setMainDownloadLine(true);
    }

    // pdfShown tells which side is in front, pdfState what the PDF view holds once everything has
    // settled, even when the lesson covers it. For the lesson without a PDF the front is the
    // lesson while the view behind it says STATE_NO_MATERIAL.
    void classOpensItsMaterials_data()
    {
        QTest::addColumn<QString>("classId");
        QTest::addColumn<bool>("pdfShown");
        QTest::addColumn<bool>("switchEnabled");
        QTest::addColumn<int>("pdfState");
        QTest::newRow("PDF and lesson: the lesson shows, the PDF behind it")
            << kBothClass << false << true << int(OrvelCoursewareView::STATE_PAGE);
        QTest::newRow("PDF only: no switch") << kPdfOnlyClass << true << false << int(OrvelCoursewareView::STATE_PAGE);
        QTest::newRow("lesson without PDF: no teaching materials behind it")
            << kNoPdfClass << false << true << int(OrvelCoursewareView::STATE_NO_MATERIAL);
        QTest::newRow("nothing at all") << kNothingClass << true << false << int(OrvelCoursewareView::STATE_NO_MATERIAL);
    }
    void classOpensItsMaterials()
    {
        QFETCH(QString, classId);
        QFETCH(bool, pdfShown);
        QFETCH(bool, switchEnabled);
        QFETCH(int, pdfState);
        const OrvelClassMaterial material = enterClass(classId);
        EventRecorder events({OrvelEvents::ANIMATION_DOWNLOAD_STATUS, OrvelEvents::SHOW_TOOLTIPS});
        controller->onInvalidated();

        const bool hasPdf = !material.pdf.mainUrl.isEmpty();
        const bool hasLesson = !material.animation.mainUrl.isEmpty();
        // Checked before any waiting: the side is chosen from the class's addresses, not from
        // files that have arrived. Type 0 is the PDF, 1 the lesson.
        QCOMPARE(widget->getMaterialType(), pdfShown ? 0 : 1);
        QCOMPARE(model->getCurMaterialType(), pdfShown ? 0 : 1);
        QCOMPARE(widget->isSwitchMaterialEnabled(), switchEnabled);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);

        QCOMPARE(widget->pdfView()->state(), pdfState);
        QCOMPARE(widget->pdfView()->pageCount(), hasPdf ? 12 : 0);
        QCOMPARE(QFileInfo::exists(material.pdf.localPath), hasPdf);
        // A list with exactly one scheme proves both that the file was asked for once and that the
        // main line was used.
        if (hasPdf)
            QCOMPARE(fileRequests(material.pdf.mainUrl), QStringList{schemeOf(material.pdf.mainUrl)});
        QCOMPARE(widget->lessonPath(), hasLesson ? lessonJsonOf(material.animation) : QString());
        if (hasLesson) {
            QCOMPARE(fileRequests(material.animation.mainUrl), QStringList{schemeOf(material.animation.mainUrl)});
            QVERIFY(QFileInfo::exists(lessonJsonOf(material.animation)));
            QCOMPARE(lessonJsonOf(material.animation), materials + "animation/class/" + material.mid + "/lesson.json");
            // Opening a lesson also brings the player into the materials folder.
            QVERIFY(QFileInfo::exists(materials + "animation/dist/app.js"));
        }
        QCOMPARE(statusesOf(events), hasLesson ? QList<int>({1, 2}) : QList<int>());
        // The recorder keeps one text per event and a status event's text is empty. The pattern
        // drops the empty ones, so what remains are the tooltips.
        QCOMPARE(events.payloads().filter(QRegularExpression(".")), QStringList());
        QVERIFY(hub->sent.isEmpty());
        QVERIFY(!controller->isBackupTried());
        // Only the class's files were asked for.
        const int expectedRequests = int(hasPdf) + int(hasLesson);
        // Counts requests to any path, so an unexpected call of another kind fails here too: 2 for
        // a class with both files, 0 for one with none.
        QCOMPARE(standin.requests().size(), expectedRequests);
    }

    // Visits the same class three times: first to store both files, then to show that nothing is
    // fetched or unpacked again, and last with a spoilt PDF, where only that file may be fetched.
    void storedFilesAreKeptAndDamagedOnesFetchedAgain()
    {
        OrvelClassMaterial material = enterClass(kBothClass);
        controller->onInvalidated();
        // Idle alone would not show that the unpacked lesson had reached the pane, and the mark
        // written next needs the lesson's folder.
        QTRY_VERIFY_WITH_TIMEOUT(idle() && !widget->lessonPath().isEmpty(), 20000);
        // A mark in the unpacked lesson tells whether it was unpacked again.
        writeText(lessonJsonOf(material.animation), "{\"marked\": true}");

        // The same class again, from a new pane.
        delete widget;
        newWidget();
        material = enterClass(kBothClass);
        EventRecorder events(OrvelEvents::ANIMATION_DOWNLOAD_STATUS);
        controller->onInvalidated();
        // No waiting here: an unpacked lesson is handed over within onInvalidated(). The PDF's
        // pages below may still need a moment to load.
        QCOMPARE(widget->lessonPath(), lessonJsonOf(material.animation));
        QTRY_COMPARE_WITH_TIMEOUT(widget->pdfView()->pageCount(), 12, 10000);
        QVERIFY(idle());
        QVERIFY(standin.requests().isEmpty());
        // A lesson that is already stored reports no status at all, not even 2.
        QVERIFY(events.isEmpty());
        QFile lesson(lessonJsonOf(material.animation));
        QVERIFY(lesson.open(QIODevice::ReadOnly));
        QCOMPARE(lesson.readAll(), QByteArray("{\"marked\": true}"));

        // A stored PDF that lost its digest is deleted and fetched again.
        delete widget;
        newWidget();
        // The new content no longer matches the md5 in the class's record.
        writeText(material.pdf.localPath, "%PDF-1.4 damaged");
        material = enterClass(kBothClass);
        controller->onInvalidated();
        // The one download is the PDF; the lesson is still whole and is left alone.
        QCOMPARE(controller->runningDownloads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(widget->pdfView()->pageCount(), 12, 20000);
        QCOMPARE(fileRequests(material.pdf.mainUrl), QStringList{schemeOf(material.pdf.mainUrl)});
        QCOMPARE(fileRequests(material.animation.mainUrl), QStringList());
    }

    void oneDownloadPerUrl()
    {
        const OrvelClassMaterial material = enterClass(kPdfOnlyClass);
        // The held answer keeps the first download running while the second is asked for. Without
        // it the first might be over and the second call would prove nothing.
        QVERIFY(fault(material.pdf.mainUrl, schemeOf(material.pdf.mainUrl), {{"hang", true}, {"count", 1}}));
        controller->loadMaterial(material.pdf, true);
        controller->loadMaterial(material.pdf, true);
        QCOMPARE(controller->runningDownloads(), 1);
        // Releasing only helps once the request has reached the service, so its arrival is awaited
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(fileRequests(material.pdf.mainUrl).size(), 1, 10000);
        QVERIFY(standin.releaseHangs());
        QTRY_COMPARE_WITH_TIMEOUT(widget->pdfView()->pageCount(), 12, 20000);
        // Counted again at the end, because a second download might have sent its request only
        // after the first check.
        QCOMPARE(fileRequests(material.pdf.mainUrl).size(), 1);
    }

    void failedDownloadIsRetriedOnTheBackupLine_data()
    {
        QTest::addColumn<bool>("lesson");
        QTest::newRow("PDF") << false;
        QTest::newRow("lesson") << true;
    }
    void failedDownloadIsRetriedOnTheBackupLine()
    {
        QFETCH(bool, lesson);
        const OrvelClassMaterial material = enterClass(kBothClass);
        const OrvelMaterialBaseInfo file = lesson ? material.animation : material.pdf;
        // The main line answers 404; the backup line holds the download until the test has looked.
        QVERIFY(fault(file.mainUrl, schemeOf(file.mainUrl), {{"status", 404}}));
        // Only the first request is held, which gives the test time to look at the retry while it
        // runs.
        QVERIFY(fault(file.backupUrl, schemeOf(file.backupUrl), {{"hang", true}, {"count", 1}}));
        EventRecorder events({OrvelEvents::ANIMATION_DOWNLOAD_STATUS, OrvelEvents::SHOW_TOOLTIPS});
        controller->loadMaterial(file, true);
        QVERIFY(controller->runningDownload(file.mainUrl));
        // The flag tells the first attempt from the retry: set for the download on the main line,
        // not set for the one on the backup line.
        QVERIFY(controller->runningDownload(file.mainUrl)->isSpeedTested());

        QTRY_VERIFY_WITH_TIMEOUT(controller->runningDownload(file.backupUrl), 10000);
        QVERIFY(!controller->runningDownload(file.backupUrl)->isSpeedTested());
        QVERIFY(controller->isBackupTried());
        QCOMPARE(events.payloads().filter(QRegularExpression(".")), QStringList{kRetryTip});
        QVERIFY(standin.releaseHangs());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);

        QCOMPARE(fileRequests(file.mainUrl), (QStringList{schemeOf(file.mainUrl), schemeOf(file.backupUrl)}));
        if (lesson) {
            // Start on the main line, start again on the backup line, arrival. The failed first
            // attempt reports no 0, since the retry can still succeed.
            QCOMPARE(statusesOf(events), QList<int>({1, 1, 2}));
            QCOMPARE(widget->lessonPath(), lessonJsonOf(file));
        } else {
            QCOMPARE(statusesOf(events), QList<int>());
            QCOMPARE(widget->pdfView()->pageCount(), 12);
        }
        // A retry that succeeds leaves the pane on its side, so there is nothing to tell the
        // others.
        QVERIFY(hub->sent.isEmpty());
    }

    // The class has one retry for all its files. The first failure uses it, shows the retry tip
    // and moves that file to the backup line; the next failure, whichever file it belongs to, is
    // final.
    void finalFailure_data()
    {
        QTest::addColumn<bool>("pdfFails");
        QTest::addColumn<bool>("lessonFails");
        QTest::addColumn<QStringList>("pdfLines");
        QTest::addColumn<QStringList>("lessonLines");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<QList<int>>("statuses");
        // Both files fail on the main line; the lesson's answer comes later, so the PDF's failure
        // is the first of the class.
        QTest::newRow("lesson fails on both lines")
            << false << true << QStringList{"main"} << QStringList{"main", "backup"}
            << QStringList{kRetryTip, kFailedTip} << QList<int>{1, 1, 0};
        // The PDF uses the retry and fails again, while the lesson arrives normally. Its statuses
        // stay 1, 2 because PDF failures are not reported there.
        QTest::newRow("PDF fails on both lines")
            << true << false << QStringList{"main", "backup"} << QStringList{"main"}
            << QStringList{kRetryTip, kFailedTip} << QList<int>{1, 2};
        // The PDF's 404 comes first and takes the retry, which succeeds. The lesson's 404 follows
        // 1.5 seconds later, finds the retry used and ends in 0 without its backup line being
        // asked.
        QTest::newRow("after the PDF's retry the lesson's first failure is final")
            << true << true << QStringList{"main", "backup"} << QStringList{"main"}
            << QStringList{kRetryTip, kFailedTip} << QList<int>{1, 0};
    }
    void finalFailure()
    {
        QFETCH(bool, pdfFails);
        QFETCH(bool, lessonFails);
        QFETCH(QStringList, pdfLines);
        QFETCH(QStringList, lessonLines);
        QFETCH(QStringList, tips);
        QFETCH(QList<int>, statuses);
        const OrvelClassMaterial material = enterClass(kBothClass);
        if (pdfFails) {
            // Only the main line fails when the lesson fails too: its backup is never asked.
            QVERIFY(fault(material.pdf.mainUrl, schemeOf(material.pdf.mainUrl), {{"status", 404}}));
            if (!lessonFails)
                QVERIFY(fault(material.pdf.backupUrl, schemeOf(material.pdf.backupUrl), {{"status", 404}}));
        }
        if (lessonFails) {
            // The delay is needed only when both files fail. Without it the two answers would
            // race, and the lesson might take the retry meant for the PDF.
            const QJsonObject late{{"status", 404}, {"delayMs", pdfFails ? 1500 : 0}};
            QVERIFY(fault(material.animation.mainUrl, schemeOf(material.animation.mainUrl), late));
            QVERIFY(fault(material.animation.backupUrl, schemeOf(material.animation.backupUrl), {{"status", 404}}));
        }
        EventRecorder events({OrvelEvents::ANIMATION_DOWNLOAD_STATUS, OrvelEvents::SHOW_TOOLTIPS});
        controller->onInvalidated();
        // The failure tip is part of the condition so that a moment without downloads is not taken
        // for the end.
        QTRY_VERIFY_WITH_TIMEOUT(idle() && events.payloads().contains(kFailedTip), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);

        // Turns the names in the data rows into the schemes the service recorded.
        const auto lines = [](const OrvelMaterialBaseInfo &file, const QStringList &names) {
            QStringList schemes;
            for (const QString &name : names)
                schemes << schemeOf(name == "main" ? file.mainUrl : file.backupUrl);
            return schemes;
        };
        QCOMPARE(fileRequests(material.pdf.mainUrl), lines(material.pdf, pdfLines));
        QCOMPARE(fileRequests(material.animation.mainUrl), lines(material.animation, lessonLines));
        QCOMPARE(events.payloads().filter(QRegularExpression(".")), tips);
        QCOMPARE(statusesOf(events), statuses);
        if (lessonFails) {
            // The class falls back to its PDF and tells the others.
            QCOMPARE(widget->getMaterialType(), 0);
            QCOMPARE(model->getCurMaterialType(), 0);
            QVERIFY(!widget->isSwitchMaterialEnabled());
            QCOMPARE(materialTypesSent(), QList<int>{0});
            QVERIFY(widget->lessonPath().isEmpty());
        } else {
            // A lost PDF does not move a class that shows its lesson, and no message goes out.
            QCOMPARE(widget->getMaterialType(), 1);
            QVERIFY(materialTypesSent().isEmpty());
        }
        // A PDF that failed finally keeps showing its download.
        QCOMPARE(widget->pdfView()->state(),
                 int(pdfFails && lessonFails ? OrvelCoursewareView::STATE_PAGE
                     : pdfFails             ? OrvelCoursewareView::STATE_DOWNLOADING
                                            : OrvelCoursewareView::STATE_PAGE));
    }

    void lineSwitchRestartsTheClassFiles()
    {
        const OrvelClassMaterial material = enterClass(kBothClass);
        const OrvelClassMaterial other = fetchMaterial(QStringLiteral("5000501")); // lesson-7002.zip
        // fetchMaterial() for the other class came after enterClass(), so its own request has to
        // be cleared as well.
        standin.clearRequests();
        // No count is given, so these requests stay held until the test releases them.
        for (const QString &url : {material.pdf.mainUrl, material.animation.mainUrl, other.animation.mainUrl})
            QVERIFY(fault(url, schemeOf(url), {{"hang", true}}));
        EventRecorder events({OrvelEvents::ANIMATION_DOWNLOAD_STATUS, OrvelEvents::SHOW_TOOLTIPS});
        controller->onInvalidated();
        // A schedule card's lesson of another class runs beside them.
        OrvelEvents::dispatch(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, other.animation);
        QCOMPARE(controller->runningDownloads(), 3);
        // All three must have arrived before the switch; otherwise the replaced requests might be
        // missing from the record compared below.
        QTRY_COMPARE_WITH_TIMEOUT(standin.requests().size(), 3, 10000);

        // The payload false asks for the backup line.
        OrvelEvents::dispatch(OrvelEvents::SWITCH_DOWNLOAD_LINE, false);
        QVERIFY(controller->isBackupTried());
        // Looked at right after the dispatch: the class's two downloads are replaced within the
        // call, while the other class's download is untouched.
        QVERIFY(!controller->runningDownload(material.pdf.mainUrl));
        QVERIFY(!controller->runningDownload(material.animation.mainUrl));
        QVERIFY(controller->runningDownload(material.pdf.backupUrl));
        QVERIFY(controller->runningDownload(material.animation.backupUrl));
        QVERIFY(controller->runningDownload(other.animation.mainUrl));
        QTRY_COMPARE_WITH_TIMEOUT(widget->pdfView()->pageCount(), 12, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(widget->lessonPath(), lessonJsonOf(material.animation), 20000);
        QCOMPARE(fileRequests(material.pdf.mainUrl),
                 (QStringList{schemeOf(material.pdf.mainUrl), schemeOf(material.pdf.backupUrl)}));

        // The card's lesson comes on its own line once the service lets it go.
        QVERIFY(standin.releaseHangs());
        QVERIFY(standin.reset());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QVERIFY(QFileInfo::exists(lessonJsonOf(other.animation)));
        // The card's lesson has finished by now and must not have replaced the class's lesson in
        // the pane.
        QCOMPARE(widget->lessonPath(), lessonJsonOf(material.animation));
        // Replaced requests end quietly: no retry, no tip.
        QCOMPARE(events.payloads().filter(QRegularExpression(".")), QStringList());
        // Three starts, namely the class's lesson, the card's lesson and the class's lesson again
        // on the backup line, then two arrivals. The replaced download adds neither 0 nor 2.
        QCOMPARE(statusesOf(events), QList<int>({1, 1, 1, 2, 2}));
    }

    void lineSwitchWithoutDownloads()
    {
        // A class without a PDF asks for no PDF; its stored lesson goes to the pane again.
        OrvelClassMaterial material = enterClass(kNoPdfClass);
        controller->onInvalidated();
        QTRY_VERIFY_WITH_TIMEOUT(idle() && !widget->lessonPath().isEmpty(), 20000);
        standin.clearRequests();
        OrvelEvents::dispatch(OrvelEvents::SWITCH_DOWNLOAD_LINE, false);
        // The lesson is stored and there is no PDF address, so the switch has nothing to fetch.
        QCOMPARE(controller->runningDownloads(), 0);
        QVERIFY(standin.requests().isEmpty());

        // A missing PDF comes from the line asked for.
        delete widget;
        newWidget();
        material = enterClass(kPdfOnlyClass);
        // Called without onInvalidated() before it, so the switch itself has to start the missing
        // file.
        controller->switchDownloadLine(false);
        QTRY_COMPARE_WITH_TIMEOUT(widget->pdfView()->pageCount(), 12, 20000);
        QCOMPARE(fileRequests(material.pdf.mainUrl), QStringList{schemeOf(material.pdf.backupUrl)});
        // The line box's choice is the session's; the switch leaves it alone.
        QVERIFY(OrvelSessionData::instance().isMainDownloadLine());
    }

    void leavingQuitsEveryDownload()
    {
        const OrvelClassMaterial material = enterClass(kBothClass);
        for (const QString &url : {material.pdf.mainUrl, material.animation.mainUrl})
            QVERIFY(fault(url, schemeOf(url), {{"hang", true}}));
        // Set away from the default so that the later check really shows leaving puts it back to
        // the main line.
        OrvelSessionData::instance().setMainDownloadLine(false);
        EventRecorder events({OrvelEvents::ANIMATION_DOWNLOAD_STATUS, OrvelEvents::SHOW_TOOLTIPS});
        controller->onInvalidated();
        // Both requests must have arrived before the switch, so that the count can rise from 2 to
        // 4 below.
        QTRY_COMPARE_WITH_TIMEOUT(standin.requests().size(), 2, 10000);
        // Over to the backup line, which holds them too: the retry flag is set, leaving clears it.
        for (const QString &url : {material.pdf.backupUrl, material.animation.backupUrl})
            QVERIFY(fault(url, schemeOf(url), {{"hang", true}}));
        controller->switchDownloadLine(false);
        QVERIFY(controller->isBackupTried());
        QCOMPARE(controller->runningDownloads(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(standin.requests().size(), 4, 10000);

        delete widget; // the class window goes
        widget = nullptr;
        // Checked without waiting: the downloads are gone by the time the widget's destructor
        // returns.
        QCOMPARE(controller->runningDownloads(), 0);
        QVERIFY(OrvelSessionData::instance().isMainDownloadLine());
        QVERIFY(!controller->isBackupTried());
        QVERIFY(standin.releaseHangs());
        // Gives the released answers time to come in late, to show that they no longer cause a
        // status, a tip or a file.
        QTest::qWait(200);
        // The lesson's start on each line. A download that was quit reports no failure.
        QCOMPARE(statusesOf(events), QList<int>({1, 1}));
        QCOMPARE(events.payloads().filter(QRegularExpression(".")), QStringList());
        // Nothing half-written stays behind.
        QCOMPARE(filesBelow(materials).filter(QRegularExpression("^[^/]*$")), QStringList());
    }

    void brokenLessonsFallBackAndWriteNothingOutside_data()
    {
        QTest::addColumn<QString>("classId");
        QTest::newRow("damaged archive") << kDamagedClass;
        QTest::newRow("entry climbing out of the lesson folder") << kEscapingClass;
    }
    void brokenLessonsFallBackAndWriteNothingOutside()
    {
        QFETCH(QString, classId);
        const OrvelClassMaterial material = enterClass(classId);
        EventRecorder events({OrvelEvents::ANIMATION_DOWNLOAD_STATUS, OrvelEvents::SHOW_TOOLTIPS});
        controller->onInvalidated();
        // The lesson is in front at first, since the archive's fault shows only when it is
        // unpacked.
        QCOMPARE(widget->getMaterialType(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(materialTypesSent(), QList<int>{0}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);

        // Status 2 stands for the arrived archive, not for a usable lesson. The download worked,
        // so there is no 0, no retry and no tip, and the fallback to the PDF is told only through
        // the hub's message.
        QCOMPARE(statusesOf(events), QList<int>({1, 2}));
        QCOMPARE(events.payloads().filter(QRegularExpression(".")), QStringList());
        QCOMPARE(widget->getMaterialType(), 0);
        QCOMPARE(model->getCurMaterialType(), 0);
        QVERIFY(!widget->isSwitchMaterialEnabled());
        QVERIFY(widget->lessonPath().isEmpty());
        QCOMPARE(widget->pdfView()->pageCount(), 12);
        QVERIFY(!QFileInfo::exists(OrvelLiveCoursewareController::lessonFolderOf(material.animation.localPath)));
        // The materials folder holds the two files and the player, nothing else; nothing escaped.
        QStringList expected{material.mid + ".pdf", material.mid + ".zip", "animation/dist/app.js",
                             "animation/dist/index.html"};
        expected.sort();
        QCOMPARE(filesBelow(materials), expected);
        QDirIterator home(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // Only names with "escaped-" count, because the home folder may hold other files.
        while (home.hasNext())
            QVERIFY2(!home.next().contains("escaped-"), qPrintable(home.filePath()));
    }

    void lessonWaitsForTheRunningUnzip()
    {
        // Both archives are stored, neither is unpacked: a card's lesson starts unpacking first.
        const OrvelClassMaterial card = fetchMaterial(QStringLiteral("5000501"));
        const OrvelClassMaterial material = enterClass(kBothClass);
        QVERIFY(QFile::copy(standin.filesDir() + "/lesson-7002.zip", card.animation.localPath));
        QVERIFY(QFile::copy(standin.filesDir() + "/lesson-7001.zip", material.animation.localPath));
        // Dispatched first, so the card's unzip is already under way when onInvalidated() asks for
        // the class's lesson.
        OrvelEvents::dispatch(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, card.animation);
        controller->onInvalidated();
        // The class's lesson is handed on only once its folder is there, and the card's never.
        QVERIFY(widget->lessonPath().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!widget->lessonPath().isEmpty(), 20000);
        QCOMPARE(widget->lessonPath(), lessonJsonOf(material.animation));
        QVERIFY(QFileInfo::exists(widget->lessonPath()));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        // Both lessons end up unpacked, one after the other, and neither archive is requested from
        // the service.
        QVERIFY(QFileInfo::exists(lessonJsonOf(card.animation)));
        QVERIFY(fileRequests(card.animation.mainUrl).isEmpty());
        QVERIFY(fileRequests(material.animation.mainUrl).isEmpty());
        QCOMPARE(widget->getMaterialType(), 1);
    }

    void cardLessonNeverShowsInClass()
    {
        // In a class without a lesson, a schedule card's stored lesson is unpacked but not shown.
        const OrvelClassMaterial card = fetchMaterial(QStringLiteral("5000501"));
        enterClass(kPdfOnlyClass);
        controller->onInvalidated();
        // Copied in after the class has opened, so the event finds a stored archive and only has
        // to unpack it.
        QVERIFY(QFile::copy(standin.filesDir() + "/lesson-7002.zip", card.animation.localPath));
        OrvelEvents::dispatch(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, card.animation);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QVERIFY(QFileInfo::exists(lessonJsonOf(card.animation)));
        QVERIFY(widget->lessonPath().isEmpty());
        QCOMPARE(widget->getMaterialType(), 0);
        QCOMPARE(model->getCurMaterialType(), 0);
    }

    void onlyWebAddressesAreFetched()
    {
        OrvelClassMaterial material = enterClass(kPdfOnlyClass);
        // Only the record passed to loadMaterial() is changed; the session keeps the original
        // addresses.
        material.pdf.mainUrl = QStringLiteral("file:///etc/hostname");
        EventRecorder events(OrvelEvents::SHOW_TOOLTIPS);
        controller->loadMaterial(material.pdf, true);
        // Checked without waiting: the refused address counts as a failed first attempt within the
        // call, which uses the class's retry and goes on to the backup address.
        QVERIFY(controller->isBackupTried());
        QCOMPARE(events.payloads(), QStringList{kRetryTip});
        QTRY_COMPARE_WITH_TIMEOUT(widget->pdfView()->pageCount(), 12, 20000);
        QCOMPARE(fileRequests(material.pdf.backupUrl), QStringList{schemeOf(material.pdf.backupUrl)});
    }

    void lineSwitchKeepsADownloadWithOneAddress()
    {
        OrvelClassMaterial material = enterClass(kPdfOnlyClass);
        material.pdf.backupUrl = material.pdf.mainUrl;
        // enterClass() stored the unchanged record, so the one with equal addresses has to be put
        // into the session again.
        OrvelSessionData::instance().setClassMaterial(kPdfOnlyClass, material);
        QVERIFY(fault(material.pdf.mainUrl, schemeOf(material.pdf.mainUrl), {{"hang", true}, {"count", 1}}));
        controller->onInvalidated();
        OrvelHttpFileRequest *running = controller->runningDownload(material.pdf.mainUrl);
        QVERIFY(running);
        QTRY_COMPARE_WITH_TIMEOUT(fileRequests(material.pdf.mainUrl).size(), 1, 10000);
        controller->switchDownloadLine(false);
        // The same request object proves that the download was kept. A restart under the same
        // address would look alike by URL alone.
        QCOMPARE(controller->runningDownload(material.pdf.mainUrl), running);
        // Nothing moved to another line, so the retry stays available.
        QVERIFY(!controller->isBackupTried());
        QVERIFY(standin.releaseHangs());
        QTRY_COMPARE_WITH_TIMEOUT(widget->pdfView()->pageCount(), 12, 20000);
        QCOMPARE(fileRequests(material.pdf.mainUrl).size(), 1);
    }

    void lessonOutsideTheMaterialsFolderIsRefused_data()
    {
        QTest::addColumn<QString>("localPath");
        QTest::newRow("beside the materials folder") << QStringLiteral("../7001.zip");
        QTest::newRow("absolute elsewhere") << TestSupport::testTmpDir() + "/7001.zip";
        // The name before the suffix is empty, so the lesson would have no folder name of its own.
        QTest::newRow("no name before the dot") << QStringLiteral(".zip");
    }
    void lessonOutsideTheMaterialsFolderIsRefused()
    {
        QFETCH(QString, localPath);
        OrvelClassMaterial material = enterClass(kBothClass);
        // Relative rows are appended to the materials folder, so "../7001.zip" lands one level
        // above it; absolute ones are used as they stand.
        material.animation.localPath = localPath.startsWith('/') ? localPath : materials + localPath;
        EventRecorder events(OrvelEvents::ANIMATION_DOWNLOAD_STATUS);
        OrvelEvents::dispatch(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, material.animation);
        QCOMPARE(controller->runningDownloads(), 0);
        // A single 0 without a 1 before it: the path is refused before a download starts, though
        // the address itself is valid.
        QCOMPARE(statusesOf(events), QList<int>{0});
        QTest::qWait(100);
        QVERIFY(standin.requests().isEmpty());
        QVERIFY(!QFileInfo::exists(material.animation.localPath));
        // Not the class's own lesson record: the class keeps its view.
        QVERIFY(hub->sent.isEmpty());
    }

    void playerCopyFollowsTheInstalledPlayer()
    {
        const QString cached = OrvelHelper::getAnimationPath();
        // The copy runs on a child thread of the controller, and a copy counts as over when that
        // child is gone.
        const auto copying = [this] { return !controller->findChildren<OrvelCopyDirThread *>().isEmpty(); };
        const auto text = [](const QString &path) {
            QFile file(path);
            // A marker text keeps a missing file apart from an empty one.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        };
        controller->copyAnimationResource();
        QVERIFY(copying());
        QTRY_VERIFY_WITH_TIMEOUT(!copying(), 10000);
        QCOMPARE(text(cached + "app.js"), QByteArray("player v1\n"));
        QCOMPARE(text(cached + "index.html"), QByteArray("<html>player</html>\n"));

        // The same player: no copy.
        writeText(cached + "index.html", "kept");
        // The cached index.html now differs from the installed one and still no copy starts, so a
        // difference in that file alone does not trigger one.
        controller->copyAnimationResource();
        QVERIFY(!copying());

        // A new player replaces the cached one.
        writeText(player.filePath("app.js"), "player v2\n");
        controller->copyAnimationResource();
        QVERIFY(copying());
        QTRY_VERIFY_WITH_TIMEOUT(!copying(), 10000);
        // A changed app.js brings the whole player over, which also replaces the "kept" mark in
        // index.html.
        QCOMPARE(text(cached + "app.js"), QByteArray("player v2\n"));
        QCOMPARE(text(cached + "index.html"), QByteArray("<html>player</html>\n"));

        // An installed player that cannot be read leaves the cached one whole.
        QVERIFY(QFile::remove(player.filePath("app.js")));
        controller->copyAnimationResource();
        QVERIFY(!copying());
        QCOMPARE(text(cached + "app.js"), QByteArray("player v2\n"));
    }

    void cardDownloadReachesDownloaded()
    {
        // The download has to work from the schedule alone, with no pane to hand the lesson to.
        delete widget; // out of class: no pane
        widget = nullptr;
        const OrvelClassMaterial material = fetchMaterial(QStringLiteral("5000501"));
        standin.clearRequests();
        OrvelStuClassInfo info;
        info.id = QStringLiteral("5000501");
        // One day ahead, so the class has not begun when the card is shown.
        info.beginTime = QString::number(QDateTime::currentSecsSinceEpoch() + 86400);
        info.useTool = QStringLiteral("11");
        info.status = 1;
        info.classDuration = 25;
        info.mid = material.mid;
        info.animation = material.animation;
        // Uses the app's own rule for the archive path instead of the one built in
        // fetchMaterial().
        info.animation.localPath = OrvelMaterialBaseInfo::archivePathFor(material.mid);

        OrvelStuScheduleWidget schedule;
        schedule.show();
        schedule.setClassList({info});
        QPushButton *button = schedule.findChild<QPushButton *>(QStringLiteral("btnDownLoad"));
        QVERIFY(button);
        QCOMPARE(button->property("status").toString(), QString("noDownload"));
        EventRecorder events(OrvelEvents::ANIMATION_DOWNLOAD_STATUS);
        QTest::mouseClick(button, Qt::LeftButton);
        // value(0) yields 0 for an empty list, so a missing event fails the comparison instead of
        // reading past the end. The click is handled within mouseClick(), so the start is already
        // recorded.
        QCOMPARE(statusesOf(events).value(0), 1);
        QCOMPARE(button->property("status").toString(), QString("downloading"));
        QTRY_COMPARE_WITH_TIMEOUT(button->property("status").toString(), QString("hasDownload"), 20000);
        QCOMPARE(statusesOf(events), QList<int>({1, 2}));
        // The button changes when the archive has arrived; the unpacking may still be running, so
        // lesson.json is looked for only after this.
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QVERIFY(QFileInfo::exists(lessonJsonOf(info.animation)));
        QCOMPARE(fileRequests(material.animation.mainUrl), QStringList{schemeOf(material.animation.mainUrl)});
    }
};

// The test class carries Q_OBJECT inside a .cpp file, so its moc output has to be included below,
// after the class is defined.
QTEST_MAIN(TestCoursewareMaterials)
#include "tst_coursewarematerials.moc"
