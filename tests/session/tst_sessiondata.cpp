/*
 * Checks the session store: its start values, its scalar settings, the material kept per class,
 * and the user records found by uid, role or own-user flag. Settings and material go in and out as
 * copies, while user lookups hand out pointers to the live records. Removing users takes them out
 * of the lookups at once but frees them only when the event loop next runs, so the order of calls
 * and event processing matters in those tests. Apart from the check of the shared instance, the
 * tests that need a store build a local one and leave no state behind.
 */
#include "utils/OrvelSessionData.h"

#include <QtTest>

namespace {

// Without a nickname the record gets one derived from its uid, so uid "1" becomes "name-1"; the
// leaving test relies on that text when it reads a removed record.
OrvelUserInfo makeUser(const QString &uid, int role, bool isSelf = false, const QString &nickname = QString())
{
    OrvelUserInfo u;
    u.uid = uid;
    u.role = role;
    u.isSelf = isSelf;
    u.nickname = nickname.isEmpty() ? QStringLiteral("name-") + uid : nickname;
    return u;
}

} // namespace

class TestSessionData : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void instanceIsOneStore();
    void scalarsAndCopies();
    void classMaterial();
    void addUserReplacesInPlace();
    void roleLookups_data();
    void roleLookups();
    void leavingKeepsOwnRecordReadable();
    void newSignInReplacesOwnRecord();
    void storeWithPendingReleaseIsDestroyedCleanly();
    void materialMetaTypes();
};

void TestSessionData::startValues()
{
    OrvelSessionData s;
    QVERIFY(!s.isInClass());
    QVERIFY(s.getClassId().isEmpty());
    QCOMPARE(s.getClassMode(), 0);
    QCOMPARE(s.getCurMaterialType(), 0);
    QVERIFY(s.isMainDownloadLine());
    QCOMPARE(s.getClassStartMsecs(), qint64(0));
    QVERIFY(s.getLikeEffectNames().isEmpty());
    // The award ids start as a filled list, "1" to "10" in numeric order, unlike the like effect
    // names, which start empty.
    QCOMPARE(s.getAwardIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    QVERIFY(s.getTencentKeys().token.isEmpty());
    QVERIFY(s.getAgoraKeys().mediaKey.isEmpty());
    const OrvelBaseClassInfo base = s.getBaseClassInfo();
    QVERIFY(base.classId.isEmpty());
    QCOMPARE(base.serverTs, qint64(0));
    QCOMPARE(base.classDuration, 0);
    QVERIFY(!base.hasCmc);
    // With no users stored, each role lookup gives a null pointer rather than an empty record, so
    // callers have to test the result before using it.
    QCOMPARE(s.getSelfUser(), nullptr);
    QCOMPARE(s.getTeacherUser(), nullptr);
    QCOMPARE(s.getStudentUser(), nullptr);
    QCOMPARE(s.getAdminUser(), nullptr);

    // A new user record: zero numbers and every flag clear but hand control muted.
    const OrvelUserInfo u;
    QCOMPARE(u.role, 0);
    QCOMPARE(u.likeCount, 0);
    QCOMPARE(u.networkLevel, 0);
    QVERIFY(!u.isSelf && !u.joined && !u.inClass && !u.inChannel && !u.cameraMuted && !u.micMuted
            && !u.paintMuted && !u.deviceUnplugged && !u.videoCut && !u.hasMessage);
    QVERIFY(u.handControlMuted);
}

void TestSessionData::instanceIsOneStore()
{
    OrvelSessionData &a = OrvelSessionData::instance();
    a.setClassId("c-instance");
    QCOMPARE(&OrvelSessionData::instance(), &a);
    QCOMPARE(OrvelSessionData::instance().getClassId(), QString("c-instance"));
    // The instance outlives this test, so the class id is cleared again to keep it from reaching
    // later users of the same store.
    a.setClassId(QString());
}

void TestSessionData::scalarsAndCopies()
{
    OrvelSessionData s;
    s.setInClass(true);
    s.setClassId("42");
    s.setClassMode(2);
    s.setCurMaterialType(1);
    s.setMainDownloadLine(false);
    s.setLikeEffectNames({"heart"});
    s.setAwardIds({"3"});
    // The braces fill the members in declaration order. The checks below pin token first and
    // mediaKey second, so swapping the two fields in the struct would make them fail.
    s.setTencentKeys({"sig", "tk"});
    s.setAgoraKeys({"rtm", "ak"});
    OrvelBaseClassInfo base;
    base.classId = "42";
    // This millisecond value needs more than 32 bits, so it would come back changed if the field
    // were ever narrowed to int.
    base.serverTs = 1700000000123;
    base.classDuration = 25;
    base.hasCmc = true;
    base.cmc = "https://example.invalid/exit";
    s.setBaseClassInfo(base);

    QVERIFY(s.isInClass());
    QCOMPARE(s.getClassId(), QString("42"));
    QCOMPARE(s.getClassMode(), 2);
    QCOMPARE(s.getCurMaterialType(), 1);
    QVERIFY(!s.isMainDownloadLine());
    QCOMPARE(s.getLikeEffectNames(), QStringList({"heart"}));
    QCOMPARE(s.getAwardIds(), QStringList({"3"}));
    QCOMPARE(s.getTencentKeys().token, QString("sig"));
    QCOMPARE(s.getTencentKeys().mediaKey, QString("tk"));
    QCOMPARE(s.getAgoraKeys().token, QString("rtm"));
    QCOMPARE(s.getAgoraKeys().mediaKey, QString("ak"));

    // The base record is copied both ways: changing either copy leaves the store alone.
    base.classDuration = 99;
    OrvelBaseClassInfo got = s.getBaseClassInfo();
    QCOMPARE(got.classDuration, 25);
    QCOMPARE(got.serverTs, qint64(1700000000123));
    QCOMPARE(got.cmc, QString("https://example.invalid/exit"));
    got.classId = "changed";
    QCOMPARE(s.getBaseClassInfo().classId, QString("42"));
}

void TestSessionData::classMaterial()
{
    OrvelSessionData s;

    // An unknown class gives an empty record, and the lookup stores nothing.
    const OrvelClassMaterial none = s.getClassMaterial("nope");
    QVERIFY(none.mid.isEmpty());
    QVERIFY(none.pdf.mainUrl.isEmpty());
    QVERIFY(none.voices.isEmpty() && none.videos.isEmpty() && none.tips.isEmpty());
    // Writing to the returned record must not create an entry for the class, hence the fresh
    // lookup after the change instead of a second look at the same copy.
    OrvelClassMaterial again = s.getClassMaterial("nope");
    again.mid = "written into the copy";
    QVERIFY(s.getClassMaterial("nope").mid.isEmpty());

    OrvelClassMaterial m;
    m.mid = "m1";
    m.pdf.mainUrl = "http://a/m1.pdf";
    m.pdf.type = MATERIAL_PDF;
    m.animation.md5 = "0123456789abcdef0123456789abcdef";
    m.animation.type = MATERIAL_ANIMATION;
    m.voices.append(qMakePair(QString("audio_1"), QString("http://a/v.mp3")));
    OrvelMaterialVideoInfo v;
    v.id = "vid";
    v.downloaded = true;
    m.videos.append(v);
    // Tips are grouped under an integer key, and one key holds a list in insertion order: both
    // entries go under 3, and the later one is read back at index 1.
    m.tips[3].append({1, 0, "course tip"});
    m.tips[3].append({2, 1, "own tip"});
    s.setClassMaterial("c1", m);

    OrvelClassMaterial got = s.getClassMaterial("c1");
    QCOMPARE(got.mid, QString("m1"));
    QCOMPARE(got.pdf.mainUrl, QString("http://a/m1.pdf"));
    QCOMPARE(got.animation.type, MATERIAL_ANIMATION);
    QCOMPARE(got.voices.size(), 1);
    QCOMPARE(got.voices.first().second, QString("http://a/v.mp3"));
    QCOMPARE(got.videos.size(), 1);
    QVERIFY(got.videos.first().downloaded);
    QCOMPARE(got.tips.value(3).size(), 2);
    QCOMPARE(got.tips.value(3).at(1).text, QString("own tip"));

    // Overwrite, and other classes stay apart.
    m.mid = "m2";
    s.setClassMaterial("c1", m);
    // Storing an empty record for a second class must leave the first untouched. It reads back
    // just like a class that was never stored, so an empty mid does not tell the two cases apart.
    s.setClassMaterial("c2", OrvelClassMaterial());
    QCOMPARE(s.getClassMaterial("c1").mid, QString("m2"));
    QVERIFY(s.getClassMaterial("c2").mid.isEmpty());
}

// Adding a uid that is already present has to assign into the existing record instead of
// allocating a new one. Code that holds a pointer from getUser() then sees the new values, where a
// newly allocated record would leave it looking at stale or freed data.
void TestSessionData::addUserReplacesInPlace()
{
    OrvelSessionData s;
    s.addUser(makeUser("7", 1, false, "first"));
    OrvelUserInfo *held = s.getUser("7");
    QVERIFY(held);
    QCOMPARE(held->nickname, QString("first"));

    // The store keeps a copy: changing the caller's record afterwards does not reach it.
    OrvelUserInfo second = makeUser("7", 1, false, "second");
    second.likeCount = 3;
    s.addUser(second);
    second.nickname = "changed later";

    OrvelUserInfo *now = s.getUser("7");
    QCOMPARE(now->nickname, QString("second"));
    QCOMPARE(now->likeCount, 3);
    // A pointer fetched before the replacement still points at the live record.
    QCOMPARE(held, now);
    QCOMPARE(held->nickname, QString("second"));

    // Re-adding a record from its own pointer is harmless.
    s.addUser(*now);
    QCOMPARE(s.getUser("7")->nickname, QString("second"));

    // A uid that was never added, or an empty one, yields null and does not insert a blank user.
    QCOMPARE(s.getUser("unknown"), nullptr);
    QCOMPARE(s.getUser(QString()), nullptr);
}

void TestSessionData::roleLookups_data()
{
    QTest::addColumn<QStringList>("uids");
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<QList<bool>>("selfFlags");
    QTest::addColumn<QString>("self");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("admin");

    // The rows use role 0 for the teacher, 1 for the student and 2 for the admin. The own user is
    // found by its flag, not its role, so uid 200 answers both the self and the student lookup.
    QTest::newRow("one of each") << QStringList{"100", "200", "300"} << QList<int>{0, 1, 2}
                                 << QList<bool>{false, true, false} << "200" << "100" << "200" << "300";
    // Order is the text order of the uids: "10" sorts before "9".
    QTest::newRow("uid text order") << QStringList{"9", "10"} << QList<int>{1, 1}
                                    << QList<bool>{true, true} << "10" << "" << "10" << "";
    QTest::newRow("nobody signed in") << QStringList{"5"} << QList<int>{0} << QList<bool>{false} << ""
                                      << "5" << "" << "";
    // "b" is added first but "a" is expected, which shows that uid order and not insertion order
    // decides between two users of the same role.
    QTest::newRow("two teachers") << QStringList{"b", "a"} << QList<int>{0, 0}
                                  << QList<bool>{false, false} << "" << "a" << "" << "";
}

void TestSessionData::roleLookups()
{
    QFETCH(QStringList, uids);
    QFETCH(QList<int>, roles);
    QFETCH(QList<bool>, selfFlags);
    QFETCH(QString, self);
    QFETCH(QString, teacher);
    QFETCH(QString, student);
    QFETCH(QString, admin);

    OrvelSessionData s;
    for (int i = 0; i < uids.size(); ++i)
        s.addUser(makeUser(uids[i], roles[i], selfFlags[i]));

    // Maps a null pointer to a null string, so a missing user can be compared as text instead of
    // being dereferenced.
    auto uidOf = [](const OrvelUserInfo *u) { return u ? u->uid : QString(); };
    QCOMPARE(uidOf(s.getSelfUser()), self);
    QCOMPARE(uidOf(s.getTeacherUser()), teacher);
    QCOMPARE(uidOf(s.getStudentUser()), student);
    QCOMPARE(uidOf(s.getAdminUser()), admin);
}

void TestSessionData::leavingKeepsOwnRecordReadable()
{
    OrvelSessionData s;
    s.addUser(makeUser("2", 1, true));
    s.addUser(makeUser("1", 0));
    s.addUser(makeUser("3", 2));
    // Both pointers are fetched before the removal on purpose: one has to stay the live own
    // record, the other has to stay readable although its user is gone.
    OrvelUserInfo *self = s.getSelfUser();
    OrvelUserInfo *teacher = s.getTeacherUser();

    s.removeOtherUsers();

    QCOMPARE(s.getSelfUser(), self);
    QCOMPARE(s.getUser("1"), nullptr);
    QCOMPARE(s.getUser("3"), nullptr);
    QCOMPARE(s.getTeacherUser(), nullptr);
    QCOMPARE(s.getAdminUser(), nullptr);
    // The own record has role 1, so it still answers the student lookup after everyone else is
    // removed.
    QCOMPARE(s.getStudentUser(), self);

    // Others still finishing the leaving sequence may read what they fetched before.
    QCOMPARE(s.retiredUserCount(), 2);
    // Nothing between the removal and these reads may run the event loop. A wait inserted here
    // would free the retired record and leave this pointer dangling.
    QCOMPARE(teacher->uid, QString("1"));
    QCOMPARE(teacher->nickname, QString("name-1"));

    // A member joining again before the event loop runs gets a fresh record.
    s.addUser(makeUser("1", 0, false, "back"));
    // The new record for uid "1" is separate from the retired one, which must not be revived or
    // released in its place.
    QCOMPARE(s.getTeacherUser()->nickname, QString("back"));

    // Back in the event loop the removed records are freed.
    QTRY_COMPARE(s.retiredUserCount(), 0);
    QCOMPARE(s.getTeacherUser()->nickname, QString("back"));
    QCOMPARE(s.getSelfUser(), self);

    // Nothing to remove schedules nothing.
    s.removeSelfUser();
    s.removeOtherUsers();
    s.removeOtherUsers();
    QCOMPARE(s.getSelfUser(), nullptr);
    QCOMPARE(s.getUser("1"), nullptr);
    // The two retired records are the own user and the teacher who had joined again. The second
    // removeOtherUsers() call found nobody and added nothing to the count.
    QCOMPARE(s.retiredUserCount(), 2);
    QTRY_COMPARE(s.retiredUserCount(), 0);
}

// A sign-in under another uid does not overwrite the former own record, since records are matched
// by uid. The old one is removed first, otherwise two records would carry the own-user flag.
void TestSessionData::newSignInReplacesOwnRecord()
{
    OrvelSessionData s;
    s.addUser(makeUser("old", 1, true));
    s.removeSelfUser();
    QCOMPARE(s.getSelfUser(), nullptr);
    s.addUser(makeUser("new", 1, true));
    QCOMPARE(s.getSelfUser()->uid, QString("new"));
    QCOMPARE(s.getUser("old"), nullptr);
}

void TestSessionData::storeWithPendingReleaseIsDestroyedCleanly()
{
    // The process-wide store outlives the application object, so a release may still be pending
    // when it goes; it must free the records itself and not be called back afterwards.
    {
        OrvelSessionData s;
        s.addUser(makeUser("1", 0));
        s.removeOtherUsers();
        // Proves that a release really is pending when the scope ends; without it the destructor
        // would have nothing to clean up and the test would show nothing.
        QCOMPARE(s.retiredUserCount(), 1);
    }
    // Deferred deletes are requested by type because a plain processEvents() call can hold them
    // back. Together the two calls deliver whatever a destroyed store might have left queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestSessionData::materialMetaTypes()
{
    OrvelMaterialBaseInfo::registerMetaTypes();
    // The second call checks that registering again is harmless, as may happen when several
    // callers each ask for it.
    OrvelMaterialBaseInfo::registerMetaTypes();
    // Looking a type up by its name succeeds only after run-time registration, which queued
    // signals with such arguments depend on. The QVariant round trip below does not test that by
    // itself.
    QVERIFY(QMetaType::type("OrvelMaterialBaseInfo") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("OrvelMaterialType") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("OrvelDownloadStatus") != QMetaType::UnknownType);

    OrvelMaterialBaseInfo info;
    info.md5 = "abc";
    info.status = DOWNLOAD_STATUS_DOWNLOADED;
    const QVariant v = QVariant::fromValue(info);
    QCOMPARE(v.value<OrvelMaterialBaseInfo>().md5, QString("abc"));
    QCOMPARE(v.value<OrvelMaterialBaseInfo>().status, DOWNLOAD_STATUS_DOWNLOADED);
}

QTEST_GUILESS_MAIN(TestSessionData)
#include "tst_sessiondata.moc"
