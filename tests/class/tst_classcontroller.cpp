// Joining a class, the class information, leaving and moving to the next class, against the
// stand-in service (class-in and class-out reports as it recorded them) and the recording engine.
#include "ClassFixture.h"

#include "http/OrvelImageUtils.h"
#include "utils/OrvelIniValue.h"
#include "TestSupport.h"
#include "utils/OrvelRole.h"
#include "view/class/OrvelLiveClassWidget.h"
#include "view/class/normal/OrvelNormalLiveView.h"
#include "utils/OrvelViewIds.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"
#include "view/class/prize/OrvelLiveTeaPrizeView.h"
#include "view/component/MMessageToast.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonObject>

// Receives the addresses that exitTestAddress lets the controller open. Registered with
// QDesktopServices for a scheme, it gets the address in place of the desktop's browser, so a test
// can count the addresses and compare them.
class UrlSink : public QObject
{
    Q_OBJECT
public slots:
    // QDesktopServices finds this slot at run time by the name "open" given to setUrlHandler. A
    // rename, or a parameter other than one QUrl, would still compile but the address would no
    // longer arrive.
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

class tst_classcontroller : public QObject
{
    Q_OBJECT
public:
    // Handler for the schedule refresh event in joinFailures. It writes to the same log as the
    // message boxes, so that one comparison shows both that the refresh came and that it came
    // after the box.
    void onRefresh(const QString &, const NxAny &) { f.log.add(QStringLiteral("refresh")); }

private slots:
    void initTestCase();
    void cleanup();
    void joinFillsTheSessionAndEntersEveryController();
    void secondJoinIsIgnoredWhileJoiningAndInClass();
    void answerReadingRules_data();
    void answerReadingRules();
    void engineChoice_data();
    void engineChoice();
    void joinFailures_data();
    void joinFailures();
    void classStartTipIsOnTheServiceClock_data();
    void classStartTipIsOnTheServiceClock();
    void liveEngineKeysNeverReachTheLog();
    void fileNamesFromTheAnswerStayInTheirFolders();
    void announcesItselfOncePerClass();
    void receivedAnnouncement_data();
    void receivedAnnouncement();
    void quitClassOrder_data();
    void quitClassOrder();
    void leaveWhileJoiningCancelsTheJoin();
    void exitTestAddress_data();
    void exitTestAddress();
    void studentOneHourLimit_data();
    void studentOneHourLimit();
    void teacherSwitchWaitsForItsOwnConfirmation();
    void nextClassComesFromTheTeacherSchedule_data();
    void nextClassComesFromTheTeacherSchedule();
    void memberFollowsOnlyTheTeachersSwitch_data();
    void memberFollowsOnlyTheTeachersSwitch();

private:
    // The role decides who is signed in. With withClock the test drives the controller's time
    // through f.clock, in milliseconds; without it f.clock has no part in the test.
    void setUp(int role, bool withClock = false);
    // Gives a fresh object on each call, which a test may patch before it passes it to
    // joinWithAnswer. The expected values in the data tables are worked out from these defaults,
    // so a change here changes what many rows must expect.
    QJsonObject sampleAnswer(const QString &classId = QStringLiteral("7700")) const;
    // Returns false both when the service could not take the answer and when the join did not
    // complete, so callers wrap it in QVERIFY.
    bool joinWithAnswer(const QJsonObject &data);
    // Lets a data row name the stored value it checks. A key that is not known gives the text
    // "unknown key", so a mistyped row fails instead of passing on an empty string.
    QString probe(const QString &key) const;
    // Reports travel on parallel connections: their order is not the order they were sent in.
    QStringList sortedReports(const QString &ioType)
    {
        QStringList list = f.reports(ioType);
        list.sort();
        return list;
    }

    // Shared by all tests: setUp builds its contents and cleanup tears them down, so nothing a
    // test reads from it may be carried over to the next row.
    ClassFixture f;
};

void tst_classcontroller::initTestCase()
{
    QString error;
    // A failure here makes Qt Test skip all the tests, which could do nothing without the service.
    QVERIFY2(f.startService(&error), qPrintable(error));
}

void tst_classcontroller::cleanup()
{
    QTest::qWait(50); // let the unwatched reports and downloads of the test finish
    f.tearDown();
    // The handlers are removed here rather than at the end of exitTestAddress because cleanup also
    // runs after a failed check has left the test early. The sink they point to is a local object
    // of that test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void tst_classcontroller::setUp(int role, bool withClock)
{
    QVERIFY(f.signIn(role));
    // Set before build, so that the choice of clock is already known when the controller is
    // created.
    f.useClock = withClock;
    f.build();
}

// A full answer of our own, so that every field's value is known to the test.
QJsonObject tst_classcontroller::sampleAnswer(const QString &classId) const
{
    const QString files = f.standin.httpBase() + QStringLiteral("/files/");
    // Builds one page's entry as the answer carries it: tips(1, {"greet"}) gives page_no 1 with a
    // list of one text.
    const auto tips = [](int page, const QStringList &texts) {
        return QJsonObject{{"page_no", page}, {"tips", QJsonArray::fromStringList(texts)}};
    };
    // The JSON types matter as much as the values: class_type and begin_time are text,
    // class_duration and server_local_ts are numbers, and the reading rules depend on it. The
    // server clock stands 60000 ms after the begin time, so by default the class has been running
    // for one minute. Both engine codes, 2 and 5, bring keys, and rtc_sdk_info picks 5.
    return QJsonObject{
        {"class_id", classId},
        {"begin_time", "1767225600"}, // 2026-01-01 00:00 UTC, 08:00 at UTC+8
        {"class_time", "25"},
        {"class_type", "1"},
        {"class_duration", 25},
        {"cmc", ""},
        {"cs_ts", QJsonObject{{"server_local_ts", 1767225600000.0 + 60000}}},
        {"material",
         QJsonObject{{"mid", "7001"},
                     {"mainurl", files + "lesson-7001.pdf"},
                     {"backurl", files + "lesson-7001.pdf"},
                     {"md5", "0123456789abcdef0123456789abcdef"},
                     {"tch_mainurl", "https://plans.test/7001"},
                     {"animation_course",
                      QJsonObject{{"main_url", files + "lesson-7001.zip"}, {"backup_url", ""}, {"file_md5", "aa"}}},
                     {"voice", QJsonArray{files + "voice-7001-1.wav", files + "voice-7001-2.wav"}},
                     {"voice_name", QJsonArray{"Song", "Chant"}},
                     {"videos", QJsonArray{}},
                     {"tch_tips", QJsonArray{tips(1, {"greet"})}},
                     {"tch_tips_animation", QJsonArray{tips(1, {"sing"})}},
                     {"self_tips", QJsonArray{tips(2, {"mine"})}},
                     {"self_tips_animation", QJsonArray{}}}},
        {"rtc_sdk_info_list",
         QJsonArray{QJsonObject{{"rtc_sdk_type", 2}, {"media_key", "mk-2"}, {"sig_key", "sk-2"}, {"rtm_token", "rt-2"}},
                    QJsonObject{{"rtc_sdk_type", 5}, {"media_key", "mk-5"}, {"sig_key", "sk-5"}, {"rtm_token", "rt-5"}}}},
        {"rtc_sdk_info", QJsonObject{{"rtc_sdk_type", 5}}},
        {"teacher", QJsonObject{{"tid", "9101"}, {"nickname", "Alma Reyes"}, {"txid", "t9101"}, {"pic", files + "avatar-9101.png"}}},
        {"students",
         QJsonArray{QJsonObject{{"id", "30001"}, {"nickname", "Lily Chen"}, {"txid", "s1"}, {"pic", ""}, {"like_num", 4}},
                    QJsonObject{{"id", "30002"}, {"nickname", "Two"}, {"txid", "s2"}, {"pic", ""}, {"like_num", 1}}}},
    };
}

bool tst_classcontroller::joinWithAnswer(const QJsonObject &data)
{
    // The answer has to be in place before the join, because the join's first request is the one
    // that reads it.
    if (!f.standin.setAnswerData(QStringLiteral("/PcClass/classInfo"), data))
        return false;
    // The requested class follows the answer's class_id, so the two agree. An answer without one
    // is asked for as 7700, since a join needs some id to ask with.
    return f.joinAndWait(data.value("class_id").toString().isEmpty() ? QStringLiteral("7700")
                                                                     : data.value("class_id").toString());
}

// A value of the session store by a short name, as text.
QString tst_classcontroller::probe(const QString &key) const
{
    OrvelSessionData &s = OrvelSessionData::instance();
    const OrvelBaseClassInfo base = s.getBaseClassInfo();
    // The material is looked up under the current class id, so the material keys mean something
    // only after a join.
    const OrvelClassMaterial m = s.getClassMaterial(s.getClassId());
    const auto user = [&s](const QString &uid) { return s.getUser(uid); };
    if (key == "classType") return QString::number(base.classType);
    if (key == "classDuration") return QString::number(base.classDuration);
    if (key == "beginTime") return base.beginTime;
    if (key == "cmc") return QStringLiteral("%1|%2").arg(base.hasCmc).arg(base.cmc);
    if (key == "serverOffset") return QString::number(base.serverTs - base.localTs == 0 ? 0 : 1);
    if (key == "serverTs") return QString::number(base.serverTs);
    // A voice is a pair whose first part is the name shown. Joining the names in stored order
    // checks their order as well.
    if (key == "voices") {
        QStringList names;
        for (const auto &v : m.voices)
            names << v.first;
        return names.join(',');
    }
    // "tips.1" asks for page 1. Each tip is written as its type, its flag and its text: 11:sing is
    // type 1 (course tip) with flag 1 (from the animation list), and 20:own is type 2 (own tip)
    // with flag 0.
    if (key.startsWith("tips.")) {
        QStringList list;
        for (const OrvelTeachcherTip &t : m.tips.value(key.mid(5).toInt()))
            list << QStringLiteral("%1%2:%3").arg(t.type).arg(t.flag).arg(t.text);
        return list.join(',');
    }
    if (key == "tipPages") {
        QStringList pages;
        for (int page : m.tips.keys())
            pages << QString::number(page);
        return pages.join(',');
    }
    // "avatar:9101" gives the address, a bar, and "local" if a local path is set; the path itself
    // is left out as it differs between machines. A user who is not stored gives "none", which is
    // told apart from a stored user without an avatar, "|".
    if (key.startsWith("avatar:")) {
        const OrvelUserInfo *u = user(key.mid(7));
        return u ? u->avatarUrl + '|' + (u->avatarLocalPath.isEmpty() ? "" : "local") : "none";
    }
    if (key.startsWith("likes:")) {
        const OrvelUserInfo *u = user(key.mid(6));
        return u ? QString::number(u->likeCount) : "none";
    }
    if (key == "self") {
        const OrvelUserInfo *u = s.getSelfUser();
        return u ? QStringLiteral("%1 role %2 inClass %3").arg(u->uid).arg(u->role).arg(u->inClass) : "none";
    }
    if (key == "agora") return s.getAgoraKeys().token + '/' + s.getAgoraKeys().mediaKey;
    if (key == "tencent") return s.getTencentKeys().token + '/' + s.getTencentKeys().mediaKey;
    // Only the file name is compared, because the folder depends on the machine. The next key does
    // the same and also cuts the address down to its last part, because the service's base address
    // changes from run to run.
    if (key == "pdf") return QFileInfo(m.pdf.localPath).fileName() + '|' + m.pdf.md5;
    if (key == "zip") return QFileInfo(m.animation.localPath).fileName() + '|' + m.animation.mainUrl.section('/', -1);
    return QStringLiteral("unknown key");
}

// Uses the service's ready data for 5000501 instead of sampleAnswer, and follows one plain join
// through the store, the window, the reports and the engine.
void tst_classcontroller::joinFillsTheSessionAndEntersEveryController()
{
    setUp(OrvelRole::STUDENT);
    QVERIFY(f.joinAndWait(QStringLiteral("5000501")));
    OrvelSessionData &s = OrvelSessionData::instance();
    QVERIFY(s.isInClass());
    QCOMPARE(s.getClassId(), QStringLiteral("5000501"));
    QCOMPARE(s.getBaseClassInfo().classId, QStringLiteral("5000501"));
    QCOMPARE(s.getClassMaterial("5000501").mid, QStringLiteral("7002"));
    QVERIFY(s.getUser("9101"));
    QVERIFY(s.getUser("30002"));
    // inClass is still 0 after a completed join: the own record is marked by the live engine's
    // channel join, not by the class information.
    QCOMPARE(probe("self"), QStringLiteral("30001 role 1 inClass 0"));
    QVERIFY(!s.getTencentKeys().token.isEmpty());
    QVERIFY(f.controller->classWidget()->isVisible());
    // Every controller entered the class once, after the window opened.
    QCOMPARE(f.log.entries.count("invalidated"), 1);
    // A report reads "class id/is_change", so 5000501/0 is a plain join. The list for "1" holds
    // class-out reports and must be empty, as nothing has been left yet.
    QCOMPARE(f.reports("0"), QStringList{"5000501/0"});
    QVERIFY(f.reports("1").isEmpty());
    const auto info = f.standin.requestsTo("/PcClass/classInfo");
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.first().field("cid"), QStringLiteral("5000501"));
    // The request lists the engine codes the program can use as indexed form fields; the second of
    // them is 5.
    QCOMPARE(info.first().field("rtc_sdk_type_list[1]"), QStringLiteral("5"));
    // The stored playback level is applied (none stored: level 1, volume 100) and kept.
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    // The last call counts, since the volume in force is the one set most recently.
    QCOMPARE(engine->callsNamed("setPlaybackVolume").last().args.first().toInt(), 100);
    QCOMPARE(f.controller->classWidget()->normalView()->volumeLevel(), 1);
    QCOMPARE(OrvelIniValue::getNormalValue("app/playVolume").toInt(), 1);
}

void tst_classcontroller::secondJoinIsIgnoredWhileJoiningAndInClass()
{
    setUp(OrvelRole::STUDENT);
    // Holding back the first answer for 300 ms keeps the controller in its joining state while the
    // second join is called. With count 1 the delay applies to one request only.
    QVERIFY(f.standin.setFault({{"path", ClassFixture::apiPath("/PcClass/classInfo")}, {"delayMs", 300}, {"count", 1}}));
    f.join(QStringLiteral("5000501"));
    f.join(QStringLiteral("5000502")); // while joining
    QTRY_VERIFY_WITH_TIMEOUT(f.controller->classWidget(), 15000);
    f.join(QStringLiteral("5000502")); // in class
    // Gives a request that should not have been sent the time to reach the service. Without the
    // wait the counts below could pass before it was recorded.
    QTest::qWait(100);
    QCOMPARE(f.standin.requestsTo("/PcClass/classInfo").size(), 1);
    QCOMPARE(f.reports("0"), QStringList{"5000501/0"});
    QCOMPARE(OrvelSessionData::instance().getClassId(), QStringLiteral("5000501"));
}

void tst_classcontroller::answerReadingRules_data()
{
    QTest::addColumn<QString>("patch"); // "path=json value" changes to the sample answer
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("class type as text") << "" << "classType" << "1";
    // These rows fix that a value of the wrong JSON type is not converted: a number where text is
    // expected, or text where a number is expected, reads as 0 or empty.
    QTest::newRow("class type as number reads 0") << "class_type=2" << "classType" << "0";
    QTest::newRow("class type not a number") << "class_type=\"x\"" << "classType" << "0";
    QTest::newRow("duration in minutes") << "" << "classDuration" << "25";
    QTest::newRow("duration as text reads 0") << "class_duration=\"25\"" << "classDuration" << "0";
    QTest::newRow("begin time as number reads empty") << "begin_time=1767225600" << "beginTime" << "";
    QTest::newRow("cmc given") << "cmc=\"https://exit.test/1\"" << "cmc" << "1|https://exit.test/1";
    QTest::newRow("no cmc") << "" << "cmc" << "0|";
    // The service's time may carry a fraction of a millisecond, which is cut off and not rounded:
    // 1767225660000.9 is stored as 1767225660000.
    QTest::newRow("server clock dropped fraction") << "cs_ts={\"server_local_ts\":1767225660000.9}" << "serverTs"
                                                   << "1767225660000";
    QTest::newRow("server clock missing") << "cs_ts=null" << "serverTs" << "0";
    QTest::newRow("voice names by position") << "" << "voices" << "Song,Chant";
    // The number in a fallback name is not simply the voice's position. With three voices and the
    // names "First" and "", the second and the third both become audio_2.
    QTest::newRow("empty and missing voice names")
        << "material.voice=[\"a\",\"b\",\"c\"];material.voice_name=[\"First\",\"\"]" << "voices" << "First,audio_2,audio_2";
    QTest::newRow("voice name not text") << "material.voice=[\"a\"];material.voice_name=[7]" << "voices" << "audio_1";
    // The order is fixed: course tips, then course tips for the animation, then the user's own.
    // Page 1 has greet and sing from the sample, and the patch adds own.
    QTest::newRow("tips of both kinds, both sources")
        << "material.self_tips=[{\"page_no\":1,\"tips\":[\"own\"]}]" << "tips.1" << "10:greet,11:sing,20:own";
    // The replacement is limited to tips of the same list: "b" takes the place of "a" on page 1,
    // while sing, from the animation list, stays.
    QTest::newRow("a later course tip page replaces")
        << "material.tch_tips=[{\"page_no\":1,\"tips\":[\"a\"]},{\"page_no\":1,\"tips\":[\"b\"]}]" << "tips.1"
        << "10:b,11:sing";
    // Unlike course tips, two own entries for page 2 add up, in the order in which they came.
    QTest::newRow("own tips of one page append")
        << "material.self_tips=[{\"page_no\":2,\"tips\":[\"x\"]},{\"page_no\":2,\"tips\":[\"y\"]}]" << "tips.2"
        << "20:x,20:y";
    // The patch replaces the sample's own tips for page 2 with an entry that has no page number,
    // which goes to page 0. Page 1 is still there from the course tips, hence "0,1".
    QTest::newRow("page number missing is 0") << "material.self_tips=[{\"tips\":[\"z\"]}]" << "tipPages" << "0,1";
    // %FILES% stands for the service's file address, which answerReadingRules fills in once it is
    // known.
    QTest::newRow("avatar with a scheme") << "" << "avatar:9101" << "%FILES%avatar-9101.png|local";
    // A bare file name is not usable as an address: both the stored address and the local path
    // stay empty, which leaves only the bar.
    QTest::newRow("avatar without scheme") << "students=[{\"id\":\"30002\",\"pic\":\"avatar.png\"}]" << "avatar:30002"
                                           << "|";
    QTest::newRow("student likes") << "" << "likes:30001" << "4";
    QTest::newRow("teacher likes stay 0") << "teacher={\"tid\":\"9101\",\"like_num\":9}" << "likes:9101" << "0";
    QTest::newRow("own record replaced, announced again") << "" << "self" << "30001 role 1 inClass 0";
    // The two engines take their token from different fields: code 2 fills engine 1 with rtm_token
    // (rt-2), and code 5 fills engine 2 with sig_key (sk-5), as the next row shows.
    QTest::newRow("keys of engine 1") << "" << "agora" << "rt-2/mk-2";
    QTest::newRow("keys of engine 2") << "" << "tencent" << "sk-5/mk-5";
    // Entries are read in order, so the second entry for code 5 overwrites "a/b" with "c/d". The
    // entry for code 3 must not disturb either engine's keys.
    QTest::newRow("later entry of a code replaces")
        << "rtc_sdk_info_list=[{\"rtc_sdk_type\":5,\"sig_key\":\"a\",\"media_key\":\"b\"},"
           "{\"rtc_sdk_type\":5,\"sig_key\":\"c\",\"media_key\":\"d\"},{\"rtc_sdk_type\":3,\"sig_key\":\"e\"}]"
        << "tencent" << "c/d";
    // The local name comes from mid, 7001, and not from the address, which ends in
    // lesson-7001.pdf. The archive row does the same and also shows that the address keeps its own
    // name.
    QTest::newRow("pdf named by the material id") << "" << "pdf" << "7001.pdf|0123456789abcdef0123456789abcdef";
    QTest::newRow("lesson archive named by the material id") << "" << "zip" << "7001.zip|lesson-7001.zip";
    QTest::newRow("material missing") << "material=null" << "voices" << "";
}

void tst_classcontroller::answerReadingRules()
{
    QFETCH(QString, patch);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    setUp(OrvelRole::STUDENT);
    QJsonObject data = sampleAnswer();
    // Changes are separated by semicolons, so a value in a patch cannot contain one. An empty
    // patch gives no changes and leaves the sample as it is.
    for (const QString &change : patch.split(';', Qt::SkipEmptyParts)) {
        const QString path = change.section('=', 0, 0);
        // A change is split at its first equals sign only, so the value may contain more of them.
        // It is wrapped in brackets because it may be a bare number or text, which is read here as
        // the one element of an array.
        const QJsonValue value = QJsonDocument::fromJson("[" + change.section('=', 1).toUtf8() + "]").array().first();
        if (path.startsWith("material.")) {
            // QJsonObject hands out values as copies, so the nested object is taken out, changed
            // and put back. Inserting into the copy alone would leave the answer unchanged.
            QJsonObject material = data.value("material").toObject();
            material.insert(path.mid(9), value);
            data.insert("material", material);
        } else {
            data.insert(path, value);
        }
    }
    QVERIFY(joinWithAnswer(data));
    expected.replace("%FILES%", f.standin.httpBase() + "/files/");
    QCOMPARE(probe(key), expected);
}

void tst_classcontroller::engineChoice_data()
{
    QTest::addColumn<int>("engineInUse");
    QTest::addColumn<int>("sdkType");
    QTest::addColumn<int>("engineAfter");
    QTest::addColumn<bool>("switched");
    // Service codes and engine numbers are different scales: code 2 means engine 1 and code 5
    // means engine 2. The first row therefore switches although both of its numbers are 2.
    QTest::newRow("code 2 on engine 2 switches to 1") << 2 << 2 << 1 << true;
    QTest::newRow("code 5 on engine 1 switches to 2") << 1 << 5 << 2 << true;
    QTest::newRow("code 5 on engine 2 stays") << 2 << 5 << 2 << false;
    QTest::newRow("code 2 on engine 1 stays") << 1 << 2 << 1 << false;
    QTest::newRow("unknown code stays") << 2 << 3 << 2 << false;
}

void tst_classcontroller::engineChoice()
{
    QFETCH(int, engineInUse);
    QFETCH(int, sdkType);
    QFETCH(int, engineAfter);
    QFETCH(bool, switched);
    setUp(OrvelRole::STUDENT);
    // Comes after setUp and before the join, so that the join finds this engine in use and has to
    // decide whether to change it.
    OvLiveEngineManager::instance().setLiveEngineType(engineInUse);
    QJsonObject data = sampleAnswer();
    data.insert("rtc_sdk_info", QJsonObject{{"rtc_sdk_type", sdkType}});
    QVERIFY(joinWithAnswer(data));
    QCOMPARE(int(OvLiveEngineManager::instance().getCurEngineType()), engineAfter);
    // Every controller lets go of the old engine, then takes the new one, before entering the class.
    const QStringList expected = switched ? QStringList{"disconnect", "connect", "invalidated"} : QStringList{"invalidated"};
    // Messages and sticker changes go into the same log. They are taken out so that only the
    // controllers' engine and entry steps are left to compare, in their order.
    QStringList seen = f.log.entries;
    seen.erase(std::remove_if(seen.begin(), seen.end(), [](const QString &e) { return e.startsWith("send:") || e.startsWith("sticker"); }),
               seen.end());
    QCOMPARE(seen, expected);
}

void tst_classcontroller::joinFailures_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("refresh");
    QTest::newRow("refused: the service's text") << 203 << "You are not booked in this class" << "You are not booked in this class"
                                                 << false;
    // The service's own text, "cancelled", is not shown here; a fixed text replaces it. Only code
    // 203 passes the service's words on to the user.
    QTest::newRow("cancelled: refresh after the box") << 420 << "cancelled"
                                                      << "This class has been canceled,Please refresh the schedule" << true;
    QTest::newRow("any other code") << 500 << "internal" << "Failed to join in the class, please try again" << false;
    // Code 0 means that the service reports no error at all: the answer is a success whose
    // class_id is empty, which must still be treated as a failed join.
    QTest::newRow("empty class id") << 0 << "" << "Failed to join in the class, please check your classid!" << false;
}

void tst_classcontroller::joinFailures()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, boxText);
    QFETCH(bool, refresh);
    setUp(OrvelRole::STUDENT);
    NxEventDispatcher::instance().registEventHandle(QString::fromLatin1(OrvelEvents::REFRESH_SCHEDULE),
                                                    &tst_classcontroller::onRefresh, this);
    // A non-zero code is sent as an error for one request. For 0 the service is given a successful
    // answer with an empty class id instead.
    if (code)
        QVERIFY(f.standin.setFault({{"path", ClassFixture::apiPath("/PcClass/classInfo")}, {"errorCode", code},
                                    {"errorMsg", message}, {"count", 1}}));
    else
        QVERIFY(f.standin.setAnswerData("/PcClass/classInfo", QJsonObject{{"class_id", ""}}));
    f.join(QStringLiteral("5000501"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.boxes.isEmpty(), 15000);
    NxEventDispatcher::instance().removeEventHandle(QString::fromLatin1(OrvelEvents::REFRESH_SCHEDULE),
                                                    &tst_classcontroller::onRefresh, this);
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.first().title, QStringLiteral("Tips"));
    QCOMPARE(f.boxes.first().text, boxText);
    // The order in the log matters: the schedule is refreshed only after the box, and only for a
    // cancelled class.
    QCOMPARE(f.log.entries, refresh ? QStringList({"box", "refresh"}) : QStringList({"box"}));
    QVERIFY(!f.controller->classWidget());
    QVERIFY(!OrvelSessionData::instance().isInClass());
    QCOMPARE(OrvelSessionData::instance().getClassId(), QStringLiteral("5000501")); // kept, as the service knows it
    QVERIFY(f.reports("1").isEmpty());

    // The user is out of class: a new join works.
    f.standin.clearAnswerData("/PcClass/classInfo");
    // The single fault has been used up and the fixed answer cleared, so this join gets the
    // service's ready data and shows that the failure left no joining state behind.
    QVERIFY(f.joinAndWait(QStringLiteral("5000501")));
}

void tst_classcontroller::classStartTipIsOnTheServiceClock_data()
{
    QTest::addColumn<qint64>("serverNow");
    QTest::addColumn<QString>("tip");
    const qint64 begin = 1767225600000; // 08:00 at UTC+8, 19:00 the day before in this test's New York
    // At begin - 60000 ms the tip shows the start in UTC+8, 08:00. The next row fixes the limit:
    // at the exact start there is no tip any more.
    QTest::newRow("a minute before the start") << begin - 60000 << "This class will start at : 08:00";
    QTest::newRow("at the start") << begin << "";
    QTest::newRow("started") << begin + 60000 << "";
}

void tst_classcontroller::classStartTipIsOnTheServiceClock()
{
    QFETCH(qint64, serverNow);
    QFETCH(QString, tip);
    // The test has to run in a time zone other than UTC+8. In New York the same moment is 19:00,
    // so a tip built from local time would differ from the expected 08:00.
    QCOMPARE(qgetenv("TZ"), QByteArray("America/New_York"));
    setUp(OrvelRole::STUDENT, true);
    f.clock = 1000000; // the local clock is far off; only the service clock counts
    QJsonObject data = sampleAnswer();
    data.insert("cs_ts", QJsonObject{{"server_local_ts", double(serverNow)}});
    QVERIFY(joinWithAnswer(data));
    // The tip is looked for among the class window's children, and the count is checked first, so
    // that a tip shown twice fails too.
    const QList<MMessageToast *> toasts = f.controller->classWidget()->findChildren<MMessageToast *>();
    QCOMPARE(toasts.size(), tip.isEmpty() ? 0 : 1);
    if (!tip.isEmpty())
        QCOMPARE(toasts.first()->text(), tip);
}

namespace {
// Global because Qt takes a plain function as its message handler, which can carry no reference to
// the test object.
QStringList g_logged;
// Keeps the text and passes nothing on, so messages logged during the join do not appear in the
// test's output.
void keepLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_logged << text;
}
} // namespace

void tst_classcontroller::liveEngineKeysNeverReachTheLog()
{
    setUp(OrvelRole::STUDENT);
    g_logged.clear();
    QtMessageHandler previous = qInstallMessageHandler(keepLog);
    // The result is kept in a variable and checked only after the old handler is back. A failing
    // QVERIFY at this point would return and leave keepLog installed for the tests that follow.
    const bool joined = joinWithAnswer(sampleAnswer());
    qInstallMessageHandler(previous);
    QVERIFY(joined);
    const QString all = g_logged.join('\n');
    // Shows that the join's log was really captured. Without this line the search for keys would
    // also pass on an empty log.
    QVERIFY(all.contains("classinfo response: class 7700, 2 students"));
    // Neither the engines' keys nor the members' names reach the log.
    for (const char *secret : {"rt-2", "rt-5", "sk-2", "sk-5", "mk-2", "mk-5", "Lily Chen", "Alma Reyes"})
        QVERIFY2(!all.contains(QLatin1String(secret)), secret);
}

void tst_classcontroller::fileNamesFromTheAnswerStayInTheirFolders()
{
    setUp(OrvelRole::STUDENT);
    const QString files = f.standin.httpBase() + "/files/";
    // The cached file must have exactly the name that the join will look for: the video folder
    // plus the name derived from the full address. It is written before the join, which decides
    // then what is already there.
    const QString cached = OrvelHelper::getVideoPath()
        + OrvelHelper::cacheFileName(files + "video-7001-2.mp4", QStringLiteral("mp4"));
    QVERIFY(!TestSupport::writeFile(cached, "already here").isEmpty());
    QJsonObject data = sampleAnswer();
    QJsonObject material = data.value("material").toObject();
    // The material id names the PDF and the lesson archive, so steps to a parent folder in it must
    // not end up in their paths.
    material.insert("mid", "../../../escape");
    // v1 is to be fetched and v2 is already cached. v3 has parent steps in its address, and v4 and
    // v5 share the name clip.mp4 but come from two different base addresses.
    material.insert("videos", QJsonArray{QJsonObject{{"video", files + "video-7001-1.mp4"}, {"id", "v1"}},
                                         QJsonObject{{"video", files + "video-7001-2.mp4"}, {"id", "v2"}},
                                         QJsonObject{{"video", files + "x/../../../../etc/clip.mp4"}, {"id", "v3"}},
                                         QJsonObject{{"video", files + "clip.mp4"}, {"id", "v4"}},
                                         QJsonObject{{"video", f.standin.httpsBase() + "/files/clip.mp4"}, {"id", "v5"}}});
    data.insert("material", material);
    // The dots and slashes are percent-encoded: they become "../" only if the name is decoded, so
    // a check made before decoding would not see them.
    data.insert("teacher", QJsonObject{{"tid", "9101"}, {"pic", files + "%2e%2e%2f%2e%2e%2fevil.png"}});
    QVERIFY(joinWithAnswer(data));

    const OrvelClassMaterial m = OrvelSessionData::instance().getClassMaterial("7700");
    const QString materials = OrvelHelper::getMaterialsPath();
    for (const QString &path : {m.pdf.localPath, m.animation.localPath})
        QVERIFY2(OrvelHelper::isInsideFolder(path, materials) && !path.contains(".."), qPrintable(path));
    // The PDF lies directly in the materials folder. The loop above only asks that both files are
    // somewhere inside it.
    QCOMPARE(QFileInfo(m.pdf.localPath).path() + '/', materials);
    QSet<QString> videoFiles;
    for (const OrvelMaterialVideoInfo &v : m.videos) {
        QCOMPARE(QFileInfo(v.localPath).path() + '/', OrvelHelper::getVideoPath());
        QVERIFY(v.localPath.endsWith(".mp4"));
        videoFiles << v.localPath;
    }
    // A set drops equal paths, so five entries mean that no two of the videos would overwrite each
    // other, including the three that end in clip.mp4.
    QCOMPARE(videoFiles.size(), 5); // same file name on other hosts: never one file
    QVERIFY(!m.videos.at(0).downloaded);
    QVERIFY(m.videos.at(1).downloaded);
    // The cached video is not fetched again; the missing one arrives in the video folder.
    const qint64 served = QFileInfo(f.standin.filesDir() + "/video-7001-1.mp4").size();
    // QFileInfo gives size 0 for a file that does not exist. If the served file were missing, the
    // comparison below would hold at once without any download.
    QVERIFY(served > 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m.videos.at(0).localPath).size() == served, 15000);
    const auto fetched = f.standin.requestsTo("/files/video-7001-2.mp4");
    QVERIFY(fetched.isEmpty());
    const OrvelUserInfo *teacher = OrvelSessionData::instance().getUser("9101");
    QCOMPARE(teacher->avatarLocalPath, OrvelImageUtils::localPathFor(teacher->avatarUrl));
    QCOMPARE(QFileInfo(teacher->avatarLocalPath).path() + '/', OrvelHelper::getTempPath());
}

void tst_classcontroller::announcesItselfOncePerClass()
{
    setUp(OrvelRole::STUDENT);
    QVERIFY(f.joinAndWait(QStringLiteral("5000501")));
    // The live engine's own channel join, which marks the own record in class, may come first.
    OrvelSessionData::instance().getSelfUser()->inClass = true;
    // Each messaging engine calls this when it has signed in. Both calls come in the same class,
    // and only one announcement may result.
    f.controller->onImLoginSuccess(); // Tencent IM signed in
    f.controller->onImLoginSuccess(); // Agora RTM signed in
    const QList<SentMessage> enter = f.messenger->ofType(103);
    QCOMPARE(enter.size(), 1);
    const QVariantMap data = enter.first().data;
    QCOMPARE(enter.first().to, QString());
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical. Comparing the whole
    // list also catches a field that was added, not only one that is missing.
    QCOMPARE(QStringList(data.keys()), QStringList({"classid", "clientVersion", "compatibleData", "source",
                                                    "userInfo", "video_local_play_capability"}));
    QCOMPARE(data.value("classid").toString(), QStringLiteral("5000501"));
    QCOMPARE(data.value("clientVersion").toString(), QStringLiteral("2.0.4.0"));
    QCOMPARE(data.value("source").toString(), QStringLiteral("15"));
    QCOMPARE(data.value("video_local_play_capability").toInt(), 1);
    QCOMPARE(data.value("userInfo").toMap().value("name").toString(), QStringLiteral("Lily Chen"));
    // The capabilities travel as JSON text inside a string field, so this compares characters:
    // another order of the keys or an added space would fail.
    QCOMPARE(data.value("compatibleData").toString(),
             QStringLiteral("[{\"function\":403,\"supportType\":[\"trophy\",\"love\",\"fairyStick\",\"car\",\"great\","
                            "\"thumbs\"]},{\"function\":685,\"supportType\":[\"pdf\",\"animation\"]},{\"function\":405,"
                            "\"supportType\":[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\"]}]"));

    // The next class: announced there again, once.
    f.controller->quitClass();
    QVERIFY(f.joinAndWait(QStringLiteral("5000502")));
    // Set again because the new class information replaces the own record, which starts with
    // inClass false.
    OrvelSessionData::instance().getSelfUser()->inClass = true;
    f.controller->onImLoginSuccess();
    f.controller->onImLoginSuccess();
    // The sent messages are not cleared between the classes, so two in total means one for each
    // class.
    QCOMPARE(f.messenger->ofType(103).size(), 2);
    QCOMPARE(f.messenger->ofType(103).last().data.value("classid").toString(), QStringLiteral("5000502"));
}

void tst_classcontroller::receivedAnnouncement_data()
{
    QTest::addColumn<QString>("compatible");
    QTest::addColumn<bool>("pdfOnly");
    QTest::addColumn<bool>("moreGifts");
    QTest::addColumn<QString>("awards");
    QTest::addColumn<QString>("likes");
    const QString all = OrvelLiveClassController::compatibleData();
    // Without capabilities the sender is taken to handle PDF lessons only, and the stored awards
    // stay as they are. The rows for a single entry and for unreadable text lead to the same PDF
    // fallback.
    QTest::newRow("none: pdf only, no more gifts") << "" << true << false << "1,2,3,4,5,6,7,8,9,10" << "";
    QTest::newRow("full list") << all << false << true << "1,2,3,4,5,6,7,8,9,10"
                               << "trophy,love,fairyStick,car,great,thumbs";
    // Two entries are enough to keep the animated lesson, even though 685 lists no types. Six
    // awards are not enough to replace the stored ten or to offer more gifts; the next row, with
    // seven, does both.
    QTest::newRow("six awards or fewer keep the stored ones")
        << "[{\"function\":405,\"supportType\":[\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"]},{\"function\":685}]" << false
        << false << "1,2,3,4,5,6,7,8,9,10" << "";
    QTest::newRow("seven awards are stored")
        << "[{\"function\":405,\"supportType\":[\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"]},{\"function\":1}]" << false
        << true << "a,b,c,d,e,f,g" << "";
    QTest::newRow("one entry: pdf only") << "[{\"function\":403,\"supportType\":[\"love\"]}]" << true << false
                                         << "1,2,3,4,5,6,7,8,9,10" << "love";
    QTest::newRow("not json") << "{oops" << true << false << "1,2,3,4,5,6,7,8,9,10" << "";
}

void tst_classcontroller::receivedAnnouncement()
{
    QFETCH(QString, compatible);
    QFETCH(bool, pdfOnly);
    QFETCH(bool, moreGifts);
    QFETCH(QString, awards);
    QFETCH(QString, likes);
    setUp(OrvelRole::TEACHER);
    // Ten known awards are stored first, so that kept and replaced lists can be told apart.
    OrvelSessionData::instance().setAwardIds({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    QJsonObject data = sampleAnswer();
    QVERIFY(joinWithAnswer(data));
    OrvelLiveClassWidget *window = f.controller->classWidget();
    auto *teacherAwards = qobject_cast<OrvelLiveTeaPrizeView *>(window->prizeView());
    QVERIFY(teacherAwards);
    // Starts as the opposite of what is expected, so that the check fails if the announcement does
    // not touch the setting.
    teacherAwards->setMoreGiftsEnabled(!moreGifts);
    // An animated lesson in mask mode: the fallback shows the PDF, the mode switch ends the mask.
    OrvelLiveCoursewareWidget *courseware = window->normalView()->coursewareWidget();
    // Type 1 and pen mode 10 differ from the values a change would give, 0 and -1, so a reset by
    // the message is visible.
    courseware->setMaterialType(1);
    courseware->setPenMode(10);
    QVariantMap message;
    // In the row with an empty text the field is left out altogether, as from a sender that does
    // not know it.
    if (!compatible.isEmpty())
        message.insert("compatibleData", compatible);
    f.controller->onRcvMessage(103, message, {{"userId", "30001"}, {"userType", 1}, {"classId", "7700"}});
    QCOMPARE(courseware->getMaterialType() == 0, pdfOnly);
    QCOMPARE(teacherAwards->isMoreGiftsEnabled(), moreGifts);
    QCOMPARE(OrvelSessionData::instance().getAwardIds().join(','), awards);
    QCOMPARE(OrvelSessionData::instance().getLikeEffectNames().join(','), likes);
    QVERIFY(OrvelSessionData::instance().getUser("30001")->inClass);
    // The mask ends in every row, also where the lesson stays animated.
    QCOMPARE(courseware->getPenMode(), -1);
}

void tst_classcontroller::quitClassOrder_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("student") << int(OrvelRole::STUDENT)
                             << QStringList{"send:104", "sticker:none_filter", "disponse"};
    QTest::newRow("teacher") << int(OrvelRole::TEACHER)
                             << QStringList{"send:104", "send:801", "sticker:none_filter", "disponse"};
}

void tst_classcontroller::quitClassOrder()
{
    QFETCH(int, role);
    QFETCH(QStringList, order);
    setUp(role);
    QVERIFY(joinWithAnswer(sampleAnswer()));
    // A sticker other than the default is put on, so that the reset made by leaving can be seen.
    f.stickers->setBundleItem("bunny");
    f.stickers->setBundleType(3);
    // A QPointer becomes null when its object is deleted. This lets the test tell a window the
    // controller has forgotten from one that is really gone.
    QPointer<OrvelLiveClassWidget> window = f.controller->classWidget();
    f.log.entries.clear();
    f.log.syncEngine();
    f.messenger->sent.clear();
    // At the controllers' leave: the window is forgotten but not yet deleted, no report is out yet.
    QStringList atDisponse;
    // The state is recorded as text and compared after quitClass, because a failing check inside
    // the lambda would return from the lambda only and not end the test.
    f.probe->onDisponse = [&] {
        atDisponse << QStringLiteral("window forgotten %1").arg(f.controller->classWidget() == nullptr)
                   << QStringLiteral("window alive %1").arg(!window.isNull())
                   << QStringLiteral("reports out %1").arg(f.reports("1").size());
    };
    f.controller->quitClass();
    QCOMPARE(f.log.entries, order);
    QCOMPARE(atDisponse, QStringList({"window forgotten 1", "window alive 1", "reports out 0"}));
    const QVariantMap leave = f.messenger->ofType(104).first().data;
    QCOMPARE(leave.value("classid").toString(), QStringLiteral("7700"));
    QCOMPARE(leave.value("clientVersion").toString(), QStringLiteral("2.0.4.0"));
    QCOMPARE(leave.value("source").toString(), QStringLiteral("15"));
    QCOMPARE(leave.value("video_local_play_capability").toInt(), 1);
    if (role == OrvelRole::TEACHER) {
        // The teacher also tells the class that the sticker is off. The message carries the same
        // reset values that the sticker controller holds afterwards.
        const QVariantMap sticker = f.messenger->ofType(801).first().data;
        QCOMPARE(sticker.value("bundleType").toInt(), 0);
        QCOMPARE(sticker.value("bundleItem").toString(), QStringLiteral("none_filter"));
    }
    QCOMPARE(f.stickers->getBundleItem(), QStringLiteral("none_filter"));
    QCOMPARE(f.stickers->getBundleType(), 0);
    OrvelSessionData &s = OrvelSessionData::instance();
    QVERIFY(!s.isInClass());
    QCOMPARE(s.getClassId(), QString());
    QCOMPARE(s.getClassMode(), 0);
    QVERIFY(s.getSelfUser());
    // The record of the signed-in user is kept on leaving and the others are dropped. The member
    // looked up must therefore be someone else, which depends on the role.
    QVERIFY(!s.getUser(role == OrvelRole::TEACHER ? "30002" : "9101"));
    // The window is deleted later from the event loop, so this has to wait, whereas the
    // controller's own pointer is cleared inside quitClass.
    QTRY_VERIFY(window.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(f.reports("1"), QStringList{"7700/0"}, 15000);
    f.controller->quitClass(); // nothing left to leave
    QCOMPARE(f.messenger->ofType(104).size(), 1);
}

void tst_classcontroller::leaveWhileJoiningCancelsTheJoin()
{
    setUp(OrvelRole::STUDENT);
    // The service holds the answer back until releaseHangs, so the join stays open for as long as
    // the test needs. The join at the end is not held, as the count is 1.
    QVERIFY(f.standin.setFault({{"path", ClassFixture::apiPath("/PcClass/classInfo")}, {"hang", true}, {"count", 1}}));
    f.join(QStringLiteral("5000501"));
    // Waits until the request has reached the service, so that the sign-out interrupts a join that
    // is really waiting for its answer.
    QTRY_COMPARE_WITH_TIMEOUT(f.standin.requestsTo("/PcClass/classInfo").size(), 1, 15000);
    QVERIFY(f.controller->isJoinPending());
    // A forced sign-out during the join.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::FORCE_QUIT_CLASS), QStringLiteral("orvel_login"));
    QVERIFY(!f.controller->isJoinPending());
    QVERIFY(!OrvelSessionData::instance().isInClass());
    f.standin.releaseHangs();
    // Lets the released answer arrive. Without this wait the checks below would pass simply
    // because nothing had come in yet.
    QTest::qWait(200);
    QVERIFY(!f.controller->classWidget()); // the late answer opens nothing
    QVERIFY(f.boxes.isEmpty());
    QVERIFY(f.joinAndWait(QStringLiteral("5000502")));
    QCOMPARE(OrvelSessionData::instance().getClassId(), QStringLiteral("5000502"));
}

void tst_classcontroller::exitTestAddress_data()
{
    QTest::addColumn<QString>("cmc");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("opened");
    // These two rows fix the limit: the address opens from 20 full minutes on, not only after
    // them.
    QTest::newRow("19 minutes: not yet") << "https://exit.test/t?c=1" << 19 << "";
    QTest::newRow("20 minutes: opened") << "https://exit.test/t?c=1" << 20 << "https://exit.test/t?c=1";
    QTest::newRow("plain http") << "http://exit.test/t" << 45 << "http://exit.test/t";
    // Only http and https addresses are opened. The sink is registered for file addresses too, so
    // an attempt to open one would be counted here instead of reaching the desktop.
    QTest::newRow("not a web address") << "file:///etc/passwd" << 45 << "";
    QTest::newRow("no exit test") << "" << 45 << "";
}

void tst_classcontroller::exitTestAddress()
{
    QFETCH(QString, cmc);
    QFETCH(int, minutes);
    QFETCH(QString, opened);
    setUp(OrvelRole::STUDENT, true);
    UrlSink sink;
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &sink, "open");
    QJsonObject data = sampleAnswer();
    data.insert("cmc", cmc);
    const qint64 begin = 1767225600000;
    // At the join the service's clock stands exactly at the begin time, so the minutes added below
    // are the minutes since the class began.
    data.insert("cs_ts", QJsonObject{{"server_local_ts", double(begin)}});
    f.clock = 5000;
    QVERIFY(joinWithAnswer(data));
    // Only the local clock moves. The controller works from the difference since the join: for 20
    // minutes the clock goes from 5000 to 1205000, and the starting value drops out.
    f.clock += qint64(minutes) * 60000;
    f.controller->onClassWidgetClosed();
    QCOMPARE(sink.urls.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(sink.urls.first().toString(), opened);
    QVERIFY(!f.controller->classWidget()); // the class is left either way
    QVERIFY(!OrvelSessionData::instance().isInClass());
}

void tst_classcontroller::studentOneHourLimit_data()
{
    QTest::addColumn<QString>("classType");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("ended");
    // The limit itself is still allowed: 3600000 ms leaves the class running, and one millisecond
    // more ends it. Class type 0 has no such limit, even after two hours.
    QTest::newRow("an hour exactly") << "1" << qint64(3600000) << false;
    QTest::newRow("past the hour") << "1" << qint64(3600001) << true;
    QTest::newRow("class type 0 is never ended") << "0" << qint64(7200000) << false;
}

void tst_classcontroller::studentOneHourLimit()
{
    QFETCH(QString, classType);
    QFETCH(qint64, elapsed);
    QFETCH(bool, ended);
    setUp(OrvelRole::STUDENT, true);
    QJsonObject data = sampleAnswer();
    data.insert("class_type", classType);
    const qint64 begin = 1767225600000;
    data.insert("cs_ts", QJsonObject{{"server_local_ts", double(begin)}});
    // With the local clock at 0 and the service's clock at the begin time, the value later given
    // to f.clock is exactly the time elapsed in class.
    f.clock = 0;
    QVERIFY(joinWithAnswer(data));
    f.clock = elapsed;
    // The check is called directly, so the result does not depend on when a timer would have made
    // it.
    f.controller->checkClass();
    QCOMPARE(f.controller->classWidget() == nullptr, ended);
    QVERIFY(f.boxes.isEmpty() && f.questions.isEmpty()); // no box for the student
    if (ended)
        QTRY_COMPARE_WITH_TIMEOUT(f.reports("1"), QStringList{"7700/0"}, 15000);
}

void tst_classcontroller::teacherSwitchWaitsForItsOwnConfirmation()
{
    setUp(OrvelRole::TEACHER, true);
    // The schedule is given directly here; reading it from the real model is tested separately.
    // Student 30001 is in 5000500 and also in the row after it, so 5000501 is the next class to
    // offer.
    f.controller->setTeacherRowsForTesting([] {
        return QVector<OrvelLiveClassController::TeacherClassRow>{{"5000500", {"30001"}},
                                                                  {"5000501", {"30001", "30002"}},
                                                                  {"5000502", {"30002"}}};
    });
    QJsonObject data = sampleAnswer("5000500");
    const qint64 begin = 1767225600000;
    data.insert("cs_ts", QJsonObject{{"server_local_ts", double(begin)}});
    f.clock = 0;
    QVERIFY(joinWithAnswer(data));
    OrvelSessionData::instance().getUser("30001")->inClass = true; // the student has announced itself

    // More than 10 minutes before the end: no next class yet.
    f.clock = 14 * 60000;
    // The class lasts 25 minutes, so at minute 14 there are 11 left, one too many. At minute 16,
    // further down, 9 are left and the button may show.
    f.controller->checkClass();
    QVERIFY(!f.controller->classWidget()->normalView()->isSwitchClassVisible());
    // Calling the send directly must not get round the time limit that hides the button.
    f.controller->sendSwitchClassMessage();
    QVERIFY(f.messenger->ofType(107).isEmpty());

    // From 10 minutes before the end the button shows; at the end the teacher is asked once.
    f.clock = 16 * 60000;
    // The teacher will answer no to the question at the end, so the 107 that follows can only come
    // from the button.
    f.answerYes = false;
    f.controller->checkClass();
    QVERIFY(f.controller->classWidget()->normalView()->isSwitchClassVisible());
    QVERIFY(f.questions.isEmpty());
    f.clock = 25 * 60000;
    f.controller->checkClass();
    // The second check at the same minute must not ask again after the no.
    f.controller->checkClass();
    QCOMPARE(f.questions.size(), 1);
    QCOMPARE(f.questions.first().text,
             QStringLiteral("This lesson has finished. Do you want to switch to Lily Chen's next lesson"));
    QVERIFY(f.messenger->ofType(107).isEmpty());

    // Emits the view's own signal, as a press of the button would. It sends the message but does
    // not yet leave: that waits for the confirmation of this message's id.
    emit f.controller->classWidget()->normalView()->onSwitchClass(); // the next-class button
    QCOMPARE(f.messenger->ofType(107).size(), 1);
    const SentMessage sw = f.messenger->ofType(107).first();
    QCOMPARE(sw.data, QVariantMap({{"classid", "5000501"}}));
    QCOMPARE(sw.to, QString());
    // Another message's confirmation changes nothing; the teacher stays.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::MESSAGE_SEND_SUCCESS), QStringLiteral("m-other"));
    QVERIFY(f.controller->classWidget());
    // The own 107 confirmed by two engines: one leave, one join with is_change 1.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::MESSAGE_SEND_SUCCESS), sw.id);
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::MESSAGE_SEND_SUCCESS), sw.id);
    QCOMPARE(f.messenger->ofType(104).size(), 1);
    // The class id changes as soon as the confirmation is handled, before the new class window
    // exists.
    QCOMPARE(OrvelSessionData::instance().getClassId(), QStringLiteral("5000501"));
    // Removes the fixed answer, which describes 5000500, so that the service answers for the new
    // class with its own data.
    f.standin.clearAnswerData("/PcClass/classInfo");
    // The old window was forgotten during the leave, so this waits for the new one and cannot be
    // met by the old.
    QTRY_VERIFY_WITH_TIMEOUT(f.controller->classWidget(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(f.reports("1"), QStringList{"5000500/0"}, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(sortedReports("0"), QStringList({"5000500/0", "5000501/1"}), 15000);
}

void tst_classcontroller::nextClassComesFromTheTeacherSchedule_data()
{
    // Rows of the teacher's list as "class:first student,other student".
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("next");
    // Only the row directly after the current class counts, and its first student must be the one
    // in class now. Earlier rows such as 5000499 are passed over.
    QTest::newRow("the next row, same student") << QStringList{"5000499:30002", "5000500:30001", "5000501:30001"} << "5000501";
    // Student 30001 is in the next class, but only as its second student, so no class is offered.
    QTest::newRow("the next row, another student") << QStringList{"5000500:30001", "5000501:30002,30001"} << "";
    QTest::newRow("the class is the last row") << QStringList{"5000499:30001", "5000500:30001"} << "";
    QTest::newRow("the class is not in the list") << QStringList{"5000501:30001", "5000502:30001"} << "";
    QTest::newRow("no list fetched") << QStringList{} << "";
}

void tst_classcontroller::nextClassComesFromTheTeacherSchedule()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, next);
    setUp(OrvelRole::TEACHER, true);
    auto *schedule = dynamic_cast<OrvelTeaScheduleModel *>(OrvelAppFacade::instance().getModel(OrvelViewIds::TEA_SCHEDULE));
    QVERIFY(schedule);
    // The model belongs to the application and outlives the test, so it is emptied before use and
    // again at the end.
    schedule->clearClassList();
    for (const QString &row : rows) {
        OrvelTeaClassInfo info;
        info.id = row.section(':', 0, 0);
        // A row "5000501:30002,30001" becomes class 5000501 with two students in that order. The
        // order matters, because the first student decides.
        for (const QString &student : row.section(':', 1).split(',')) {
            OrvelTeaClassStudentInfo s;
            s.id = student;
            info.students << s;
        }
        schedule->addClassInfo(info);
    }
    QJsonObject data = sampleAnswer("5000500");
    data.insert("cs_ts", QJsonObject{{"server_local_ts", 1767225600000.0}});
    f.clock = 0;
    QVERIFY(joinWithAnswer(data));
    OrvelSessionData::instance().getUser("30001")->inClass = true;
    // With 9 minutes left the time limit is met and the student is present, so the result depends
    // on the rows alone. Earlier in the class even the matching row would give no next class.
    f.clock = 16 * 60000; // within the last 10 minutes of the 25
    QCOMPARE(f.controller->getSwitchClassId(), next);
    schedule->clearClassList();
}

void tst_classcontroller::memberFollowsOnlyTheTeachersSwitch_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("declaredRole");
    QTest::addColumn<bool>("follows");
    // For someone in the class the stored record decides, not the role that the message declares:
    // the teacher is followed even with 0, and student 30002 is refused even with 2.
    QTest::newRow("the class's teacher") << "9101" << 0 << true;
    QTest::newRow("a student claiming to teach") << "30002" << 0 << false;
    QTest::newRow("a student claiming administrator") << "30002" << 2 << false;
    // Sender 555 is not in the class, so there is no record to go by and the declared role
    // decides: 2 is followed, 1 is not.
    QTest::newRow("an outside administrator tool") << "555" << 2 << true;
    QTest::newRow("an outsider without the role") << "555" << 1 << false;
}

void tst_classcontroller::memberFollowsOnlyTheTeachersSwitch()
{
    QFETCH(QString, sender);
    QFETCH(int, declaredRole);
    QFETCH(bool, follows);
    setUp(OrvelRole::STUDENT);
    QVERIFY(f.joinAndWait(QStringLiteral("5000500")));
    f.controller->onRcvMessage(107, {{"classid", "5000501"}},
                               {{"userId", sender}, {"userType", declaredRole}, {"classId", "5000500"}});
    // No wait is needed for a refusal: a switch that is followed sends its 104 within
    // onRcvMessage, as the check after this block shows, so its absence can be judged at once.
    if (!follows) {
        QVERIFY(f.controller->classWidget());
        QCOMPARE(OrvelSessionData::instance().getClassId(), QStringLiteral("5000500"));
        QVERIFY(f.messenger->ofType(104).isEmpty());
        return;
    }
    QCOMPARE(f.messenger->ofType(104).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(f.controller->classWidget(), 15000);
    QCOMPARE(OrvelSessionData::instance().getClassId(), QStringLiteral("5000501"));
    QTRY_COMPARE_WITH_TIMEOUT(f.reports("1"), QStringList{"5000500/0"}, 15000);
    // A student who follows reports a plain join, 5000501/0, while the teacher who makes the
    // switch reports the same class with is_change 1.
    QTRY_COMPARE_WITH_TIMEOUT(sortedReports("0"), QStringList({"5000500/0", "5000501/0"}), 15000);
}

QTEST_MAIN(tst_classcontroller)
#include "tst_classcontroller.moc"
