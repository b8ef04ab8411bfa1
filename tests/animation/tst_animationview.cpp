// The animated courseware view and its script bridge on a real page in the real browser plugin,
// and our lesson player on the stand-in's lesson.
#include "view/class/normal/courseware/OrvelAnimationCoursewareView.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelPaintRepBoard.h"
#include "view/class/normal/courseware/OrvelWebViewLoader.h"
#include "view/class/normal/courseware/IOrvelWebView.h"
#include "view/class/normal/courseware/bridge.h"

#include "app/OrvelAppFacade.h"
#include "controller/OrvelLiveCoursewareController.h"
#include "model/OrvelClassMaterial.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "utils/OrvelViewIds.h"
#include "model/OrvelUserInfo.h"
#include "task/OrvelCopyDirThread.h"
#include "task/OrvelUnzipThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelSessionData.h"

#include "OvLiveEngineManager.h"
#include "OvLiveObject.h"
#include "OvRecordingLiveEngine.h"

#include "DeployStandIn.h"
#include "SoundAnalysis.h"
#include "StandInService.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>

#include <unistd.h>

namespace {

// The material id of the test lesson. It also stands written out in the scripts' "../class/m1/"
// urls and in the expected course and message texts, so a change here has to be made there too.
const char kMid[] = "m1";

// A page that records what the program hands it and asks the bridge on the test's behalf.
QByteArray probePage()
{
    QFile file(TestSupport::sourceDir() + QStringLiteral("/tests/animation/probe.html"));
    // An unreadable probe page comes back empty, which openView takes as "write no page".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns a text into a quoted, escaped literal that can be put into a script as it is. The text is
// wrapped in a one-element array because a QJsonDocument holds an array or an object at its top;
// then the brackets are cut off. For it's the array is ["it's"], 8 bytes, and mid(1, 6) leaves
// "it's" with its double quotes.
QString jsonLiteral(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Ends with a slash, so callers append a file name directly. Seen from the player's folder this is
// "../class/m1/", the form the sound urls in the tests use.
QString lessonDir()
{
    return OrvelHelper::getMaterialsPath() + QStringLiteral("animation/class/") + kMid + QLatin1Char('/');
}

} // namespace

// The tests share one local service and one recording engine. init empties the records of both, so
// a test can compare exact counts, and cleanup removes the animation folder, so a test writes or
// installs the page and lesson it needs. Test slots run in the order they are declared, which is
// what keeps the real engine's test at the end.
class TestAnimationView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void courseReachesThePage();
    void unreadableLessonHasNoPages_data();
    void unreadableLessonHasNoPages();
    void textsReachEachSideUnchanged_data();
    void textsReachEachSideUnchanged();
    void pageTurnsWaitForThePage();
    void refusedCallsLeaveThePageAnswering();
    void soundsFromThePage();
    void refusedSoundPaths_data();
    void refusedSoundPaths();
    void staleSoundEndIsIgnored();
    void pointerRoute_data();
    void pointerRoute();
    void boardBand();
    void boardDrawsOnThePageOnScreen();
    void lessonBoardInTheCourseware();

    void playerFollowsTheClass();
    void playerShowsHostileLessonAsText();
    void realMixerEndsTheSoundOnce(); // last: it leaves the real engine in place

private:
    std::unique_ptr<OrvelAnimationCoursewareView> openView(const QByteArray &page, const QByteArray &lesson);
    QVariant js(OrvelAnimationCoursewareView &view, const QString &script);
    void installPlayerAndLesson();

    StandInService m_standin;
    // Borrowed from the recording engine's own current(), not owned here. It is valid until
    // realMixerEndsTheSoundOnce releases the engine.
    OvRecordingLiveEngine *m_engine = nullptr;
};

// The order counts: the service must run before the deployment is pointed at it, and the recording
// factory must be installed before an engine type is chosen, or m_engine would not be the engine
// that the bridge's sounds go to.
void TestAnimationView::initTestCase()
{
    // The browser's sandbox cannot start as root; the program itself never turns it off.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
    QVERIFY(DeployStandIn::use(m_standin));
    // Set before a view is opened, so that the views load the plugin built with these tests.
    OrvelWebViewLoader::setPluginPathForTesting(TestSupport::binaryDir() + QStringLiteral("/bin/libtarvo_webview.so"));
    OvRecordingLiveEngine::installFactory();
    QVERIFY(OvLiveEngineManager::instance().setLiveEngineType(1));
    m_engine = OvRecordingLiveEngine::current();
    QVERIFY(m_engine);

    // The class id, material id and uid set here come back in the messages and reports that the
    // tests compare, for example as "classid", "mtlid" and "sender".
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("5000500"));
    OrvelClassMaterial material;
    material.mid = QString::fromLatin1(kMid);
    session.setClassMaterial(session.getClassId(), material);
    OrvelUserInfo self;
    self.uid = QStringLiteral("30001");
    self.isSelf = true;
    self.role = 1;
    session.addUser(self);
}

// The first calls or requests a test sees are its own; without this, counts such as one
// "mixer.start" would include those of the test before.
void TestAnimationView::init()
{
    m_engine->clearCalls();
    QVERIFY(m_standin.clearRequests());
}

// Runs after failed tests too. A lesson.json left behind would give the "missing" row of
// unreadableLessonHasNoPages a lesson to read.
void TestAnimationView::cleanup()
{
    QDir(OrvelHelper::getMaterialsPath() + QStringLiteral("animation")).removeRecursively();
}

// Writes the page and the lesson, then starts loading them in a visible view. An empty argument
// means "leave the disk as it is", which serves both the missing lesson and the files put there by
// installPlayerAndLesson. It returns while the browser is still loading, so callers wait for
// isLoaded() or isPageReady() before they talk to the page.
std::unique_ptr<OrvelAnimationCoursewareView> TestAnimationView::openView(const QByteArray &page, const QByteArray &lesson)
{
    if (!page.isEmpty())
        TestSupport::writeFile(OrvelHelper::getAnimationIndex(), page);
    const QString lessonPath = lessonDir() + QStringLiteral("lesson.json");
    if (!lesson.isEmpty())
        TestSupport::writeFile(lessonPath, lesson);
    auto view = std::make_unique<OrvelAnimationCoursewareView>();
    view->resize(800, 500);
    view->show();
    view->loadWeb(lessonPath);
    return view;
}

// Makes the browser's asynchronous script call look synchronous: the callback stores the value and
// the wait keeps the event loop running until it has come. After a timeout the test is marked as
// failed and the result is an invalid QVariant, which reads as 0, false or an empty text.
QVariant TestAnimationView::js(OrvelAnimationCoursewareView &view, const QString &script)
{
    bool done = false;
    QVariant result;
    view.webView()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    // The QTRY macros leave their function with a plain return, which would not compile in one
    // that returns a QVariant. The lambda gives them a void function to leave.
    [&]() { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
    return result;
}

// Follows a lesson from its file to the page's window.course, then the page's ready call back to
// the usage report. The lesson's name holds both kinds of quote and a line feed, so careless
// quoting on the way would show.
void TestAnimationView::courseReachesThePage()
{
    auto view = openView(probePage(), "{\"pages\":{\"items\":[{\"t\":1},{\"t\":2}]},\"name\":\"x'\\\"\\n\"}");
    // The spy is attached after openView has called loadWeb, so the one signal it counts has to
    // come later, during the load.
    QSignalSpy pages(view.get(), &OrvelAnimationCoursewareView::sigUpdatePage);
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0).at(0).toInt(), 2);
    QCOMPARE(view->getPageCount(), 2);
    QTRY_VERIFY(js(*view, "window.course !== null").toBool());
    // The whole text can be compared because QJsonObject writes its keys in sorted order: "name"
    // comes out before "pages" although the lesson file has them the other way round.
    QCOMPARE(js(*view, "window.course").toString(),
             QStringLiteral("{\"configuration\":{\"extra\":\"#/preview\",\"isdebugger\":false,\"native\":\"2\",\"web_materials\":\"m1\"},"
                            "\"data\":{\"name\":\"x'\\\"\\n\",\"pages\":{\"items\":[{\"t\":1},{\"t\":2}]}}}"));

    // Ready twice: usage event 103 once for the lesson.
    js(*view, "ask('TesselResourceLoadFinished', ''); ask('TesselResourceLoadFinished', '')");
    // Waits until both ready calls are answered before the reports are looked at.
    QTRY_COMPARE(js(*view, "answers.length").toInt(), 2);
    QTRY_COMPARE(m_standin.requestsTo("/EventCollect/collect").size(), 1);
    const auto report = m_standin.requestsTo("/EventCollect/collect").first();
    QCOMPARE(report.field("event_type"), QString("103"));
    QCOMPARE(report.field("collect_type"), QString("2"));
    QCOMPARE(report.field("event_dt"), QString("{\"class_id\":\"5000500\"}"));
}

void TestAnimationView::unreadableLessonHasNoPages_data()
{
    QTest::addColumn<QByteArray>("lesson");
    QTest::addColumn<QString>("data");
    // A null text stands for "no course text at all", expected only when the file is missing. A
    // file that is there but cannot be used still gives a course text, with an empty object as its
    // data.
    QTest::newRow("missing") << QByteArray() << QString();
    QTest::newRow("not an object") << QByteArray("[1,2,3]") << QString("{}");
    QTest::newRow("not JSON") << QByteArray("{pages:") << QString("{}");
    // Valid JSON passes through to the page unchanged even though its items cannot be counted as
    // pages.
    QTest::newRow("items not an array") << QByteArray("{\"pages\":{\"items\":{\"a\":1}}}") << QString("{\"pages\":{\"items\":{\"a\":1}}}");
}

void TestAnimationView::unreadableLessonHasNoPages()
{
    QFETCH(QByteArray, lesson);
    QFETCH(QString, data);
    auto view = openView(probePage(), lesson);
    QSignalSpy turns(view.get(), &OrvelAnimationCoursewareView::sigCoursewarePageChange);
    // Checked without waiting for the browser: the lesson has been read by the time loadWeb
    // returns.
    QCOMPARE(view->getPageCount(), 0);
    // With no pages even index 0 is out of range, so no page change is announced.
    view->gotoPage(0);
    QCOMPARE(turns.count(), 0);
    // isNull rather than isEmpty, to tell the "missing" row from the others.
    if (data.isNull())
        QVERIFY(view->getBridge()->courseText().isEmpty());
    else
        QVERIFY(view->getBridge()->courseText().endsWith(QStringLiteral("\"data\":") + data + QLatin1Char('}')));
}

// Texts that would end or change a script string if they were pasted into one unescaped. The
// "script end" row would also set window.hit if the page took it for markup.
void TestAnimationView::textsReachEachSideUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("single quote") << QString("it's");
    QTest::newRow("backslash") << QString("a\\b\\\\c\\");
    QTest::newRow("line feed") << QString("one\ntwo");
    QTest::newRow("carriage return") << QString("one\r\ntwo\r");
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + QString("b") + QChar(0x2029);
    QTest::newRow("script end") << QString("</script><script>window.hit=1</script>");
    QTest::newRow("quotes and unicode") << QString("\"double\" `back` 中文 \t tab");
}

// Sends the same text over three routes: a message to the page, the page's own signal to the
// program, and a sound id that goes out and comes back. The text has to be equal at the far end of
// each.
void TestAnimationView::textsReachEachSideUnchanged()
{
    QFETCH(QString, text);
    auto view = openView(probePage(), "{\"pages\":{\"items\":[{}]}}");
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    // A loaded page does not yet have its bridge object, so the tests wait for the two separately
    // before they call ask or send a message.
    QTRY_VERIFY(js(*view, "window.jsBridge !== undefined").toBool());

    // Program to page: another member's 702.
    view->sendH5Message(702, QVariantMap { { "s", text } });
    QTRY_COMPARE(js(*view, "received.length").toInt(), 1);
    // The page receives the message as JSON text; parsing it there shows that it is well formed as
    // well as unchanged.
    QCOMPARE(js(*view, "JSON.parse(received[0]).data.s").toString(), text);
    QVERIFY(js(*view, "window.hit === undefined").toBool());

    // Page to program: the page's own state change.
    QSignalSpy trigger(view.get(), &OrvelAnimationCoursewareView::sigWebTrigger);
    // The literal puts the text into the script and JSON.stringify then escapes it for the
    // message, so two layers have to be undone on the way. sigWebTrigger carries just the "data"
    // part, without the type around it.
    js(*view, QStringLiteral("ask('TesselSignalCalled', JSON.stringify({type: 702, data: {s: %1}}))").arg(jsonLiteral(text)));
    QTRY_COMPARE(trigger.count(), 1);
    QCOMPARE(QJsonDocument::fromJson(trigger.at(0).at(0).toString().toUtf8()).object().value("s").toString(), text);

    // A sound id comes back to the page as it was given, raw characters and all.
    js(*view, QStringLiteral("ask('playAudio', {id: %1, url: ''})").arg(jsonLiteral(text)));
    // The empty url is refused, and a refused sound calls back at once with its id. That tests the
    // id's round trip without playing anything.
    QTRY_COMPARE(js(*view, "audio.length").toInt(), 1);
    QCOMPARE(js(*view, "audio[0]").toString(), text);
}

// Page turns made before the page is ready must change the view's own state at once but reach the
// page later.
void TestAnimationView::pageTurnsWaitForThePage()
{
    auto view = openView(probePage(), "{\"pages\":{\"items\":[{},{},{}]}}");
    QSignalSpy turns(view.get(), &OrvelAnimationCoursewareView::sigCoursewarePageChange);
    view->gotoPage(1);
    view->gotoPage(2);
    view->gotoPage(3); // out of range
    view->gotoPage(-1);
    // With three pages the valid indexes are 0 to 2, so of the four calls the turns to 1 and 2
    // count, while 3 and -1 leave the current page at 2.
    QCOMPARE(turns.count(), 2);
    QCOMPARE(view->getCurrentPage(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    QTRY_VERIFY(js(*view, "window.jsBridge !== undefined").toBool());

    // Another member's 702 goes through at once; the turns wait for the page.
    view->sendH5Message(702, QVariantMap { { "choice", 1 } });
    QTRY_COMPARE(js(*view, "received.length").toInt(), 1);
    js(*view, "ask('TesselResourceLoadFinished', '')");
    // Two turns were held back but one message arrives: the later turn replaces the earlier, so
    // the page goes straight to the last page asked for.
    QTRY_COMPARE(js(*view, "received.length").toInt(), 2);
    // The held turn is dropped once it is handed over, so a later ready call would not find it
    // again.
    QVERIFY(view->getBridge()->cachedMessage().isEmpty());

    const QJsonObject sync = QJsonDocument::fromJson(js(*view, "received[0]").toString().toUtf8()).object();
    QCOMPARE(sync.value("type").toInt(), 702);
    const QJsonObject turn = QJsonDocument::fromJson(js(*view, "received[1]").toString().toUtf8()).object();
    QCOMPARE(turn.value("version").toInt(), 2);
    QCOMPARE(turn.value("sequence").toInt(), 0);
    QCOMPARE(turn.value("type").toInt(), 301);
    QCOMPARE(turn.value("src").toInt(), 1);
    QCOMPARE(turn.value("sender").toString(), QString("30001"));
    QCOMPARE(turn.value("classId").toString(), QString("5000500"));
    QCOMPARE(turn.value("video_local_play_capability").toInt(), 1);
    QCOMPARE(turn.value("userType").toInt(), 1);
    // The id must parse as a UUID, and the next check wants it in the plain form without braces.
    QVERIFY(!QUuid::fromString(turn.value("uuid").toString()).isNull());
    QVERIFY(!turn.value("uuid").toString().startsWith('{'));
    // Both numbers describe the new page: prePage is its index from 0 and toPage its number from
    // 1, so index 2 goes out as 2 and 3. The page left behind is not named.
    QCOMPARE(turn.value("data").toObject(),
             (QJsonObject { { "classid", "5000500" }, { "mtlid", "m1" }, { "prePage", 2 }, { "toPage", 3 } }));

    // Once ready, a turn reaches the page at once.
    view->gotoPage(0);
    QTRY_COMPARE(js(*view, "received.length").toInt(), 3);
    QCOMPARE(js(*view, "JSON.parse(received[2]).data.prePage").toInt(), 0);
}

// A call the bridge refuses must still be answered, with an empty text, so that a script waiting
// for its callback is not left hanging.
void TestAnimationView::refusedCallsLeaveThePageAnswering()
{
    auto view = openView(probePage(), "{\"pages\":{\"items\":[{}]}}");
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    QTRY_VERIFY(js(*view, "window.jsBridge !== undefined").toBool());
    QSignalSpy trigger(view.get(), &OrvelAnimationCoursewareView::sigWebTrigger);

    // Eight calls are refused: two for their names, the others for broken JSON, an array instead
    // of an object, an object instead of text, data that is text, a type given as text, and a type
    // other than 702. The ninth is valid and shows that the bridge still works after them; its
    // argument 42 plays no part.
    js(*view, "ask('eval', 'window.close()'); ask('', null); ask('TesselSignalCalled', '{'); "
              "ask('TesselSignalCalled', '[702]'); ask('TesselSignalCalled', {type: 702, data: {a: 1}}); "
              "ask('TesselSignalCalled', '{\"type\": 702, \"data\": \"text\"}'); "
              "ask('TesselSignalCalled', '{\"type\": \"702\", \"data\": {}}'); "
              "ask('TesselSignalCalled', '{\"type\": 301, \"data\": {\"prePage\": 1}}'); "
              "ask('TesselLoadJson', 42)");
    QTRY_COMPARE(js(*view, "answers.length").toInt(), 9);
    QCOMPARE(js(*view, "answers.slice(0, 8).every(function (a) { return a[1] === ''; })").toBool(), true);
    QCOMPARE(js(*view, "answers[8][1] === window.course").toBool(), true);
    // None of the malformed or wrongly typed signals may be passed on as a choice of the page.
    QCOMPARE(trigger.count(), 0);
    // The bridge offers the page nothing but callHandler.
    QCOMPARE(js(*view, "typeof jsBridge.onPlayFinished + typeof jsBridge.initBridge").toString(),
             QString("undefinedundefined"));
}

// The bridge plays one sound at a time and owes the page one callback for each, whether the sound
// ends by itself or is replaced.
void TestAnimationView::soundsFromThePage()
{
    auto view = openView(probePage(), "{\"pages\":{\"items\":[{}]}}");
    // Four bytes are enough, since the recording engine notes the path and decodes nothing. The
    // files are written after the view was opened, as they are looked up when a sound is asked
    // for.
    TestSupport::writeFile(lessonDir() + "a.wav", "RIFF");
    TestSupport::writeFile(lessonDir() + "b.wav", "RIFF");
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    QTRY_VERIFY(js(*view, "window.jsBridge !== undefined").toBool());
    const QString dist = OrvelHelper::getAnimationPath();

    // Nothing playing: a stop still answers, with an empty id.
    js(*view, "ask('stopAudio', {id: 'none', url: 'x', native_type: 1})");
    QTRY_COMPARE(js(*view, "audio.length").toInt(), 1);
    // The callback names the sound that was playing, not the id in the request; as nothing played,
    // it is empty rather than 'none'.
    QCOMPARE(js(*view, "audio[0]").toString(), QString());

    js(*view, "ask('playAudio', {id: 's1', url: '../class/m1/a.wav', native_type: 1})");
    QTRY_COMPARE(m_engine->callsNamed("mixer.start").size(), 1);
    // The url is taken relative to the player's folder and cleaned: "../class/m1/a.wav" seen from
    // animation/dist/ becomes the full path of animation/class/m1/a.wav.
    QCOMPARE(m_engine->callsNamed("mixer.start").at(0).args,
             (QVariantList { QDir::cleanPath(dist + "../class/m1/a.wav"), 1, 1, 1 }));
    QCOMPARE(view->getBridge()->audioId(), QString("s1"));

    // A second sound while the first plays: the first's callback once, then the new start.
    m_engine->clearCalls();
    js(*view, "ask('playAudio', {id: 's2', url: '../class/m1/b.wav', native_type: 1})");
    // The earlier stop left one entry, so a length of 2 means exactly one callback for s1.
    QTRY_COMPARE(js(*view, "audio.length").toInt(), 2);
    QCOMPARE(js(*view, "audio[1]").toString(), QString("s1"));
    // The mixer is stopped before it is started again, not just given the new file.
    QCOMPARE(m_engine->actionNames(), (QStringList { "mixer.stop", "mixer.start" }));
    QCOMPARE(m_engine->callsNamed("mixer.start").at(0).args.at(0).toString(), QDir::cleanPath(dist + "../class/m1/b.wav"));

    // Its end from the engine: one callback with its id.
    m_engine->post(&OvLiveObject::onBGMPlayFinish);
    QTRY_COMPARE(js(*view, "audio.length").toInt(), 3);
    QCOMPARE(js(*view, "audio[2]").toString(), QString("s2"));
    // Nothing plays any more, so this second end must not produce a callback.
    m_engine->post(&OvLiveObject::onBGMPlayFinish);
    // A check that something does not happen needs some time: a wrong callback would arrive during
    // this wait.
    QTest::qWait(50);
    QCOMPARE(js(*view, "audio.length").toInt(), 3);
    QVERIFY(view->getBridge()->audioId().isEmpty());
}

void TestAnimationView::refusedSoundPaths_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("leaves the animation folder") << QString("../../../../../../etc/passwd");
    // Going up two levels from animation/dist/ leads to the voice folder beside the animation
    // folder. The test writes that file, so the refusal has to come from where it lies and not
    // from its being missing.
    QTest::newRow("beside the animation folder") << QString("../../voice/a.wav");
    QTest::newRow("web address") << QString("http://127.0.0.1:1/a.wav");
    QTest::newRow("missing file") << QString("../class/m1/missing.wav");
    // The path exists and lies in the permitted folder, but it is not a file.
    QTest::newRow("a folder") << QString("../class/m1");
    QTest::newRow("empty") << QString("");
}

// Asks for a bad sound while a good one plays. The bad one gets its callback at once, so the page
// does not wait for it, and the good one is left alone.
void TestAnimationView::refusedSoundPaths()
{
    QFETCH(QString, url);
    TestSupport::writeFile(OrvelHelper::getMaterialsPath() + "voice/a.wav", "RIFF");
    TestSupport::writeFile(lessonDir() + "a.wav", "RIFF");
    auto view = openView(probePage(), "{\"pages\":{\"items\":[{}]}}");
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    QTRY_VERIFY(js(*view, "window.jsBridge !== undefined").toBool());
    // Without a sound already playing, the test could not tell a refusal that leaves the mixer
    // alone from one that stops it first.
    js(*view, "ask('playAudio', {id: 'ok', url: '../class/m1/a.wav', native_type: 1})");
    QTRY_COMPARE(m_engine->callsNamed("mixer.start").size(), 1);
    // Forgets the good sound's start, so the list of engine calls has to stay empty from here.
    m_engine->clearCalls();

    js(*view, QStringLiteral("ask('playAudio', {id: 'bad', url: %1, native_type: 1})").arg(jsonLiteral(url)));
    QTRY_COMPARE(js(*view, "audio.length").toInt(), 1);
    QCOMPARE(js(*view, "audio[0]").toString(), QString("bad"));
    QCOMPARE(m_engine->actionNames(), QStringList()); // the playing sound goes on
    QCOMPARE(view->getBridge()->audioId(), QString("ok"));
}

// Uses a bridge without view or browser, because the test depends on what happens between two
// turns of the event loop.
void TestAnimationView::staleSoundEndIsIgnored()
{
    TestSupport::writeFile(lessonDir() + "a.wav", "RIFF");
    bridge b;
    b.initBridge();
    b.callHandler("playAudio", QVariantMap { { "id", "first" }, { "url", "../class/m1/a.wav" } });
    // Lets the event loop run, so that anything the first start queued is handled before the end
    // is posted.
    QTest::qWait(1);
    // The first sound ends; before its queued end arrives the page starts the next one.
    m_engine->post(&OvLiveObject::onBGMPlayFinish);
    b.callHandler("playAudio", QVariantMap { { "id", "second" }, { "url", "../class/m1/a.wav" } });
    QCOMPARE(b.audioId(), QString("second"));
    // The queued end of the first sound is delivered here. If it were counted for the second,
    // audioId would now be empty.
    QTest::qWait(20);
    QCOMPARE(b.audioId(), QString("second"));
    // Its own end still counts.
    m_engine->post(&OvLiveObject::onBGMPlayFinish);
    QTRY_VERIFY(b.audioId().isEmpty());
}

// Each row applies its steps in order and names who should get a click afterwards.
void TestAnimationView::pointerRoute_data()
{
    // Steps: "h1"/"h0" hand control on/off, "p<mode>" pen mode; then who takes a click.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("boardTakes");
    // Without hand control the board takes the click whatever the tool. With it the later step
    // decides: granting control sets aside a pen chosen before, choosing a pen gives the click
    // back to the board, and choosing no tool (-1) lets it through to the lesson.
    QTest::newRow("at start") << QStringList() << true;
    QTest::newRow("hand control") << QStringList { "h1" } << false;
    QTest::newRow("hand control with a pen chosen before") << QStringList { "p1", "h1" } << false;
    QTest::newRow("pen after hand control") << QStringList { "h1", "p1" } << true;
    QTest::newRow("no tool after hand control") << QStringList { "h1", "p1", "p-1" } << false;
    QTest::newRow("no tool without hand control") << QStringList { "p-1" } << true;
    QTest::newRow("hand control off") << QStringList { "h1", "p-1", "h0" } << true;
}

void TestAnimationView::pointerRoute()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, boardTakes);
    OrvelAnimationCoursewareView view;
    view.resize(1931, 1200);
    view.show();
    for (const QString &step : steps) {
        // The first letter picks the setter and the rest is its value: "p-1" gives -1, the mode
        // for no tool.
        if (step.startsWith('h'))
            view.setHandControl(step == "h1");
        else
            view.setPenMode(step.mid(1).toInt());
    }
    QCOMPARE(view.isBoardTakingInput(), boardTakes);
    // Where a click lands: the board (its input layer), or through it to what lies beneath.
    QWidget *under = view.childAt(900, 600);
    // childAt returns the innermost child and skips widgets that are transparent to the mouse. The
    // click may therefore land on a layer inside the board, so being its descendant counts too.
    // The point 900,600 lies well inside the band, which runs from y 100 to 1100 at this size.
    QCOMPARE(under == view.paintBoard() || view.paintBoard()->isAncestorOf(under), boardTakes);
}

void TestAnimationView::boardBand()
{
    OrvelAnimationCoursewareView view;
    view.resize(1931, 1200);
    view.show();
    // The band keeps the ratio 1931 to 1000 at full width and is centred in the height: (1200 -
    // 1000) / 2 gives the top of 100.
    QCOMPARE(view.paintBoard()->geometry(), QRect(0, 100, 1931, 1000));
    view.resize(1000, 300);
    // At width 1000 the height is 1000 * 1000 / 1931, cut to 517. That is more than the view's
    // 300, so the top becomes -217 / 2 = -108 and the band sticks out above and below.
    QCOMPARE(view.paintBoard()->geometry(), QRect(0, (300 - 517) / 2, 1000, 517));
}

// Draws with the mouse as a user would, then adds another member's shape, and checks both the
// reported shape data and the painted pixels.
void TestAnimationView::boardDrawsOnThePageOnScreen()
{
    auto view = openView(probePage(), "{\"pages\":{\"items\":[{},{},{}]}}");
    view->resize(966, 600);
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    view->gotoPage(2);
    view->setPenMode(OrvelPaintBoard::PEN_LINE);
    view->setPenColor(QColor(255, 0, 0));
    view->setPenWidth(6);
    QCOMPARE(view->getPenMode(), int(OrvelPaintBoard::PEN_LINE));
    QSignalSpy shapes(view.get(), &OrvelAnimationCoursewareView::onPaintShape);

    // A line dragged on the band is a shape of the page on screen, in the chosen pen.
    QWidget *layer = view->paintBoard()->inputLayer();
    // 966 * 1000 / 1931 is a little over 500, so the band is 500 high. The positions worked out
    // below rest on this size.
    QCOMPARE(layer->size(), QSize(966, 500));
    QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // Built by hand so that the event carries the held left button, as a drag does.
    QMouseEvent move(QEvent::MouseMove, QPoint(300, 250), layer->mapToGlobal(QPoint(300, 250)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(layer, &move);
    QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
    QCOMPARE(shapes.count(), 1);
    const OrvelPaintShape drawn = shapes.at(0).at(0).value<OrvelPaintShape>();
    // The shape is numbered with the page index given to gotoPage, counted from 0.
    QCOMPARE(drawn.page, 2);
    QCOMPARE(drawn.type, int(OrvelPaintBoard::PEN_LINE));
    QCOMPARE(drawn.color, QColor(255, 0, 0));
    // Points are stored in ten-thousandths of the band, so that they fit a board of another size:
    // x 100 of 966 becomes 1035 and y 100 of 500 becomes 2000.
    QCOMPARE(drawn.points.first(), QPoint(int(100.0 / 966 * 10000), int(100.0 / 500 * 10000)));

    // Another member's shape is drawn into the band's layer; a page's shapes replace what is there.
    OrvelPaintShape other = drawn;
    other.color = QColor(0, 0, 255);
    // A level line across the full width at half the height. On this board it passes through pixel
    // 483,250, which the red line, ending at x 300, does not touch.
    other.points = { QPoint(0, 5000), QPoint(10000, 5000) };
    view->addShape(other);
    QCOMPARE(view->paintBoard()->shapes().size(), 2); // the own line and the other's
    QCOMPARE(view->paintBoard()->imageLayer().pixelColor(483, 250), QColor(0, 0, 255));
    view->setPageShapes({});
    QVERIFY(view->paintBoard()->shapes().isEmpty());
    // An emptied layer must be transparent again and not filled with a colour, or it would cover
    // the lesson under it.
    QCOMPARE(view->paintBoard()->imageLayer().pixelColor(483, 250).alpha(), 0);
}

void TestAnimationView::lessonBoardInTheCourseware()
{
    // The courseware pane showing the lesson hands its board the class's shapes and passes the
    // board's drawings to the courseware controller.
    OrvelAppFacade &facade = OrvelAppFacade::instance();
    // Model and controller are registered before the widget is made, so that they are in place
    // when it starts to use them. The model pointer is kept to read back what was stored.
    auto *model = new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE);
    facade.registerModel(model);
    facade.registerController(new OrvelLiveCoursewareController(OrvelViewIds::LIVE_COURSEWARE));
    {
        // The inner block destroys the widget before facade.destroy() runs.
        OrvelLiveCoursewareWidget widget;
        widget.resize(966, 700);
        widget.show();
        // Passing false is what brings up the animated lesson, as the next wait confirms.
        widget.showMaterialView(false);
        OrvelAnimationCoursewareView *lesson = widget.animationView();
        // Waits for the layout as well as for visibility; before that the board would not have the
        // size the strokes below need.
        QTRY_VERIFY(lesson->isVisible() && lesson->width() > 100);

        OrvelPaintShape other;
        other.type = OrvelPaintBoard::PEN_LINE;
        other.userId = QStringLiteral("9101");
        other.color = QColor(0, 0, 255);
        other.size = 4;
        other.points = { QPoint(0, 5000), QPoint(10000, 5000) };
        widget.addShape(other);
        QCOMPARE(lesson->paintBoard()->shapes().size(), 1);
        widget.setPageShapes({});
        QVERIFY(lesson->paintBoard()->shapes().isEmpty());

        widget.setPenMode(OrvelPaintBoard::PEN_LINE);
        QWidget *layer = lesson->paintBoard()->inputLayer();
        QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QMouseEvent move(QEvent::MouseMove, QPoint(200, 120), layer->mapToGlobal(QPoint(200, 120)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(layer, &move);
        QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
        // No page was turned, so the line belongs to page 0. The shape given to addShape above
        // went to the board alone, which is why the model holds one shape, marked with the user's
        // own uid.
        const QVector<OrvelPaintShape> kept = model->getPageShapes(0);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().userId, QString("30001"));
        QCOMPARE(kept.first().type, int(OrvelPaintBoard::PEN_LINE));
    }
    facade.destroy();
    // Deletes now what was released with deleteLater, so that nothing of this test is still
    // waiting when the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAnimationView::installPlayerAndLesson()
{
    // The way the courseware puts them on the disk: the player folder copied from beside the
    // program, the lesson's zip unpacked into its own folder.
    OrvelCopyDirThread copy;
    // The spy is attached before the copy starts, so the finished signal cannot be missed.
    QSignalSpy copied(&copy, &OrvelCopyDirThread::sigCopyDirFinished);
    copy.startCopy(TestSupport::binaryDir() + "/bin/animation/dist", OrvelHelper::getAnimationPath());
    QTRY_COMPARE_WITH_TIMEOUT(copied.count(), 1, 10000);
    // The signal comes for failures too; its first argument tells whether the copy succeeded.
    QVERIFY(copied.at(0).at(0).toBool());

    OrvelUnzipThread unzip(m_standin.filesDir() + "/lesson-7001.zip");
    QSignalSpy unzipped(&unzip, &OrvelUnzipThread::sigUnzipFinished);
    unzip.startUnzip(lessonDir());
    QTRY_COMPARE_WITH_TIMEOUT(unzipped.count(), 1, 10000);
    QVERIFY(unzipped.at(0).at(0).toBool());
    // The zip has to hold lesson.json at its top level, since that is the path openView passes to
    // loadWeb.
    QVERIFY(QFile::exists(lessonDir() + "lesson.json"));
}

// Runs the real player instead of the probe page, so the checks read its elements, such as the
// page index it keeps in the stage's dataset.
void TestAnimationView::playerFollowsTheClass()
{
    installPlayerAndLesson();
    // Both arguments are empty, so the installed player and lesson are used as they are.
    auto view = openView(QByteArray(), QByteArray());
    QCOMPARE(view->getPageCount(), 3);
    view->gotoPage(1); // before the player is ready: held back
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    // Being ready is a separate step after loading: the player reports it through the bridge, and
    // the held turn is then passed on.
    QTRY_VERIFY_WITH_TIMEOUT(view->getBridge()->isPageReady(), 10000);
    QTRY_COMPARE(js(*view, "document.getElementById('stage').dataset.page").toString(), QString("1"));
    QCOMPARE(js(*view, "document.getElementById('title').textContent").toString(), QString("Unit 3 At the Market 2"));
    // An image that failed to load is also "complete", so the width is what counts. The expression
    // gives the width when loading is done and false, read as 0, before that.
    QVERIFY(js(*view, "document.getElementById('picture').complete && document.getElementById('picture').naturalWidth")
                .toInt() > 0);

    view->gotoPage(2);
    QTRY_COMPARE(js(*view, "document.getElementById('stage').dataset.page").toString(), QString("2"));

    // A choice clicked in the page becomes the data of a 702.
    QSignalSpy trigger(view.get(), &OrvelAnimationCoursewareView::sigWebTrigger);
    js(*view, "document.querySelectorAll('#choices button')[1].click()");
    QTRY_COMPARE(trigger.count(), 1);
    // Choices are counted from 0, like pages: the second button gives 1.
    QCOMPARE(QJsonDocument::fromJson(trigger.at(0).at(0).toString().toUtf8()).object(),
             (QJsonObject { { "page", 2 }, { "choice", 1 } }));

    // Another member's 702 shows its choice.
    view->sendH5Message(702, QVariantMap { { "page", 2 }, { "choice", 2 }, { "prePage", 2 }, { "toPage", 3 } });
    // indexOf is borrowed from Array because a node list has none; it gives -1 when nothing is
    // chosen. As the first chosen button is the one found, 2 also shows that the earlier choice
    // has lost its mark.
    QTRY_COMPARE(js(*view, "Array.prototype.indexOf.call(document.querySelectorAll('#choices button'), "
                           "document.querySelector('#choices .chosen'))")
                     .toInt(),
                 2);

    // The page's sound button plays the lesson's sound through the engine's mixer.
    js(*view, "document.getElementById('sound').click()");
    QTRY_COMPARE(m_engine->callsNamed("mixer.start").size(), 1);
    // The files are numbered from 1, so the page with index 2 plays page3.wav.
    QCOMPARE(m_engine->callsNamed("mixer.start").at(0).args.at(0).toString(), lessonDir() + "assets/page3.wav");
}

// A lesson's texts must appear exactly as written, and its picture and sound addresses must not
// lead the page out of the lesson.
void TestAnimationView::playerShowsHostileLessonAsText()
{
    installPlayerAndLesson();
    TestSupport::writeFile(lessonDir() + "x.png", QByteArray());
    // The address points at the test's own service, so a request for it would be recorded there
    // and found at the end.
    const QString probe = m_standin.httpBase() + "/files/banner-1.png";
    // The fields try different things: markup in the title, the text and a choice, a picture path
    // that climbs with "../", and a web address as sound. If a script among them ran, window.hit
    // would be set.
    QJsonObject page { { "title", "<img src=x onerror=\"window.hit=1\">" },
                       { "text", "<b>bold</b> <script>window.hit=2</script>" },
                       { "image", "../../x.png" },
                       { "sound", probe },
                       { "choices", QJsonArray { "<i>one</i>" } } };
    QJsonObject second { { "image", probe } };
    const QByteArray lesson = QJsonDocument(QJsonObject { { "pages", QJsonObject { { "items", QJsonArray { page, second } } } } }).toJson();
    // The empty page argument keeps the installed player, while this lesson replaces the one from
    // the zip.
    auto view = openView(QByteArray(), lesson);
    QTRY_VERIFY_WITH_TIMEOUT(view->getBridge()->isPageReady(), 20000);
    QTRY_COMPARE(js(*view, "document.getElementById('stage').dataset.page").toString(), QString("0"));

    QCOMPARE(js(*view, "document.getElementById('text').textContent").toString(),
             QString("<b>bold</b> <script>window.hit=2</script>"));
    QCOMPARE(js(*view, "document.getElementById('title').textContent").toString(),
             QString("<img src=x onerror=\"window.hit=1\">"));
    // Counts the elements that the markup would have created. #picture is left out because it is
    // the player's own image.
    QCOMPARE(js(*view, "document.querySelectorAll('#stage img:not(#picture), #stage b, #stage script, #stage i').length").toInt(), 0);
    // A refused picture leaves no src at all, so the browser has nothing to request.
    QCOMPARE(js(*view, "document.getElementById('picture').hasAttribute('src')").toBool(), false);
    // The sound's address is refused as well, and the page then offers no button for it.
    QCOMPARE(js(*view, "document.getElementById('sound').hidden").toBool(), true);
    view->gotoPage(1);
    QTRY_COMPARE(js(*view, "document.getElementById('stage').dataset.page").toString(), QString("1"));
    QCOMPARE(js(*view, "document.getElementById('picture').hasAttribute('src')").toBool(), false);

    // Out-of-range and malformed messages change nothing.
    view->sendH5Message(702, QVariantMap { { "page", 0 }, { "choice", 5 } });
    // Hands raw texts to the bridge, past sendH5Message: first one that is not JSON, then a turn
    // to index 7 in a lesson of two pages.
    view->getBridge()->TesselSignalCall("not json");
    view->getBridge()->TesselSignalCall("{\"type\":301,\"data\":{\"prePage\":7}}");
    // Gives a wrong reaction time to show before the page is checked for being unchanged.
    QTest::qWait(100);
    QCOMPARE(js(*view, "document.getElementById('stage').dataset.page").toString(), QString("1"));
    QVERIFY(js(*view, "window.hit === undefined").toBool());
    // The browser's own list of fetched resources must hold neither the picture file nor a web
    // address. The service's request record then confirms the latter from the other side.
    QCOMPARE(js(*view, "performance.getEntriesByType('resource').filter(function (e) { "
                       "return e.name.indexOf('x.png') >= 0 || e.name.indexOf('http') === 0; }).length")
                 .toInt(),
             0);
    QCOMPARE(m_standin.requestsTo("/files/banner-1.png").size(), 0);
}

void TestAnimationView::realMixerEndsTheSoundOnce()
{
    // The local engine plays into the private sound server's null sink.
    OvLiveEngineManager::instance().setEngineFactoryForTesting({});
    // The recording factory is cleared first and its engine released next, so that choosing the
    // type again makes a real engine. m_engine must not be used from here on.
    OvLiveEngineManager::instance().releaseLiveEngine();
    QVERIFY(OvLiveEngineManager::instance().setLiveEngineType(1));
    IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine();
    QVERIFY(engine);
    QVERIFY(QDir().mkpath(lessonDir()));
    // 22050 * 6 / 10 is 13230 samples, which at 22050 a second last 600 ms, the duration expected
    // below. writeWav returns an empty result when it fails.
    QVERIFY(!SoundAnalysis::writeWav(lessonDir() + "tone.wav", SoundAnalysis::sine(660, 22050, 22050 * 6 / 10), 22050).isEmpty());

    auto view = openView(probePage(), "{\"pages\":{\"items\":[{}]}}");
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), 20000);
    QTRY_VERIFY(js(*view, "window.jsBridge !== undefined").toBool());
    js(*view, "ask('playAudio', {id: 'tone', url: '../class/m1/tone.wav', native_type: 1})");
    // The first decoding of a run waits for the media framework to look at its plugins.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine->audioMixer()->getDuration() - 600) <= 30, 30000);
    // The duration is known while the sound is still playing, so its end must not have been
    // reported yet.
    QCOMPARE(js(*view, "audio.length").toInt(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(js(*view, "audio.length").toInt(), 1, 5000);
    QCOMPARE(js(*view, "audio[0]").toString(), QString("tone"));
    // After the end the mixer has no sound loaded and its duration falls back to 0.
    QCOMPARE(engine->audioMixer()->getDuration(), 0);
    // Leaves time for a second, unwanted callback before the count is checked again.
    QTest::qWait(300);
    QCOMPARE(js(*view, "audio.length").toInt(), 1);
}

// Creates the QApplication that the widgets need. The moc file is included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAnimationView)
#include "tst_animationview.moc"
