// The teacher schedule model: lenient reading of the class list and class details, the paths it
// derives from the service's values, and its store.
#include "TestSupport.h"

#include "model/OrvelTeaScheduleModel.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelImageUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {
// Text that is not a JSON object gives an empty object rather than an error, so a typing mistake
// in a data row would read like the "missing keys" row.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

// The parsing tests call static functions and the store tests build their own model, so no slot
// depends on another. A slot with a matching _data function runs once for each row, and a failing
// row does not stop the next one.
class tst_teacher_model : public QObject
{
    Q_OBJECT
private slots:
    void startValues();
    void classRow_data();
    void classRow();
    void classDetail_data();
    void classDetail();
    void pathsStayInsideTheirFolders_data();
    void pathsStayInsideTheirFolders();
    void twoAvatarsNeverShareAFile();
    void laterDetailsReplaceTheEntry();
    void listIsReplacedAsAWhole();
};

void tst_teacher_model::startValues()
{
    OrvelTeaScheduleModel model;
    QCOMPARE(model.getName(), QStringLiteral("orvel_tea_schedule"));
    // A new model starts at 2, the value for which the teacher window shows its clock-in button as
    // "Not_Available".
    QCOMPARE(model.getClockStatus(), 2);
    QVERIFY(model.getClassList().isEmpty());
    QVERIFY(model.getMemberCenterUrl().isEmpty());
    QVERIFY(model.getMemoUrl().isEmpty());
    model.setClockStatus(7); // any int is kept as it is
    QCOMPARE(model.getClockStatus(), 7);
}

// Each key is read only in the JSON type the service uses for it: id, begin_time and status are
// texts, class_type and class_duration are numbers. The rows pin what happens when a value arrives
// in the other type or not at all.
void tst_teacher_model::classRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("beginTime");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("classType");
    QTest::addColumn<int>("students");
    QTest::addColumn<QString>("firstStudent");

    QTest::newRow("as the service sends it")
        << R"({"id":"5000501","begin_time":"1700000000","class_type":1,"class_duration":25,"today":1,
              "status":"1","attendance_status":0,
              "students":[{"id":"30001","nickname":"Mia","like_num":"3","txid":"stu_30001"}]})"
        << "5000501" << "1700000000" << 25 << 1 << 1 << 1 << "Mia";
    // A JSON number 1 gives 0, not 1, because only a text is turned into a status.
    QTest::newRow("status as a number gives 0")
        << R"({"id":"1","status":1})" << "1" << "" << 0 << 0 << 0 << 0 << "";
    QTest::newRow("status not numeric gives 0")
        << R"({"id":"1","status":"booked"})" << "1" << "" << 0 << 0 << 0 << 0 << "";
    QTest::newRow("closed status keeps its sign")
        << R"({"id":"1","status":"-1"})" << "1" << "" << 0 << -1 << 0 << 0 << "";
    // Every value here has the wrong type: the numeric id and begin_time become empty texts, the
    // quoted "25" becomes a duration of 0, and the single student object counts as no list at all.
    QTest::newRow("wrong JSON types give empty text and 0")
        << R"({"id":5000501,"begin_time":1700000000,"class_type":"1","class_duration":"25","status":null,
              "students":{"id":"30001"}})"
        << "" << "" << 0 << 0 << 0 << 0 << "";
    QTest::newRow("missing keys") << "{}" << "" << "" << 0 << 0 << 0 << 0 << "";
    // Entries that cannot be read still count. The bare text "Mia" and the object with a numeric
    // nickname make two students, the first of them with an empty name.
    QTest::newRow("student of another type")
        << R"({"id":"2","students":["Mia",{"nickname":7}]})" << "2" << "" << 0 << 0 << 0 << 2 << "";
}

void tst_teacher_model::classRow()
{
    QFETCH(QString, row);
    QFETCH(QString, id);
    QFETCH(QString, beginTime);
    QFETCH(int, duration);
    QFETCH(int, status);
    QFETCH(int, classType);
    QFETCH(int, students);
    QFETCH(QString, firstStudent);
    const OrvelTeaClassInfo info = OrvelTeaScheduleModel::parseClassInfo(json(row.toUtf8().constData()));
    QCOMPARE(info.id, id);
    QCOMPARE(info.beginTime, beginTime);
    QCOMPARE(info.classDuration, duration);
    QCOMPARE(info.status, status);
    QCOMPARE(info.classType, classType);
    QCOMPARE(info.students.size(), students);
    // first() must not be called on an empty list, so rows without students check only the count.
    if (students > 0)
        QCOMPARE(info.students.first().nickname, firstStudent);
}

// The archive column holds only the file name; classDetail() puts the materials folder in front of
// it. Unlike class_duration in the class list, use_tool comes as a text, so "11" gives 11.
void tst_teacher_model::classDetail_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("useTool");
    QTest::addColumn<QString>("mainUrl");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<int>("students");

    QTest::newRow("full answer")
        << R"({"id":"5000501","begin_time":"1700000000","class_time":"10:30-10:55","status":"1","use_tool":"11",
              "teacher":{"id":"9101","nickname":"Alma","avatar":"http://h/files/avatar-9101.png"},
              "materials":{"id":"7002","ename":"Colours","pic":"p",
                           "animation_course":{"main_url":"http://h/files/lesson-7002.zip",
                                               "backup_url":"https://h/files/lesson-7002.zip",
                                               "file_md5":"0123456789abcdef0123456789abcdef"}},
              "students":[{"id":"30001","nickname":"Mia","gender":"2","age":"9"}]})"
        << 1 << 11 << "http://h/files/lesson-7002.zip" << "0123456789abcdef0123456789abcdef" << "7002.zip" << 1;
    // The archive path comes from the material id alone, so it is set even when there is nothing
    // to download.
    QTest::newRow("no animation_course: empty URLs and MD5, path still set")
        << R"({"id":"1","use_tool":"1","materials":{"id":"7003","ename":"Shapes"}})"
        << 0 << 1 << "" << "" << "7003.zip" << 0;
    // A numeric material id reads as empty text, which leaves just the ".zip" ending as the file
    // name.
    QTest::newRow("numbers where texts belong")
        << R"({"id":"1","status":2,"use_tool":11,"materials":{"id":7003}})" << 0 << 0 << "" << "" << ".zip" << 0;
    // Fields fail one by one: the unreadable use_tool gives 0 while the status beside it is still
    // read as 2.
    QTest::newRow("use_tool not numeric")
        << R"({"id":"1","status":"2","use_tool":"eleven"})" << 2 << 0 << "" << "" << ".zip" << 0;
    QTest::newRow("objects of another type")
        << R"({"id":"1","teacher":"Alma","materials":[1],"students":"Mia"})" << 0 << 0 << "" << "" << ".zip" << 0;
}

void tst_teacher_model::classDetail()
{
    QFETCH(QString, data);
    QFETCH(int, status);
    QFETCH(int, useTool);
    QFETCH(QString, mainUrl);
    QFETCH(QString, md5);
    QFETCH(QString, archive);
    QFETCH(int, students);
    const OrvelTeaClassDetailInfo info = OrvelTeaScheduleModel::parseClassDetail(json(data.toUtf8().constData()));
    QCOMPARE(info.status, status);
    QCOMPARE(info.useTool, useTool);
    const OrvelMaterialBaseInfo &animation = info.material.animation;
    QCOMPARE(animation.mainUrl, mainUrl);
    QCOMPARE(animation.md5, md5);
    QCOMPARE(animation.localPath, OrvelHelper::getMaterialsPath() + archive);
    QCOMPARE(animation.type, MATERIAL_ANIMATION);
    QCOMPARE(animation.status, DOWNLOAD_STATUS_NONE);
    // The name stays empty even in the full answer, where the material has the ename "Colours":
    // that text is not copied into the animation entry.
    QVERIFY(animation.name.isEmpty());
    QCOMPARE(info.students.size(), students);
    // Without an avatar URL there is no local path either. Otherwise the parser must give the same
    // path as OrvelImageUtils, so that both mean one file.
    if (info.teacher.avatarUrl.isEmpty())
        QVERIFY(info.teacher.avatarLocalPath.isEmpty());
    else
        QCOMPARE(info.teacher.avatarLocalPath, OrvelImageUtils::localPathFor(info.teacher.avatarUrl));
}

// Material ids and avatar URLs both end up in file names. The rows try climbing out with "..",
// absolute paths, separators written as %2F that appear only after decoding, and characters unfit
// for a name.
void tst_teacher_model::pathsStayInsideTheirFolders_data()
{
    QTest::addColumn<QString>("materialId");
    QTest::addColumn<QString>("avatar");
    QTest::newRow("parent folders") << "../../../../tmp/evil" << "http://h/../../../../tmp/evil.png";
    QTest::newRow("absolute") << "/etc/passwd" << "http://h/%2Fetc%2Fpasswd";
    QTest::newRow("slashes and dots") << "a/./b/../../c" << "http://h/a/b/..%2F..%2Fc.png";
    QTest::newRow("blank and newline") << "7001\n.zip x" << "http://h/x y\n.png";
}

void tst_teacher_model::pathsStayInsideTheirFolders()
{
    QFETCH(QString, materialId);
    QFETCH(QString, avatar);
    QJsonObject data{{"id", "1"},
                     {"teacher", QJsonObject{{"avatar", avatar}}},
                     {"materials", QJsonObject{{"id", materialId}}}};
    const OrvelTeaClassDetailInfo info = OrvelTeaScheduleModel::parseClassDetail(data);
    const QString archive = info.material.animation.localPath;
    QVERIFY2(OrvelHelper::isInsideFolder(archive, OrvelHelper::getMaterialsPath()), qPrintable(archive));
    // Stricter than the check above: the archive must lie directly in the materials folder. An id
    // such as "a/b" used unchanged would still be inside it, but one level too deep.
    QCOMPARE(QFileInfo(archive).dir().absolutePath() + '/', QDir(OrvelHelper::getMaterialsPath()).absolutePath() + '/');
    QVERIFY(archive.endsWith(".zip"));
    const QString avatarPath = info.teacher.avatarLocalPath;
    QVERIFY2(OrvelHelper::isInsideFolder(avatarPath, OrvelHelper::getTempPath()), qPrintable(avatarPath));
}

// The two URLs differ only in their host, so a path built from the last part, avatar.png, would
// give both teachers the same file.
void tst_teacher_model::twoAvatarsNeverShareAFile()
{
    const auto detail = [](const QString &avatar) {
        return OrvelTeaScheduleModel::parseClassDetail(QJsonObject{{"teacher", QJsonObject{{"avatar", avatar}}}});
    };
    const QString a = detail("http://one.example/u/avatar.png").teacher.avatarLocalPath;
    const QString b = detail("http://two.example/u/avatar.png").teacher.avatarLocalPath;
    QVERIFY(!a.isEmpty());
    QVERIFY(a != b);
}

// Details are stored by class id. Another class is saved between the two versions, so the
// replacement has to find its entry by id and not just overwrite the latest one: three calls leave
// two entries.
void tst_teacher_model::laterDetailsReplaceTheEntry()
{
    OrvelTeaScheduleModel model;
    OrvelTeaClassDetailInfo first;
    first.id = "5000501";
    first.classTime = "10:30";
    OrvelTeaClassDetailInfo second = first;
    second.classTime = "11:00";
    OrvelTeaClassDetailInfo other;
    other.id = "5000502";
    model.setClassDetail(first);
    model.setClassDetail(other);
    model.setClassDetail(second);
    QCOMPARE(model.classDetailCount(), 2);
    QCOMPARE(model.getClassDetail("5000501").classTime, QStringLiteral("11:00"));
    // An unknown id gives an entry with an empty id, which is how a caller can tell that nothing
    // was found.
    QVERIFY(model.getClassDetail("404").id.isEmpty());
}

// Rows are appended in the order they are added, so a caller that wants to show a new list has to
// clear the old one first.
void tst_teacher_model::listIsReplacedAsAWhole()
{
    OrvelTeaScheduleModel model;
    OrvelTeaClassInfo row;
    row.id = "1";
    model.addClassInfo(row);
    row.id = "2";
    model.addClassInfo(row);
    QCOMPARE(model.getClassList().size(), 2);
    QCOMPARE(model.getClassList().at(1).id, QStringLiteral("2"));
    model.clearClassList();
    QVERIFY(model.getClassList().isEmpty());
}

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// below, after the class.
QTEST_MAIN(tst_teacher_model)
#include "tst_teacher_model.moc"
