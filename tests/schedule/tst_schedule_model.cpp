// Parsing of the schedule answers and the per-class web links of the student schedule model.
#include "http/OrvelHttpApi.h"
#include "model/OrvelStuScheduleModel.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelImageUtils.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <QSettings>
#include <QtTest>

#include <limits>

namespace {
// Checks how the student schedule model turns the service's JSON into records and builds web links
// from them, partly with tables: a _data method fills the rows, and the method of the same name
// parses one row and compares the fields. The parsing tests call static functions on small objects
// made from text; a text that is not valid JSON gives an empty object, so a typing error shows up
// as default values. The store and link tests make a model of their own, so no records pass from
// one test to the next. What they share is the host configuration, which initTestCase must load
// before links are built.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

// Holds no data of its own. Qt Test runs the private slots in the order declared here,
// initTestCase first, and takes a slot ending in _data as the row source of its namesake, so the
// names of such a pair must keep matching.
class tst_schedule_model : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dayInfo_data();
    void dayInfo();
    void classInfo_data();
    void classInfo();
    void classMaterialAndMembers();
    void bannerAndNotice();
    void classMap();
    void listsAreBounded();
    void links_data();
    void links();
    void linksWithoutToken();
};

// Writes hosts in three spellings, with https, with http and a closing slash, and bare, so the
// expected links also show how they are completed: the bare player host comes out under http, the
// bare member host under https. A failed check here makes Qt Test leave out the tests that follow,
// which would otherwise compare against wrong hosts.
void tst_schedule_model::initTestCase()
{
    const QString path = TestSupport::testTmpDir() + QStringLiteral("/tarvo-deploy.ini");
    {
        // The inner block ends the life of the settings object, whose destructor writes pending
        // changes to disk; without it load() could read a file that is not there yet.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("hosts/web"), QStringLiteral("https://www.example.test"));
        // The closing slash must not be doubled: the playback links expect a single slash between
        // host and path.
        ini.setValue(QStringLiteral("hosts/playback_site"), QStringLiteral("http://play.example.test/"));
        ini.setValue(QStringLiteral("hosts/player_site"), QStringLiteral("player.example.test"));
        ini.setValue(QStringLiteral("hosts/member_site"), QStringLiteral("member.example.test"));
    }
    QVERIFY(OrvelDeployConfig::instance().load(path));
    QVERIFY(!OrvelHttpApi::getWebHost().isEmpty());
}

// Both fields take a JSON number or a numeric text; a word, a boolean or a missing key reads 0.
// The time is a 64-bit value and the count a 32-bit one, so 5000000000 is kept as a time but as a
// count becomes 2147483647.
void tst_schedule_model::dayInfo_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<qint64>("dateTime");
    QTest::addColumn<int>("classNum");
    QTest::newRow("numbers") << QByteArray(R"({"date_time": 1773532800, "class_num": 3})") << qint64(1773532800) << 3;
    QTest::newRow("texts") << QByteArray(R"({"date_time": "1773532800", "class_num": "2"})") << qint64(1773532800) << 2;
    QTest::newRow("beyond 32 bits") << QByteArray(R"({"date_time": 5000000000})") << qint64(5000000000) << 0;
    QTest::newRow("missing keys") << QByteArray("{}") << qint64(0) << 0;
    // A boolean is no number here: true gives 0, not 1.
    QTest::newRow("not numeric") << QByteArray(R"({"date_time": "soon", "class_num": true})") << qint64(0) << 0;
    // Numbers beyond the range are clamped to it (casting them is undefined).
    const qint64 maxTime = std::numeric_limits<qint64>::max();
    const qint64 minTime = std::numeric_limits<qint64>::min();
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    QTest::newRow("huge") << QByteArray(R"({"date_time": 1e300, "class_num": 1e300})") << maxTime << maxInt;
    QTest::newRow("hugely negative") << QByteArray(R"({"date_time": -1e300, "class_num": -1e300})") << minTime << minInt;
    // 9223372036854775808 is 2^63, one more than the largest qint64, so it is the smallest whole
    // number that has to be clamped at the upper end.
    QTest::newRow("just beyond 64 bits") << QByteArray(R"({"date_time": 9223372036854775808})") << maxTime << 0;
    QTest::newRow("class count beyond 32 bits") << QByteArray(R"({"class_num": 5000000000})") << qint64(0) << maxInt;
    // A text keeps to the same limits: -5000000000 lies below -2147483648 and becomes that value,
    // not the 0 that a failed QString::toInt would give.
    QTest::newRow("class count text beyond 32 bits") << QByteArray(R"({"class_num": "-5000000000"})") << qint64(0) << minInt;
}

// QTEST compares with the column of the given name in the current row, so these names must match
// the ones in dayInfo_data; the input column is the one that has to be fetched by hand.
void tst_schedule_model::dayInfo()
{
    QFETCH(QByteArray, element);
    const OrvelClassDayInfo day = OrvelStuScheduleModel::parseDayInfo(QJsonDocument::fromJson(element).object());
    QTEST(day.dateTime, "dateTime");
    QTEST(day.classNum, "classNum");
}

// Unlike the day entries, class fields are tied to one JSON type: id, begin time, status and trial
// kind come as texts, the duration as a number and the micro-lesson mark as a boolean. A value of
// another type reads as empty, 0 or false and is not converted.
void tst_schedule_model::classInfo_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("beginTime");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("freeTry");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("micro");
    QTest::addColumn<bool>("hasCmc");

    // The expected results all differ from the defaults, so a key that is not read would show up
    // here.
    QTest::newRow("service form")
        << QByteArray(R"({"id": "5000500", "begin_time": "1773561600", "status": "3", "free_try": "2",
                         "class_duration": 25, "has_micro_lesson": true, "cmc": "https://t.example/x"})")
        << "5000500" << "1773561600" << 3 << 2 << 25 << true << true;
    // Status and trial kind are texts in the answer; a JSON number there is not a text and reads 0,
    // as do the texts of numbers given as JSON numbers.
    QTest::newRow("numbers where texts are expected")
        << QByteArray(R"({"id": 5000500, "begin_time": 1773561600, "status": 3, "free_try": 2,
                         "class_duration": "25", "has_micro_lesson": "true", "cmc": 7})")
        << "" << "" << 0 << 0 << 0 << false << false;
    QTest::newRow("missing keys") << QByteArray("{}") << "" << "" << 0 << 0 << 0 << false << false;
    // The duration is an int, so 1e300 ends at 2147483647, while the keys left out keep their
    // defaults.
    QTest::newRow("huge duration") << QByteArray(R"({"class_duration": 1e300})") << "" << "" << 0 << 0
                                   << std::numeric_limits<int>::max() << false << false;
    QTest::newRow("hugely negative duration") << QByteArray(R"({"class_duration": -1e300})") << "" << "" << 0 << 0
                                              << std::numeric_limits<int>::min() << false << false;
    // cmc counts as present when it is a non-empty text: the address in the first row gives true,
    // the empty text here and the number 7 above give false.
    QTest::newRow("non-numeric status") << QByteArray(R"({"status": "done", "cmc": ""})") << "" << "" << 0 << 0 << 0
                                        << false << false;
}

void tst_schedule_model::classInfo()
{
    QFETCH(QByteArray, element);
    const OrvelStuClassInfo info = OrvelStuScheduleModel::parseClassInfo(QJsonDocument::fromJson(element).object());
    QTEST(info.id, "id");
    QTEST(info.beginTime, "beginTime");
    QTEST(info.status, "status");
    QTEST(info.freeTry, "freeTry");
    QTEST(info.classDuration, "duration");
    QTEST(info.hasMicroLesson, "micro");
    QTEST(info.hasCmc, "hasCmc");
}

// One nested answer checks that values from the teacher, the material, its animated course and the
// students land in the right fields. The compared sample values differ from one another, so two
// swapped fields would fail.
void tst_schedule_model::classMaterialAndMembers()
{
    const OrvelStuClassInfo info = OrvelStuScheduleModel::parseClassInfo(json(R"({
        "id": "42", "use_tool": "11",
        "teacher": {"tid": "9101", "nickname": "Ms Lin", "skype": "lin.s", "qq": "123", "pic": "http://p/t.png"},
        "materials": {"mid": "7001", "cname": "Course", "tname": "Level 3", "mname": "Animals",
                      "animation_course": {"main_url": "http://h/a.zip", "backup_url": "https://h/a.zip",
                                           "file_md5": "0123456789abcdef0123456789abcdef", "name": "lesson-7001"}},
        "students": [{"sid": "30001", "nickname": "Amy"}, {"sid": "30002", "nickname": "Ben"}]})"));
    QCOMPARE(info.useTool, QStringLiteral("11"));
    QCOMPARE(info.teacher.id, QStringLiteral("9101"));
    QCOMPARE(info.teacher.nickname, QStringLiteral("Ms Lin"));
    QCOMPARE(info.teacher.pic, QStringLiteral("http://p/t.png"));
    QCOMPARE(info.mid, QStringLiteral("7001"));
    QCOMPARE(info.tname, QStringLiteral("Level 3"));
    QCOMPARE(info.mname, QStringLiteral("Animals"));
    QCOMPARE(info.animation.mainUrl, QStringLiteral("http://h/a.zip"));
    QCOMPARE(info.animation.backupUrl, QStringLiteral("https://h/a.zip"));
    QCOMPARE(info.animation.md5, QStringLiteral("0123456789abcdef0123456789abcdef"));
    QCOMPARE(info.animation.name, QStringLiteral("lesson-7001"));
    // The archive path is made of the material id and .zip, not of the address or the course name:
    // mid 7001 gives 7001.zip, although the course is called lesson-7001.
    QCOMPARE(info.animation.localPath, OrvelHelper::getMaterialsPath() + QStringLiteral("7001.zip"));
    QCOMPARE(info.animation.type, MATERIAL_ANIMATION);
    QCOMPARE(info.animation.status, DOWNLOAD_STATUS_NONE);
    QCOMPARE(info.students.size(), 2);
    // Looking at the second entry covers the order of the students as well as their number.
    QCOMPARE(info.students.at(1).id, QStringLiteral("30002"));
    QCOMPARE(info.students.at(1).nickname, QStringLiteral("Ben"));

    // No animated course: empty addresses, the archive path still made of the material id.
    const OrvelStuClassInfo plain =
        OrvelStuScheduleModel::parseClassInfo(json(R"({"materials": {"mid": "7003"}})"));
    QVERIFY(plain.animation.mainUrl.isEmpty());
    QVERIFY(plain.animation.md5.isEmpty());
    QCOMPARE(plain.animation.localPath, OrvelHelper::getMaterialsPath() + QStringLiteral("7003.zip"));

    // A material id that is not a plain name never reaches the file system as a path.
    const OrvelStuClassInfo hostile =
        OrvelStuScheduleModel::parseClassInfo(json(R"({"materials": {"mid": "../../etc/x"}})"));
    // Joined to the folder as it stands, this id would lead out of it. The first check judges
    // where the path ends up, the second its text, so a path that leaves the folder and comes back
    // fails as well.
    QVERIFY(OrvelHelper::isInsideFolder(hostile.animation.localPath, OrvelHelper::getMaterialsPath()));
    QVERIFY(!hostile.animation.localPath.contains(QStringLiteral("..")));
}

// Also shows that a notice's status has another JSON type than a class's: here the number 1 is
// read and the text "1" gives 0, the reverse of classInfo_data.
void tst_schedule_model::bannerAndNotice()
{
    const OrvelBannerInfo banner = OrvelStuScheduleModel::parseBanner(
        json(R"({"src": "http://h/img/../../banner.png?x=1", "link": "https://h/web/1", "title": "Spring"})"));
    QCOMPARE(banner.link, QStringLiteral("https://h/web/1"));
    QCOMPARE(banner.title, QStringLiteral("Spring"));
    // The cache file is named by a hash of the whole address, inside the temporary folder.
    QCOMPARE(banner.localPath, OrvelImageUtils::localPathFor(banner.src));
    QVERIFY(OrvelHelper::isInsideFolder(banner.localPath, OrvelHelper::getTempPath()));
    // Both addresses name a banner.png, so a cache name taken from that last part alone would let
    // one picture overwrite the other.
    const OrvelBannerInfo other = OrvelStuScheduleModel::parseBanner(json(R"({"src": "http://h2/img/banner.png"})"));
    QVERIFY(other.localPath != banner.localPath);
    // Without src there is no picture to cache, so the path stays empty instead of being made from
    // the hash of an empty address.
    QVERIFY(OrvelStuScheduleModel::parseBanner(json(R"({"link": "x"})")).localPath.isEmpty());

    const OrvelNoticeInfo notice = OrvelStuScheduleModel::parseNotice(
        json(R"({"id": "11", "title": "T", "content": "<b>C</b>", "begin_time": "1773532800", "status": 1})"));
    QCOMPARE(notice.id, QStringLiteral("11"));
    QCOMPARE(notice.content, QStringLiteral("<b>C</b>"));
    QCOMPARE(notice.beginTime, QStringLiteral("1773532800"));
    QCOMPARE(notice.status, 1);
    QCOMPARE(OrvelStuScheduleModel::parseNotice(json(R"({"status": "1"})")).status, 0);
    QCOMPARE(OrvelStuScheduleModel::parseNotice(json(R"({"status": 1e300})")).status, std::numeric_limits<int>::max());
}

// Classes are held per day, keyed by the day's time, and looked up by id across the days. The two
// records share the id 1 and differ in mid, which tells them apart.
void tst_schedule_model::classMap()
{
    OrvelStuScheduleModel model;
    OrvelStuClassInfo a;
    a.id = QStringLiteral("1");
    a.mid = QStringLiteral("later");
    OrvelStuClassInfo b = a;
    b.mid = QStringLiteral("earlier");
    // The later day is added first, so the lookup's answer has to come from the order of the days
    // and not from the order of adding.
    model.addClassInfo(a, 2000);
    model.addClassInfo(b, 1000);
    // The same id on two days: the earlier day's record.
    QCOMPARE(model.getClassInfo(QStringLiteral("1")).mid, QStringLiteral("earlier"));
    // An unknown id gives a default record, so a caller recognises a miss by the empty id.
    QVERIFY(model.getClassInfo(QStringLiteral("nope")).id.isEmpty());
    // Removing one day leaves the other: day 2000 keeps its record until the whole map is cleared.
    model.removeClassList(1000);
    QVERIFY(model.getClassList(1000).isEmpty());
    QCOMPARE(model.getClassList(2000).size(), 1);
    model.clearClassMap();
    QVERIFY(model.getClassList(2000).isEmpty());
}

// Each list keeps a bounded number of records; the rest of a flooded answer is left out and logged.
void tst_schedule_model::listsAreBounded()
{
    OrvelStuScheduleModel model;
    // The loop runs 400 + 25 = 425 times, which passes the limits of 50 banners, 100 classes and
    // 400 days but not that of 500 notices.
    const int extra = 25;
    // An expected warning must be announced before it is logged, and the test fails if it does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more banners than 50 in one answer"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more days than 400 in one answer"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more classes of a day than 100 in one answer"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more notices than 500 in one answer"));
    // Counts the additions that reported success, in the order banners, days, classes, notices;
    // each true adds 1.
    int kept[4] = {};
    for (int i = 0; i < OrvelStuScheduleModel::kMaxDays + extra; ++i) {
        OrvelBannerInfo banner;
        banner.title = QString::number(i);
        kept[0] += model.addBanner(banner);
        kept[1] += model.addDayInfo(OrvelClassDayInfo{i, 1});
        OrvelStuClassInfo info;
        info.id = QString::number(i);
        // The classes all go to one day because this limit holds per day.
        kept[2] += model.addClassInfo(info, 1000);
        OrvelNoticeInfo notice;
        notice.id = QString::number(i);
        kept[3] += model.addNotice(notice);
    }
    // The first loop stored 425 notices, so 75 of these 500 still fit. Their ids are all empty,
    // which shows that the limit counts records and not different ids.
    for (int i = 0; i < OrvelStuScheduleModel::kMaxNotices; ++i) {
        OrvelNoticeInfo notice;
        kept[3] += model.addNotice(notice);
    }
    QCOMPARE(kept[0], OrvelStuScheduleModel::kMaxBanners);
    QCOMPARE(kept[1], OrvelStuScheduleModel::kMaxDays);
    QCOMPARE(kept[2], OrvelStuScheduleModel::kMaxClassesPerDay);
    QCOMPARE(kept[3], OrvelStuScheduleModel::kMaxNotices);
    QCOMPARE(model.getBannerList().size(), OrvelStuScheduleModel::kMaxBanners);
    // The last title is 49: the first 50 banners were kept and later ones refused, rather than old
    // ones making room for new.
    QCOMPARE(model.getBannerList().last().title, QString::number(OrvelStuScheduleModel::kMaxBanners - 1));
    QCOMPARE(model.getDayList().size(), OrvelStuScheduleModel::kMaxDays);
    QCOMPARE(model.getClassList(1000).size(), OrvelStuScheduleModel::kMaxClassesPerDay);
    QCOMPARE(model.getNoticeList().size(), OrvelStuScheduleModel::kMaxNotices);
    // Another day has its own room; a cleared list is whole again and tells how much was cut.
    QVERIFY(model.addClassInfo(OrvelStuClassInfo(), 2000));
    // 425 offered less 50 kept makes 375. The figure is logged when the list is cleared, so the
    // expectation has to stand before that call.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("375 banners were left out of the last answer"));
    model.clearBannerList();
    QVERIFY(model.addBanner(OrvelBannerInfo()));
}

// flag means assessment for a preview and animated for a playback; links passes it on for these
// two kinds and ignores it for the others, as it ignores the course name outside playback.
void tst_schedule_model::links_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("classId");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("courseName");
    QTest::addColumn<QString>("expected");

    const QString fast = QStringLiteral("https://www.example.test/Web/Index/fast_login?token=T0K&url=");
    QTest::newRow("preview") << "prepare" << "5000501" << false << ""
                             << fast + "https://www.example.test/MemberCenter/MySchedule/prepare/id/5000501";
    // The flag changes the page from prepare to prepareCp and leaves the id as it is.
    QTest::newRow("preview assessment") << "prepare" << "5000502" << true << ""
                                        << fast + "https://www.example.test/MemberCenter/MySchedule/prepareCp/id/5000502";
    QTest::newRow("memo") << "memo" << "5000500" << false << ""
                          << fast + "https://www.example.test/MemberCenter/MySchedule/getMemo/id/5000500";
    QTest::newRow("appraise") << "appraise" << "77" << false << ""
                              << fast + "https://www.example.test/MemberCenter/Index?ccid=77";
    // An animated class plays on the player site after a sign-in on the playback site, so this
    // link does not start with the common prefix above.
    QTest::newRow("playback animated") << "playback" << "1234567" << true << "lesson-7001"
                                       << "http://play.example.test/Web/Index/fast_login?token=T0K&url="
                                          "http://player.example.test/#/playback?web_materials=lesson-7001"
                                          "&isplayback=1&class_id=1234567";
    // The player gets the id as a number, so 0042 loses its leading zeros and becomes 42.
    QTest::newRow("playback animated, id as number") << "playback" << "0042" << true << "c"
                                                     << "http://play.example.test/Web/Index/fast_login?token=T0K&url="
                                                        "http://player.example.test/#/playback?web_materials=c"
                                                        "&isplayback=1&class_id=42";
    // 99999999999 exceeds the 32-bit limit 2147483647, so the conversion yields 0; the link is
    // built all the same.
    QTest::newRow("playback animated, id out of range") << "playback" << "99999999999" << true << "c"
                                                        << "http://play.example.test/Web/Index/fast_login?token=T0K&url="
                                                           "http://player.example.test/#/playback?web_materials=c"
                                                           "&isplayback=1&class_id=0";
    // The recorded form puts the id in as text, so 0042 keeps its zeros, and the course name c
    // does not appear.
    QTest::newRow("playback recorded") << "playback" << "0042" << false << "c"
                                       << "http://play.example.test/Web/Index/fast_login?token=T0K&url="
                                          "http://play.example.test/Web/Index/play/class_id/0042";
    // A placeholder inside a filled-in value stays as it is.
    QTest::newRow("course name with a placeholder") << "playback" << "5" << true << "a%3b"
                                                    << "http://play.example.test/Web/Index/fast_login?token=T0K&url="
                                                       "http://player.example.test/#/playback?web_materials=a%3b"
                                                       "&isplayback=1&class_id=5";
    // The link carries the material id, not the class id: class 42 is looked up in the model,
    // where links has added it with mid 7001.
    QTest::newRow("micro class") << "micro" << "42" << false << ""
                                 << fast + "https://member.example.test/static/web/microclass/?mid=7001";
    // Class 43 is not in the model, so the lookup finds no material id and mid= stays without a
    // value; the link is not dropped.
    QTest::newRow("micro class, class not held") << "micro" << "43" << false << ""
                                                 << fast + "https://member.example.test/static/web/microclass/?mid=";
}

void tst_schedule_model::links()
{
    QFETCH(QString, kind);
    QFETCH(QString, classId);
    QFETCH(bool, flag);
    QFETCH(QString, courseName);
    OrvelStuScheduleModel model;
    // The builders other than the micro-class one return an empty text while there is no token, so
    // it is set before a link is asked for.
    model.setToken(QStringLiteral("T0K"));
    // This record serves the micro rows. The other builders work from the id passed in, which is
    // why ids such as 5000501 need no record here.
    OrvelStuClassInfo held;
    held.id = QStringLiteral("42");
    held.mid = QStringLiteral("7001");
    model.addClassInfo(held, 1000);

    QString link;
    if (kind == QLatin1String("prepare"))
        link = model.getPrepareUrl(classId, flag);
    else if (kind == QLatin1String("memo"))
        link = model.getMemoUrl(classId);
    else if (kind == QLatin1String("appraise"))
        link = model.getAppraiseUrl(classId);
    else if (kind == QLatin1String("playback"))
        link = model.getPlaybackUrl(classId, flag, courseName);
    else
        link = model.getMicroClassUrl(classId);
    QTEST(link, "expected");
}

// A new model has no token yet. The four builders checked first then give an empty text, which a
// caller can test for, instead of an address with a blank token.
void tst_schedule_model::linksWithoutToken()
{
    OrvelStuScheduleModel model;
    QVERIFY(model.getPrepareUrl(QStringLiteral("1"), false).isEmpty());
    QVERIFY(model.getMemoUrl(QStringLiteral("1")).isEmpty());
    QVERIFY(model.getAppraiseUrl(QStringLiteral("1")).isEmpty());
    QVERIFY(model.getPlaybackUrl(QStringLiteral("1"), true, QStringLiteral("c")).isEmpty());
    // The micro-class link does not need the token.
    QCOMPARE(model.getMicroClassUrl(QStringLiteral("1")),
             QStringLiteral("https://www.example.test/Web/Index/fast_login?token=&url="
                            "https://member.example.test/static/web/microclass/?mid="));
}

// Runs on QCoreApplication, since parsing and link building need no window, so the test works
// without a display.
QTEST_GUILESS_MAIN(tst_schedule_model)
#include "tst_schedule_model.moc"
