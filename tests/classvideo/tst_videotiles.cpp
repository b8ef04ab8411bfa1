// The video tiles on their own: which buttons a viewer sees on which member's tile, the state
// texts, the signal icon, what the buttons send, the cut picture, the speaking-level bar and the
// full tile.
#include "app/OrvelEvents.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTranslator.h"
#include "view/class/full/OrvelLiveFullVideoItem.h"
#include "view/class/normal/video/OrvelNormalLiveVideoItem.h"
#include "view/class/normal/video/OrvelNormalLiveVideoWidget.h"
#include "view/class/normal/video/OrvelVideoItemAudioSignalWidget.h"
#include "view/component/OrvelElidedLabel.h"

#include "OvCpuVideoRender.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The viewer sits under this uid in whatever role a test gives them. The uids below belong to
// other members, so kTeacher is not seated when the viewer is the teacher.
const QString kSelf = QStringLiteral("300");
const QString kTeacher = QStringLiteral("100");
const QString kStudent = QStringLiteral("200");
const QString kObserver = QStringLiteral("400");

// The leaves of the tile whose visibility the viewer's role decides.
const char *const kParts[] = {"btnAudio", "btnSticker", "btnCamera", "btnPaint", "btnHandControl",
                              "btnLikeNum", "btnCutVideo", "praiseWidget", "labelName", "lblSignal"};
} // namespace

// Tiles are built directly and fed with member records, without a video controller or an engine.
// What they show depends on the record passed in, the viewer's role and the members in the
// session.
class tst_videotiles : public QObject
{
    Q_OBJECT
public:
    // Handler for the event dispatcher. The arguments are ignored, since buttonSignals just needs
    // to know that the like picker was asked for.
    void onLikeWidget(const QString &, const NxAny &) { ++likeWidgetRequests; }

private slots:
    void init();
    void cleanup();
    void buttonsByRoleAndHover_data();
    void buttonsByRoleAndHover();
    void stateText_data();
    void stateText();
    void signalIcon_data();
    void signalIcon();
    void buttonSignals_data();
    void buttonSignals();
    void cutStateCentresThePageAndRestores();
    void levelBarPixels_data();
    void levelBarPixels();
    void fullTile_data();
    void fullTile();
    void fullTileCameraClosed();
    void outsideTextStaysPlainAndInsideTheTile();
    void textsFollowTheLanguage();

private:
    // Own record with the given role; the teacher, student and observer records beside it.
    void seatMembers(int ownRole, bool teacherInChannel);
    OrvelUserInfo member(const QString &uid, int role, bool inChannel) const;
    QString visibleParts(QWidget *tile) const;

    // Reset in init, which Qt Test runs before each data row, so a count belongs to a single row.
    int likeWidgetRequests = 0;
};

void tst_videotiles::init()
{
    // Stickers are switched on for every test, so a row without btnSticker shows that the role
    // hides the button and not this setting.
    OrvelHelper::setFaceStickerStatus(true);
    likeWidgetRequests = 0;
}

void tst_videotiles::cleanup()
{
    OrvelSessionData::instance().removeOtherUsers();
    OrvelSessionData::instance().removeSelfUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Tests that set no role of their own, such as signalIcon, run as a student because of this.
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
}

// Makes a joined member who is in class. Whether it is the viewer's own record follows from the
// uid, not from the role, and the nickname contains the uid, which is where "Nick200" in the
// expected texts comes from.
OrvelUserInfo tst_videotiles::member(const QString &uid, int role, bool inChannel) const
{
    OrvelUserInfo info;
    info.uid = uid;
    info.nickname = QStringLiteral("Nick%1").arg(uid);
    info.role = role;
    info.joined = true;
    info.inClass = true;
    info.inChannel = inChannel;
    info.isSelf = uid == kSelf;
    return info;
}

// Seats the viewer and one member for each role the viewer doesn't have, so a role occurs once. A
// student viewer gives 300 as student, 100 as teacher and 400 as observer. teacherInChannel has no
// effect when the viewer is the teacher.
void tst_videotiles::seatMembers(int ownRole, bool teacherInChannel)
{
    OrvelSessionData &store = OrvelSessionData::instance();
    store.addUser(member(kSelf, ownRole, true));
    if (ownRole != OrvelRole::TEACHER)
        store.addUser(member(kTeacher, OrvelRole::TEACHER, teacherInChannel));
    if (ownRole != OrvelRole::STUDENT)
        store.addUser(member(kStudent, OrvelRole::STUDENT, true));
    if (ownRole != OrvelRole::ADMIN)
        store.addUser(member(kObserver, OrvelRole::ADMIN, true));
}

// Lists the visible parts in the order of kParts, so the expected strings must use that order too.
// A part that isn't found counts as hidden.
QString tst_videotiles::visibleParts(QWidget *tile) const
{
    QStringList shown;
    for (const char *name : kParts) {
        auto *w = tile->findChild<QWidget *>(QLatin1String(name));
        // Asks whether the part would be visible if the tile were, which leaves the state of the
        // tile's own window out of the answer.
        if (w && w->isVisibleTo(tile))
            shown << QLatin1String(name);
    }
    auto *audio = tile->findChild<QPushButton *>(QStringLiteral("btnAudio"));
    // A disabled microphone button is still visible, so it gets a mark of its own. The name check
    // comes first, so a tile without the button is not dereferenced.
    if (shown.contains(QStringLiteral("btnAudio")) && !audio->isEnabled())
        shown.replace(shown.indexOf(QStringLiteral("btnAudio")), QStringLiteral("btnAudio(off)"));
    return shown.join(QLatin1Char(' '));
}

// Each row is one viewer looking at one tile. Across the table lblSignal appears just on the
// viewer's own tile, and praiseWidget on a student's tile unless the viewer is an observer.
void tst_videotiles::buttonsByRoleAndHover_data()
{
    QTest::addColumn<int>("ownRole");
    QTest::addColumn<QString>("tileOf");   // uid shown on the tile
    QTest::addColumn<bool>("inChannel");   // the tile's member
    QTest::addColumn<bool>("teacherInChannel");
    QTest::addColumn<int>("hover");        // 0 never, 1 entered, 2 entered and left, 3 entered before the record
    QTest::addColumn<QString>("visible");

    // The teacher's own tile: microphone and sticker; camera and cut only under the mouse.
    QTest::newRow("teacher own") << 0 << kSelf << true << true << 0 << "btnAudio btnSticker labelName lblSignal";
    QTest::newRow("teacher own hovered") << 0 << kSelf << true << true << 1
                                         << "btnAudio btnSticker btnCamera btnCutVideo labelName lblSignal";
    QTest::newRow("teacher own hover left") << 0 << kSelf << true << true << 2 << "btnAudio btnSticker labelName lblSignal";
    // A student's tile seen by the teacher: the tool box under the mouse, nothing while away.
    QTest::newRow("teacher on student") << 0 << kStudent << true << true << 0 << "btnAudio btnSticker praiseWidget labelName";
    QTest::newRow("teacher on student hovered")
        << 0 << kStudent << true << true << 1
        << "btnAudio btnSticker btnPaint btnHandControl btnLikeNum praiseWidget labelName";
    QTest::newRow("teacher on student hover left") << 0 << kStudent << true << true << 2
                                                   << "btnAudio btnSticker praiseWidget labelName";
    // Once the student is out of the channel the mouse brings nothing out: microphone, sticker and
    // tool box are gone, and the praise and the name remain.
    QTest::newRow("teacher on student gone hovered") << 0 << kStudent << false << true << 1 << "praiseWidget labelName";
    // The student edition: own microphone disabled, no hand control, no sticker, ever.
    QTest::newRow("student own") << 1 << kSelf << true << true << 0 << "btnAudio(off) praiseWidget lblSignal";
    // Under the mouse the camera button comes out on the student's own tile. The name stays
    // hidden, as it is without the mouse.
    QTest::newRow("student own hovered") << 1 << kSelf << true << true << 1 << "btnAudio(off) btnCamera praiseWidget lblSignal";
    // Same viewer and tile as the row above, but the mouse entered before the tile had a record.
    // The name is then shown and the camera button is not, so the order of the two events matters.
    QTest::newRow("student own, under the mouse from the start") << 1 << kSelf << true << true << 3
                                                                 << "btnAudio(off) praiseWidget labelName lblSignal";
    QTest::newRow("student own hover left") << 1 << kSelf << true << true << 2 << "btnAudio(off) praiseWidget lblSignal";
    QTest::newRow("student on teacher") << 1 << kTeacher << true << true << 0 << "btnAudio(off) labelName";
    QTest::newRow("student on teacher hovered") << 1 << kTeacher << true << true << 1 << "btnAudio(off) labelName";
    QTest::newRow("student on teacher gone") << 1 << kTeacher << false << false << 0 << "labelName";
    // Here the camera and cut buttons are out without any hovering, because the teacher is away.
    // The next row differs just in the teacher being present, and both buttons are gone.
    QTest::newRow("student on observer, teacher away") << 1 << kObserver << true << false << 0
                                                       << "btnAudio(off) btnCamera btnCutVideo labelName";
    QTest::newRow("student on observer, teacher here") << 1 << kObserver << true << true << 0 << "btnAudio(off) labelName";
    // The observer edition: its own camera and cut only while the teacher is away.
    QTest::newRow("observer own, teacher here") << 2 << kSelf << true << true << 0 << "btnAudio btnSticker lblSignal";
    QTest::newRow("observer own, teacher away") << 2 << kSelf << true << false << 0
                                                << "btnAudio btnSticker btnCamera btnCutVideo lblSignal";
    // The previous row shows camera and cut without the mouse. Entering and leaving hides them, so
    // a leave does not simply return to the starting state.
    QTest::newRow("observer own, teacher away, hover left") << 2 << kSelf << true << false << 2 << "btnAudio btnSticker lblSignal";
    // The observer gets the drawing, hand control and like buttons on a student's tile while the
    // teacher is away. With the teacher present, in the next row, hovering adds nothing.
    QTest::newRow("observer on student, teacher away, hovered")
        << 2 << kStudent << true << false << 1
        << "btnAudio(off) btnSticker btnPaint btnHandControl btnLikeNum labelName";
    QTest::newRow("observer on student, teacher here, hovered") << 2 << kStudent << true << true << 1
                                                                << "btnAudio(off) btnSticker labelName";
}

void tst_videotiles::buttonsByRoleAndHover()
{
    QFETCH(int, ownRole);
    QFETCH(QString, tileOf);
    QFETCH(bool, inChannel);
    QFETCH(bool, teacherInChannel);
    QFETCH(int, hover);
    QFETCH(QString, visible);

    // Set before the tile is built, so both its construction and its update see the viewer of this
    // row.
    OrvelHelper::setRoleTypeForTesting(ownRole); // the edition follows the viewer
    seatMembers(ownRole, teacherInChannel);
    OrvelNormalLiveVideoItem tile;
    tile.show();
    // Sent while the tile has no member record yet. sendEvent delivers at once, so the order of
    // mouse and record is exactly the one written here.
    if (hover == 3) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&tile, &enter);
    }
    // A copy of the session record. The row's inChannel is changed on the copy alone, so the tile
    // is told something the session does not record.
    OrvelUserInfo info = *OrvelSessionData::instance().getUser(tileOf);
    info.inChannel = inChannel;
    tile.updateUserInfo(info);
    // Case 2 has to enter as well, since a leave without an enter would not test hiding what the
    // mouse brought out.
    if (hover == 1 || hover == 2) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&tile, &enter);
    }
    if (hover == 2) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&tile, &leave);
    }
    QCOMPARE(visibleParts(&tile), visible);
}

// The flags are words separated by spaces that stateText turns into record fields. Rows with
// several flags fix the precedence: leaving wins over a closed camera, a notice wins over a closed
// camera, and a cut silences them all.
void tst_videotiles::stateText_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("text"); // empty: no text shown
    QTest::addColumn<bool>("picture");

    QTest::newRow("own connecting") << true << "notjoined" << "Connecting..." << false;
    QTest::newRow("other not come") << false << "notjoined" << "not coming yet..." << false;
    QTest::newRow("unplugged") << true << "unplugged" << "Your device is plugged out" << false;
    QTest::newRow("left wins over camera off") << false << "left camoff" << "Nick200 already left classroom." << false;
    QTest::newRow("camera off") << false << "camoff" << "Camera is not open" << false;
    QTest::newRow("live") << false << "" << "" << true;
    QTest::newRow("notice") << false << "message camoff" << "Back in 5 <b>minutes</b>" << false;
    // A cut hides the live picture and the text together, because the page picture takes the tile.
    QTest::newRow("cut") << false << "cut" << "" << false;
    QTest::newRow("cut camera off: no text over the page") << false << "cut camoff" << "" << false;
    QTest::newRow("cut notice camera off") << false << "cut camoff message" << "" << false;
}

void tst_videotiles::stateText()
{
    QFETCH(bool, own);
    QFETCH(QString, flags);
    QFETCH(QString, text);
    QFETCH(bool, picture);

    OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
    seatMembers(OrvelRole::TEACHER, true);
    // The own tile shows the teacher and the other one a student. This is what separates
    // "Connecting..." from "not coming yet..." for the same missing join.
    OrvelUserInfo info = member(own ? kSelf : kStudent, own ? 0 : 1, true);
    // Skipping empty parts means the empty flags of the live row give no words at all, so the
    // record stays joined, in the channel and with its camera on.
    const QStringList f = flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    info.joined = !f.contains(QStringLiteral("notjoined"));
    info.deviceUnplugged = f.contains(QStringLiteral("unplugged"));
    info.inChannel = !f.contains(QStringLiteral("left"));
    info.cameraMuted = f.contains(QStringLiteral("camoff"));
    info.videoCut = f.contains(QStringLiteral("cut"));
    info.hasMessage = f.contains(QStringLiteral("message"));
    // Filled in for every row, although hasMessage is set in just some of them. Rows without the
    // flag thus also check that a leftover message is not shown.
    info.message = QStringLiteral("Back in 5 <b>minutes</b>");

    OrvelNormalLiveVideoItem tile;
    tile.show();
    // Created before the update, because the signal is sent while updateUserInfo runs.
    QSignalSpy tips(&tile, &OrvelNormalLiveVideoItem::sigTeaVideoShowTip);
    tile.updateUserInfo(info);
    auto *label = tile.findChild<QLabel *>(QStringLiteral("labelVideoInfo"));
    // A hidden label counts as empty text, so an empty expectation passes whatever old text the
    // label may still carry.
    QCOMPARE(label->isVisibleTo(&tile) ? label->text() : QString(), text);
    QCOMPARE(tile.render()->isVisibleTo(&tile), picture);
    // While cut, the teacher's full view learns whether the camera is off.
    QCOMPARE(tips.count(), info.videoCut ? 1 : 0);
    if (info.videoCut)
        QCOMPARE(tips.first().first().toBool(), info.cameraMuted);
}

// Levels 0 to 3 run from good to very bad. Being out of the channel overrides the level, so even
// level 0 reads "vbad" there.
void tst_videotiles::signalIcon_data()
{
    QTest::addColumn<bool>("inChannel");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("quality");

    QTest::newRow("good") << true << 0 << "good";
    QTest::newRow("poor") << true << 1 << "poor";
    QTest::newRow("bad") << true << 2 << "bad";
    QTest::newRow("very bad") << true << 3 << "vbad";
    QTest::newRow("out of the channel") << false << 0 << "vbad";
    // signalIcon first gives the tile level 1, which is "poor". Level 9 has no icon of its own, so
    // that earlier value has to survive.
    QTest::newRow("unknown level keeps the last") << true << 9 << "poor";
}

void tst_videotiles::signalIcon()
{
    QFETCH(bool, inChannel);
    QFETCH(int, level);
    QFETCH(QString, quality);

    seatMembers(OrvelRole::STUDENT, true);
    OrvelNormalLiveVideoItem tile;
    OrvelUserInfo info = member(kSelf, OrvelRole::STUDENT, true);
    // The first update gives the icon a known starting value. Without it the row with the unknown
    // level would have nothing to keep.
    info.networkLevel = 1;
    tile.updateUserInfo(info);
    info.inChannel = inChannel;
    info.networkLevel = level;
    tile.updateUserInfo(info);
    QCOMPARE(tile.findChild<QLabel *>(QStringLiteral("lblSignal"))->property("quality").toString(), quality);
}

// An entry reads signal:uid:value, where the value is the new state of the flag and thus the
// opposite of flagSet. Entries stand in the order in which the signals are sent.
void tst_videotiles::buttonSignals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("flagSet"); // the flag the button turns
    QTest::addColumn<QString>("sent");

    // Muting drawing mutes hand control too, with the clicked button's own signal first. Unmuting,
    // in the next row, leaves the other flag alone. The hand control rows mirror this in the
    // opposite order.
    QTest::newRow("drawing off also takes hand control") << "btnPaint" << false << "paint:200:1 hand:200:1";
    QTest::newRow("drawing on alone") << "btnPaint" << true << "paint:200:0";
    QTest::newRow("hand control off also takes drawing") << "btnHandControl" << false << "hand:200:1 paint:200:1";
    QTest::newRow("hand control on alone") << "btnHandControl" << true << "hand:200:0";
    QTest::newRow("microphone off") << "btnAudio" << false << "mic:200:1";
    QTest::newRow("microphone on") << "btnAudio" << true << "mic:200:0";
    QTest::newRow("camera on") << "btnCamera" << true << "camera:200:0";
    QTest::newRow("cut") << "btnCutVideo" << false << "cut:200:1";
    QTest::newRow("cut back") << "btnCutVideo" << true << "cut:200:0";
    QTest::newRow("sticker") << "btnSticker" << false << "sticker:200:1";
    // No tile signal is expected here: the request goes through the event dispatcher, and the test
    // adds the word "likes" when its handler was called.
    QTest::newRow("like picker") << "btnLikeNum" << false << "likes";
}

void tst_videotiles::buttonSignals()
{
    QFETCH(QString, button);
    QFETCH(bool, flagSet);
    QFETCH(QString, sent);

    OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
    seatMembers(OrvelRole::TEACHER, true);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_LIKE_EFFECT_WIDGET, &tst_videotiles::onLikeWidget, this);

    OrvelNormalLiveVideoItem tile;
    OrvelUserInfo info = member(kStudent, OrvelRole::STUDENT, true);
    // All five flags get the same value, so one column in the table can describe the state behind
    // whichever button the row clicks.
    info.paintMuted = info.handControlMuted = info.micMuted = info.cameraMuted = info.videoCut = flagSet;
    tile.updateUserInfo(info);

    QStringList log;
    // Builds a slot that writes down one signal under the given name. The log is captured by
    // reference, so the slots share one list and keep the sending order, and the bool is printed
    // as 1 or 0.
    auto record = [&log](const char *what) {
        return [&log, what](const QString &uid, bool on) { log << QStringLiteral("%1:%2:%3").arg(QLatin1String(what), uid).arg(on); };
    };
    OrvelLiveVideoSignals *s = tile.videoSignals();
    connect(s, &OrvelLiveVideoSignals::onPaintMuteChanged, this, record("paint"));
    connect(s, &OrvelLiveVideoSignals::sigHandControlMuteChanged, this, record("hand"));
    connect(s, &OrvelLiveVideoSignals::onMicphoneMuteChanged, this, record("mic"));
    connect(s, &OrvelLiveVideoSignals::onCameraMuteChanged, this, record("camera"));
    connect(&tile, &OrvelNormalLiveVideoItem::sigTeaVideoCut, this, record("cut"));
    connect(&tile, &OrvelNormalLiveVideoItem::sigTeaStickerWidget, this, record("sticker"));

    // The tile is not shown in this test. click() works on a button that is not on screen, as long
    // as it is enabled.
    tile.findChild<QPushButton *>(button)->click();
    // The dispatcher outlives the row, so a handler left behind would still be called in later
    // rows. Nothing between registering and removing can end the test early, because the
    // comparison comes last.
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_LIKE_EFFECT_WIDGET, &tst_videotiles::onLikeWidget, this);
    if (likeWidgetRequests)
        log << QStringLiteral("likes");
    QCOMPARE(log.join(QLatin1Char(' ')), sent);
}

void tst_videotiles::cutStateCentresThePageAndRestores()
{
    OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
    seatMembers(OrvelRole::TEACHER, true);
    OrvelNormalLiveVideoItem tile;
    tile.resize(280, 180);
    tile.show();
    QSignalSpy cuts(tile.videoSignals(), &OrvelLiveVideoSignals::sigVideoWidgetCut);
    QSignalSpy tips(&tile, &OrvelNormalLiveVideoItem::sigTeaVideoShowTip);

    OrvelUserInfo teacher = member(kSelf, OrvelRole::TEACHER, true);
    tile.updateUserInfo(teacher);
    teacher.videoCut = true;
    QImage page(101, 61, QImage::Format_RGB32);
    page.fill(Qt::yellow);
    // The picture is a local variable, so it stays with the caller. The column's setTeacherVideo
    // differs: it takes over the picture it is given.
    tile.setCutState(teacher, &page);
    // Centred with halves rounded down: (280 - 101) / 2 = 89 and (180 - 61) / 2 = 59. The odd
    // picture size is there to pin down the rounding.
    QCOMPARE(tile.cutImageLabel()->geometry(), QRect(89, 59, 101, 61));
    QVERIFY(tile.cutImageLabel()->isVisibleTo(&tile));
    QVERIFY(!tile.render()->isVisibleTo(&tile));
    QCOMPARE(tips.count(), 1);
    // The camera is on, so the tip says false. takeFirst also empties the spy, so a later look
    // finds a newer signal.
    QCOMPARE(tips.takeFirst().first().toBool(), false);
    QCOMPARE(cuts.count(), 1);
    QCOMPARE(cuts.takeFirst(), (QList<QVariant>{kSelf, true}));
    // The point lies three pixels inside the picture's top left corner at 89, 59, so yellow shows
    // that the picture is painted where the geometry says.
    QCOMPARE(tile.grab().toImage().pixelColor(92, 62), QColor(Qt::yellow));

    teacher.videoCut = false;
    // With videoCut false and no picture the live render comes back, and the cut signal is sent
    // again with false.
    tile.setCutState(teacher, nullptr);
    QVERIFY(!tile.cutImageLabel()->isVisibleTo(&tile));
    QVERIFY(tile.render()->isVisibleTo(&tile));
    QCOMPARE(cuts.takeFirst(), (QList<QVariant>{kSelf, false}));

    // Back with the camera off: the text instead of the picture.
    teacher.cameraMuted = true;
    // Outside a cut the tile goes back to the usual rules, so a closed camera hides the render and
    // brings up the text that the cut had suppressed.
    tile.setCutState(teacher, nullptr);
    QVERIFY(!tile.render()->isVisibleTo(&tile));
    QCOMPARE(tile.findChild<QLabel *>(QStringLiteral("labelVideoInfo"))->text(), QStringLiteral("Camera is not open"));
}

// The bar fills from the bottom over 26 rows, so the first dark row is 26 - 26 * level / 100:
// level 50 gives 26 - 13 = 13. A level above 100 counts as full.
void tst_videotiles::levelBarPixels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("firstDarkRow"); // 26 = none

    QTest::newRow("silent") << 0 << 26;
    QTest::newRow("half") << 50 << 13;
    QTest::newRow("loud") << 100 << 0;
    QTest::newRow("over the top is full") << 250 << 0;
}

void tst_videotiles::levelBarPixels()
{
    QFETCH(int, level);
    QFETCH(int, firstDarkRow);

    OrvelVideoItemAudioSignalWidget bar;
    // The expected rows in the table hold for a height of 26 only.
    bar.resize(20, 26);
    bar.setLevel(level);
    const QImage image = bar.grab().toImage();
    for (int y = 0; y < 26; ++y) {
        const QColor expected = y >= firstDarkRow ? QColor(47, 50, 68) : QColor(Qt::white);
        // Checking the first and the last column of each row shows that the fill reaches both
        // edges.
        QCOMPARE(image.pixelColor(0, y), expected);
        QCOMPARE(image.pixelColor(19, y), expected);
    }
}

// The full tile has the same precedence of leaving over a closed camera. A notice alone leaves the
// live picture visible under the text.
void tst_videotiles::fullTile_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("picture");

    QTest::newRow("notice over the picture") << "message" << "<i>brb</i>" << true;
    QTest::newRow("not come") << "notjoined" << "not coming yet..." << false;
    QTest::newRow("left") << "left camoff" << "Nick100 already left classroom." << false;
    QTest::newRow("camera off") << "camoff" << "Camera is not open" << false;
    QTest::newRow("live") << "" << "" << true;
}

void tst_videotiles::fullTile()
{
    QFETCH(QString, flags);
    QFETCH(QString, text);
    QFETCH(bool, picture);

    // No members are seated in the session here, so the tile has to work from the record it is
    // given.
    OrvelLiveFullVideoItem tile;
    tile.show();
    OrvelUserInfo info = member(kTeacher, OrvelRole::TEACHER, true);
    const QStringList f = flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    info.joined = !f.contains(QStringLiteral("notjoined"));
    info.inChannel = !f.contains(QStringLiteral("left"));
    info.cameraMuted = f.contains(QStringLiteral("camoff"));
    info.hasMessage = f.contains(QStringLiteral("message"));
    // Set in every row, but expected on the tile just where hasMessage is true.
    info.message = QStringLiteral("<i>brb</i>");
    tile.updateUserInfo(info);
    QCOMPARE(tile.stateLabel()->text(), text);
    QCOMPARE(tile.stateLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(tile.render()->isVisibleTo(&tile), picture);
    // The call has to be harmless on a tile without a level bar, and the member record must still
    // be there afterwards.
    tile.setAudioLevel(80); // no bar on a full tile
    QCOMPARE(tile.userInfo().uid, kTeacher);
}

void tst_videotiles::fullTileCameraClosed()
{
    OrvelLiveFullVideoItem tile;
    tile.resize(400, 300);
    tile.show();
    // Called without a member record, so the text depends on this switch alone. It has a space at
    // both ends, unlike the text that updateUserInfo sets for a closed camera.
    tile.showCameraClosed(true);
    QCOMPARE(tile.stateLabel()->text(), QStringLiteral(" Camera is not open "));
    QVERIFY(!tile.render()->isVisibleTo(&tile));
    // Switching back clears the text and returns the render, which must then cover the full 400 by
    // 300 tile.
    tile.showCameraClosed(false);
    QCOMPARE(tile.stateLabel()->text(), QString());
    QVERIFY(tile.render()->isVisibleTo(&tile));
    QCOMPARE(tile.render()->geometry(), QRect(0, 0, 400, 300));
}

void tst_videotiles::outsideTextStaysPlainAndInsideTheTile()
{
    OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
    seatMembers(OrvelRole::TEACHER, true);
    OrvelNormalLiveVideoWidget column;
    // The teacher's tile is given a student's record, because a teacher looking at a student under
    // the mouse gets the longest row of buttons and so the least room for the name.
    OrvelNormalLiveVideoItem *tile = column.teacherTile();
    column.resize(280, 375);
    column.show();
    OrvelUserInfo info = member(kStudent, OrvelRole::STUDENT, true);
    // Two hundred wide letters can't fit a column of 280 pixels, so the name has to be shortened.
    // The leading tag would vanish or turn into an image if the label read it as rich text.
    info.nickname = QStringLiteral("<img src=x>") + QString(200, QLatin1Char('W'));
    info.hasMessage = true;
    // The long run of letters offers no place to break a line, the hardest case for keeping the
    // notice from stretching the tile.
    info.message = QStringLiteral("<h1>") + QString(300, QLatin1Char('M')) + QStringLiteral(" </h1>");
    tile->updateUserInfo(info);
    QEvent enter(QEvent::Enter); // every button of the student's tile out
    QCoreApplication::sendEvent(tile, &enter);
    QCoreApplication::processEvents();

    auto *name = tile->findChild<OrvelElidedLabel *>(QStringLiteral("labelName"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    // Shortening may cut the name inside the tag, so the bare beginning of the tag is enough to
    // show that it was kept as text.
    QVERIFY(name->text().startsWith(QStringLiteral("<img src=x>")) || name->text().startsWith(QStringLiteral("<img")));
    // The last character is the ellipsis, which proves that text() gives the shortened name. The
    // whole one is available through fullText().
    QVERIFY(name->text().endsWith(QChar(0x2026)));
    auto *notice = tile->findChild<QLabel *>(QStringLiteral("labelVideoInfo"));
    QCOMPARE(notice->textFormat(), Qt::PlainText);
    QVERIFY(notice->text().startsWith(QStringLiteral("<h1>")));
    // Neither text widens the column's tile.
    QCOMPARE(column.width(), 280);
    // Long text raises a label's wanted width, and a layout would pass that on to the tile and the
    // column. The checks cover the column, the tile and both labels.
    QVERIFY(tile->width() <= 280);
    QVERIFY(name->geometry().right() <= tile->width());
    QVERIFY(notice->geometry().right() <= tile->width());
}

void tst_videotiles::textsFollowTheLanguage()
{
    OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
    seatMembers(OrvelRole::TEACHER, true);
    // The three tiles cover the own name, a state text that contains a nickname, and the full
    // tile's state text.
    OrvelNormalLiveVideoItem own;
    OrvelNormalLiveVideoItem other;
    OrvelLiveFullVideoItem full;
    OrvelUserInfo self = member(kSelf, OrvelRole::TEACHER, true);
    own.updateUserInfo(self);
    OrvelUserInfo student = member(kStudent, OrvelRole::STUDENT, false);
    other.updateUserInfo(student);
    // The record is reused for the full tile, now present but with the camera off. The other tile
    // keeps what it was told before, that the student has left.
    student.inChannel = true;
    student.cameraMuted = true;
    full.updateUserInfo(student);
    // Both helpers look the label up again at each call, so the same check serves before and after
    // the language changes.
    auto name = [&own] { return own.findChild<OrvelElidedLabel *>(QStringLiteral("labelName"))->fullText(); };
    auto state = [&other] { return other.findChild<QLabel *>(QStringLiteral("labelVideoInfo"))->text(); };
    QCOMPARE(name(), QStringLiteral("Me"));
    QCOMPARE(state(), QStringLiteral("Nick200 already left classroom."));

    // No record is passed again after this, so the tiles have to renew their own texts, nickname
    // included. Qt posts the language change to the widgets, which is why the events are processed
    // before comparing.
    OrvelTranslator::install(QStringLiteral("ZH_CN"));
    QCoreApplication::processEvents();
    QCOMPARE(name(), QStringLiteral("我"));
    QCOMPARE(state(), QStringLiteral("Nick200 已离开教室。"));
    QCOMPARE(full.stateLabel()->text(), QStringLiteral("摄像头未开启"));

    // Checks the way back as well, and leaves the process in English, the language of the texts
    // the other tests expect.
    OrvelTranslator::install(QStringLiteral("EN_US"));
    QCoreApplication::processEvents();
    QCOMPARE(name(), QStringLiteral("Me"));
    QCOMPARE(full.stateLabel()->text(), QStringLiteral("Camera is not open"));
}

// Widgets need the application object that this main() creates. The moc include has to follow
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_videotiles)
#include "tst_videotiles.moc"
