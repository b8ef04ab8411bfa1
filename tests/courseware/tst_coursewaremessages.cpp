// The courseware controller's class messages: the exact data it sends for the own user's shapes,
// undos, clears, page turns, count-downs, masks, material switches and lesson states, and what it
// does with each message it receives, by sender role, against the real model, the real courseware
// widget on a 12-page PDF and a recorder in the messaging hub's place.

#include "app/OrvelAppFacade.h"
#include "controller/OrvelController.h"
#include "controller/OrvelLiveCoursewareController.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelPacking.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/class/normal/courseware/OrvelAnimationCoursewareView.h"
#include "view/class/normal/courseware/OrvelCoursewareView.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareTool.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"

#include "PdfFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The ids and page count shared by the session set-up and the expected message data. kClassId must
// come back as classid and kMid as mtlid in the messages that carry them, so a literal in one
// place only would break the comparisons.
const QString kClassId = QStringLiteral("c-77");
const QString kMid = QStringLiteral("m-77");
const QString kSelf = QStringLiteral("30001");
const QString kTeacher = QStringLiteral("9101");
const QString kStudent = QStringLiteral("30002");
// Since this uid gets no user record in enterAs, the controller has just the sender map of the
// message to judge it by.
const QString kAdmin = QStringLiteral("7007"); // an outside tool, not a member
// The view and the model count pages from 0 to 11, while most messages count from 1 to 12. The
// out-of-range rows rely on this: page 13 is past the end in a 300 or 301, page 12 in a 305.
constexpr int kPages = 12;

// One recorded sendMessage call. The hub keeps the calls in order, so the tests can check both the
// data and the sequence of messages.
struct Sent
{
    int type;
    QVariantMap data;
    QString to;
};

// Registers under the messaging hub's id, so what the controller sends ends up in a list and goes
// nowhere else. Tests clear the list after their set-up steps, because page turns made by a
// teacher are recorded too.
class RecordingHub : public OrvelController
{
public:
    RecordingHub() : OrvelController(OrvelViewIds::LIVE_MESSAGE) {}
    QString sendMessage(int type, const QVariantMap &data, const QString &to) override
    {
        sent.append({type, data, to});
        // The size is taken after the append, so the first call returns m-1 and the second m-2,
        // giving each message its own id.
        return QStringLiteral("m-%1").arg(sent.size());
    }
    QList<Sent> sent;
};

// Builds the sender map that arrives with a message. The role follows from the uid: any uid other
// than kTeacher and kAdmin, kSelf included, is given the student role.
QVariantMap senderOf(const QString &uid)
{
    int role = OrvelRole::STUDENT;
    if (uid == kTeacher)
        role = OrvelRole::TEACHER;
    else if (uid == kAdmin)
        role = OrvelRole::ADMIN;
    return {{QStringLiteral("userId"), uid}, {QStringLiteral("userType"), role}, {QStringLiteral("classId"), kClassId}};
}

// The page is zero-based here, as in the model. The user stays empty by default, so a test can
// tell that the controller filled in the author itself. Colour and size are fixed because the
// expected messages spell them out.
OrvelPaintShape shapeOf(int type, const QVector<QPoint> &points, int page, const QString &user = QString())
{
    OrvelPaintShape shape;
    shape.userId = user;
    shape.type = type;
    shape.points = points;
    shape.color = QColor(200, 10, 30);
    shape.size = 4;
    shape.page = page;
    return shape;
}

// Gives the list form in which a text message carries its corners, one number per point: y * 65536
// + x. The corner (1000, 2000) becomes 2000 * 65536 + 1000 = 131073000.
QVariantList packed(const QVector<QPoint> &points)
{
    QVariantList out;
    for (const QPoint &p : points)
        out << packPoint(p.x(), p.y());
    return out;
}

// Parses and rewrites the JSON so that the expected text has Qt's compact spacing and sorted keys.
// The detail is compared as a string, so a different key order or a stray space would count as a
// difference.
QString detailOf(const QString &json)
{
    return QString::fromUtf8(QJsonDocument::fromJson(json.toUtf8()).toJson(QJsonDocument::Compact));
}

} // namespace

// Every data row runs between its own init and cleanup, so no row sees shapes or pages left by
// another. init enters the class as a student; a test that needs another role calls enterAs again.
// Sending tests act on the controller or the widget and read the hub's list; receiving tests pass
// in a message and then read the model, the widget and the board.
class TestCoursewareMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sentShapes_data();
    void sentShapes();
    void undoAndClearSend_data();
    void undoAndClearSend();
    void pageTurnsSend_data();
    void pageTurnsSend();
    void otherSends();

    void receivedShapes_data();
    void receivedShapes();
    void receivedShapeRoundTrip();
    void receivedBoundsClamped();
    void receivedUndoAndClear_data();
    void receivedUndoAndClear();
    void teacherOnlyMessages_data();
    void teacherOnlyMessages();
    void handControlNamesOneMember();
    void hostileMessagesChangeNothing_data();
    void hostileMessagesChangeNothing();

private:
    void enterAs(int role);
    void receive(int type, const QVariantMap &data, const QString &from);
    // Reads the page from the PDF view, not from the model. The tests compare the two separately,
    // since the view may turn while the model stays, or the other way round.
    int widgetPage() const { return widget->pdfView()->curPage(); }

    // Holds the PDF for the whole run and removes it when the test object is destroyed.
    QTemporaryDir dir;
    QString pdfPath;
    RecordingHub *hub = nullptr;
    OrvelLiveCoursewareModel *model = nullptr;
    OrvelLiveCoursewareController *controller = nullptr;
    OrvelLiveCoursewareWidget *widget = nullptr;
};

void TestCoursewareMessages::initTestCase()
{
    // Runs once, before the first init, as every enterAs opens this same PDF.
    QVERIFY(dir.isValid());
    pdfPath = dir.filePath(QStringLiteral("m-77.pdf"));
    QVERIFY(PdfFiles::writeBandPdf(pdfPath, kPages));
}

void TestCoursewareMessages::init()
{
    enterAs(OrvelRole::STUDENT);
}

void TestCoursewareMessages::enterAs(int role)
{
    // init has already built a student's class when a test asks for another role. That set must be
    // torn down first, or two models and controllers would be registered under the same ids.
    if (widget)
        cleanup();
    // The role is set before the model, the controller and the widget are built, so they start
    // under the role being tested.
    OrvelHelper::setRoleTypeForTesting(role);
    OrvelSessionData &store = OrvelSessionData::instance();
    auto member = [&store](const QString &uid, int memberRole, bool self) {
        OrvelUserInfo user;
        user.uid = uid;
        user.role = memberRole;
        user.isSelf = self;
        store.addUser(user);
    };
    member(kSelf, role, true);
    // A teacher's own user already fills the teacher's place. Adding kTeacher as well would give
    // the class two teachers and make getTeacherUser ambiguous.
    if (role != OrvelRole::TEACHER)
        member(kTeacher, OrvelRole::TEACHER, false);
    member(kStudent, OrvelRole::STUDENT, false);
    store.setClassId(kClassId);
    store.setInClass(true);
    OrvelClassMaterial material;
    material.mid = kMid;
    // This mid is the one the sent messages are expected to name as mtlid.
    store.setClassMaterial(kClassId, material);

    OrvelAppFacade &facade = OrvelAppFacade::instance();
    // Model, hub and controller are registered before the widget is created. Nothing here connects
    // the widget to the controller by hand; the check on boundWidget proves that they have found
    // each other. A check that fails in this helper leaves only the helper, and the calling test
    // runs on.
    model = new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE);
    facade.registerModel(model);
    hub = new RecordingHub;
    facade.registerController(hub);
    controller = new OrvelLiveCoursewareController(OrvelViewIds::LIVE_COURSEWARE);
    facade.registerController(controller);
    widget = new OrvelLiveCoursewareWidget;
    widget->resize(800, 600);
    QCOMPARE(controller->boundWidget(), widget);
    widget->openMaterial(pdfPath, true);
    QCOMPARE(widget->pageCount(), kPages);
    hub->sent.clear(); // a teacher's opening turn to page 0
}

void TestCoursewareMessages::cleanup()
{
    // The widget goes first, while the controller it is bound to still exists.
    delete widget;
    widget = nullptr;
    OrvelAppFacade::instance().destroy();
    // No event loop runs between tests, so objects waiting for deleteLater would otherwise outlive
    // this one and reach into the next test's set-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OrvelSessionData &store = OrvelSessionData::instance();
    // The session data is a singleton and survives the facade's destroy. Without these calls the
    // next enterAs would add its members on top of the old ones, perhaps with a second own user.
    store.setInClass(false);
    store.removeOtherUsers();
    store.removeSelfUser();
    // The facade has dropped these objects, so the pointers must not be used again. The widget's
    // pointer was reset above, which is also what tells enterAs that there is nothing to tear
    // down.
    hub = nullptr;
    model = nullptr;
    controller = nullptr;
}

void TestCoursewareMessages::receive(int type, const QVariantMap &data, const QString &from)
{
    // Makes sure the controller has asked for this message type, since a direct call to
    // onRcvMessage would hide a type left out of its list. On failure the macro returns from this
    // helper alone: the message is not delivered, but the test continues and is marked as failed.
    QVERIFY(controller->isHandleMessage(type));
    controller->onRcvMessage(type, data, senderOf(from));
}

// ---- sending ----------------------------------------------------------------------------------

void TestCoursewareMessages::sentShapes_data()
{
    QTest::addColumn<OrvelPaintShape>("shape");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantMap>("data");

    // The colour travels as a number. It is cast to qint64 for the JSON text, because a double
    // formatted by arg would be shortened to six digits.
    const double colour = colorToValue(QColor(200, 10, 30));
    const QVector<QPoint> line{{100, 200}, {9000, 9500}};
    // Shape type 2 goes out as element type 1 with isfill 0, and page 0 becomes 1 both in atPage
    // and inside the detail. The point (100, 200) is packed as 200 * 65536 + 100 = 13107300.
    QTest::newRow("line on page 0") << shapeOf(2, line, 0) << 300
                                    << QVariantMap{{"atPage", 1},
                                                   {"classid", kClassId},
                                                   {"mtlid", kMid},
                                                   {"objecttype", 1},
                                                   {"objectdetail",
                                                    QStringLiteral("{\"element\":{\"color\":%1,\"isfill\":0,\"page\":1,"
                                                                   "\"ptArray\":[%2,%3],\"size\":4,\"type\":1},\"version\":1}")
                                                        .arg(qint64(colour))
                                                        .arg(200 * 65536 + 100)
                                                        .arg(9500 * 65536 + 9000)}};
    // A closed outline: the fifth point repeats the first. The element type is the same 1 as for a
    // line, so the receiver gets the corners and no hint that it was a rectangle.
    const QVector<QPoint> rect{{10, 10}, {50, 10}, {50, 40}, {10, 40}, {10, 10}};
    QStringList rectCodes;
    for (const QPoint &p : rect)
        rectCodes << QString::number(p.y() * 65536 + p.x());
    QTest::newRow("rectangle as a polyline of five points")
        << shapeOf(4, rect, 3) << 300
        << QVariantMap{{"atPage", 4},
                       {"classid", kClassId},
                       {"mtlid", kMid},
                       {"objecttype", 1},
                       {"objectdetail", QStringLiteral("{\"element\":{\"color\":%1,\"isfill\":0,\"page\":4,"
                                                       "\"ptArray\":[%2],\"size\":4,\"type\":1},\"version\":1}")
                                            .arg(qint64(colour))
                                            .arg(rectCodes.join(QLatin1Char(',')))}};
    // Shape type 9 differs from a line on the wire only by isfill 1. Its corner (5000, 5000) is
    // packed as 5000 * 65536 + 5000 = 327685000, the third number in the array.
    const QVector<QPoint> white{{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}, {0, 0}};
    QTest::newRow("white board filled")
        << shapeOf(9, white, 1) << 300
        << QVariantMap{{"atPage", 2},
                       {"classid", kClassId},
                       {"mtlid", kMid},
                       {"objecttype", 1},
                       {"objectdetail", detailOf(QStringLiteral("{\"element\":{\"color\":%1,\"isfill\":1,\"page\":2,"
                                                                "\"ptArray\":[0,5000,327685000,327680000,0],\"size\":4,"
                                                                "\"type\":1},\"version\":1}")
                                                     .arg(qint64(colour)))}};
    // Text has a message of its own with flat fields in place of a JSON detail. It names no mtlid,
    // its size goes out as fontSize, and page 2 is sent as 3.
    OrvelPaintShape text = shapeOf(100, {{1000, 2000}, {4000, 2600}}, 2);
    text.text = QStringLiteral("Hallo, Klasse");
    text.size = 420;
    QTest::newRow("text as 304") << text << 304
                                 << QVariantMap{{"classid", kClassId},
                                                {"page", 3},
                                                {"color", colour},
                                                {"fontName", QString()},
                                                {"fontSize", 420},
                                                {"text", QStringLiteral("Hallo, Klasse")},
                                                {"rect", packed(text.points)}};
}

void TestCoursewareMessages::sentShapes()
{
    QFETCH(OrvelPaintShape, shape);
    QFETCH(int, type);
    QFETCH(QVariantMap, data);

    controller->sendPaintShape(shape);
    QCOMPARE(hub->sent.size(), 1);
    QCOMPARE(hub->sent.first().type, type);
    QCOMPARE(hub->sent.first().to, QString());
    const QVariantMap got = hub->sent.first().data;
    // Comparing the keys first catches a field too many, which the loop below would miss as it
    // walks through the expected data alone. Both maps are sorted, so the order of insertion does
    // not matter.
    QCOMPARE(got.keys(), data.keys());
    // Values are compared as text so that an int 1 and a double 1 count as equal; the receiver
    // sees the same number either way.
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        QCOMPARE(got.value(it.key()).toString(), it.value().toString());
    // A list turns into an empty string in the loop above and would match any other list, so rect
    // is compared here as a list. Line messages have no rect, and both sides are then empty.
    QCOMPARE(got.value("rect").toList(), data.value("rect").toList());

    // Kept in the model as the own user's.
    model->setCurCoursewarePage(shape.page);
    const QVector<OrvelPaintShape> kept = model->getCurPageShapes();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().userId, kSelf);
    QCOMPARE(kept.first().points, shape.points);
}

void TestCoursewareMessages::undoAndClearSend_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("ownShape");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<int>("left"); // shapes on the page afterwards (the teacher's one included)

    // With nothing of their own on the page, a student's undo and clear send nothing and the
    // teacher's shape stays.
    QTest::newRow("student, no own shape") << int(OrvelRole::STUDENT) << false << QList<int>{} << 1;
    QTest::newRow("student, own shape") << int(OrvelRole::STUDENT) << true << QList<int>{305, 303} << 1;
    // The teacher has nothing to undo, so no 305 goes out, but a teacher's clear covers everyone's
    // shapes: 303 is sent and the student's line goes.
    QTest::newRow("teacher, no own shape") << int(OrvelRole::TEACHER) << false << QList<int>{303} << 0;
}

void TestCoursewareMessages::undoAndClearSend()
{
    QFETCH(int, role);
    QFETCH(bool, ownShape);
    QFETCH(QList<int>, sent);
    QFETCH(int, left);

    enterAs(role);
    // Page 5 makes the two ways of counting visible below. A teacher's turn sends a 301 of its
    // own, hence the clearing that follows.
    widget->gotoPage(5);
    hub->sent.clear();
    // Someone else's shape on the page.
    receive(300, OrvelLiveCoursewareController::lineMessage(shapeOf(2, {{1, 1}, {2, 2}}, 5)),
            role == OrvelRole::TEACHER ? kStudent : kTeacher);
    // Three shapes, so that both steps have work. The third starts at (20, 20), where the second
    // ended, so the undo takes them as one chain. The first lies apart and is left for the clear,
    // which would otherwise find no own shape and send no 303.
    if (ownShape) {
        controller->sendPaintShape(shapeOf(2, {{0, 0}, {5, 5}}, 5));
        controller->sendPaintShape(shapeOf(2, {{10, 10}, {20, 20}}, 5));
        controller->sendPaintShape(shapeOf(2, {{20, 20}, {30, 30}}, 5));
        hub->sent.clear();
    }
    // The order counts: a clear before the undo would leave nothing to undo, and the 305 would not
    // be sent.
    controller->cancelPagePaint();
    controller->clearPagePaint();
    QList<int> types;
    for (const Sent &s : hub->sent)
        types << s.type;
    QCOMPARE(types, sent);
    for (const Sent &s : hub->sent) {
        // An undo names the page counted from 0, a clear counted from 1: the same page 5 is sent
        // as page 5 here and as toPage 6 below.
        if (s.type == 305)
            QCOMPARE(s.data, (QVariantMap{{"classid", kClassId}, {"page", 5}}));
        if (s.type == 303)
            QCOMPARE(s.data, (QVariantMap{{"classid", kClassId}, {"mtlid", kMid}, {"rect", QVariantList()}, {"toPage", 6}}));
    }
    // Model and board are checked separately, as a shape could be gone from the store and still be
    // drawn.
    QCOMPARE(model->getCurPageShapes().size(), left);
    QCOMPARE(widget->pdfView()->board()->shapes().size(), left);
}

void TestCoursewareMessages::pageTurnsSend_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("teacherInChannel");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<int>("modelPage");

    QTest::newRow("student") << int(OrvelRole::STUDENT) << false << false << 7;
    QTest::newRow("teacher") << int(OrvelRole::TEACHER) << false << true << 7;
    QTest::newRow("administrator, no teacher in class") << int(OrvelRole::ADMIN) << false << true << 7;
    // While a teacher is in the channel, the administrator does not lead: the button leaves the
    // view on page 0, the model's page stays at 0 and nothing is sent.
    QTest::newRow("administrator, teacher in class") << int(OrvelRole::ADMIN) << true << false << 0;
}

void TestCoursewareMessages::pageTurnsSend()
{
    QFETCH(int, role);
    QFETCH(bool, teacherInChannel);
    QFETCH(bool, sends);
    QFETCH(int, modelPage);

    enterAs(role);
    // The flag is set through the pointer on the session's own record, after enterAs, because that
    // call creates the users afresh.
    if (OrvelUserInfo *teacher = OrvelSessionData::instance().getTeacherUser())
        teacher->inChannel = teacherInChannel;
    widget->onNextPage(); // the strip's button
    if (role == OrvelRole::ADMIN && teacherInChannel)
        QCOMPARE(widgetPage(), 0);
    else
        QCOMPARE(widgetPage(), 1);
    widget->gotoPage(7);
    // Unlike the button, gotoPage is called directly on the widget, so for the administrator
    // beside a teacher the model's page is what shows that the turn was not taken up.
    QCOMPARE(model->getCurCoursewarePage(), modelPage);
    if (!sends) {
        QVERIFY(hub->sent.isEmpty());
        return;
    }
    // One message from the button's turn to page 1 and one from the jump to page 7.
    QCOMPARE(hub->sent.size(), 2);
    QCOMPARE(hub->sent.last().type, 301);
    // prePage is not the page that was left, which was 1. It is the new page counted from 0, and
    // toPage is the same page counted from 1.
    QCOMPARE(hub->sent.last().data,
             (QVariantMap{{"classid", kClassId}, {"mtlid", kMid}, {"prePage", 7}, {"toPage", 8}}));
}

void TestCoursewareMessages::otherSends()
{
    enterAs(OrvelRole::TEACHER);
    OrvelMaskData mask;
    mask.isOn = true;
    // Quarters, eighths and the like are exact in binary, so the floats can be compared with
    // doubles below without rounding differences.
    mask.x = 0.25f;
    mask.y = 0.5f;
    mask.width = 0.125f;
    mask.height = 0.0625f;
    mask.isEndPoint = true;
    // One call gives two messages: the mask itself as 502, then a 301 for page 3 so that receivers
    // turn to the page it lies on.
    controller->sendPaintMask(mask, 3);
    controller->sendCountDownStart(90);
    controller->sendCountDownStop();
    // The flag and the number run opposite ways: false is sent and stored as type 1, true as type
    // 0.
    controller->sendMaterialType(false);
    QCOMPARE(model->getCurMaterialType(), 1);
    controller->sendMaterialType(true);
    QCOMPARE(model->getCurMaterialType(), 0);
    // The web page's step and list are passed on as they are, but classid and toPage are replaced
    // by the controller's own values: page argument 2 gives prePage 2 and toPage 3, not 99. Text
    // that is not JSON still gives a message, with just the controller's three fields.
    controller->onWebTrigger(QStringLiteral("{\"step\":4,\"classid\":\"forged\",\"toPage\":99,\"list\":[1,2]}"), 2);
    controller->onWebTrigger(QStringLiteral("not json"), 0);

    QList<int> types;
    for (const Sent &s : hub->sent)
        types << s.type;
    // The expected order follows the calls above, and the checks below pick messages by their
    // place in it. A new call in between shifts every index after it.
    QCOMPARE(types, (QList<int>{502, 301, 411, 412, 685, 685, 702, 702}));
    const QVariantMap m = hub->sent.at(0).data;
    QCOMPARE(m.keys(), (QStringList{"height", "isEndPoint", "isOn", "width", "x", "y"}));
    QCOMPARE(m.value("x").toDouble(), 0.25);
    QCOMPARE(m.value("y").toDouble(), 0.5);
    QCOMPARE(m.value("width").toDouble(), 0.125);
    QCOMPARE(m.value("height").toDouble(), 0.0625);
    QCOMPARE(m.value("isEndPoint").toBool(), true);
    QCOMPARE(m.value("isOn").toBool(), true);
    QCOMPARE(hub->sent.at(1).data, (QVariantMap{{"classid", kClassId}, {"mtlid", kMid}, {"prePage", 3}, {"toPage", 4}}));
    QCOMPARE(hub->sent.at(2).data, (QVariantMap{{"classid", kClassId}, {"seconds", 90}}));
    QCOMPARE(hub->sent.at(3).data, (QVariantMap{{"classid", kClassId}}));
    QCOMPARE(hub->sent.at(4).data, (QVariantMap{{"type", 1}}));
    QCOMPARE(hub->sent.at(5).data, (QVariantMap{{"type", 0}}));
    QCOMPARE(hub->sent.at(6).data, (QVariantMap{{"step", 4},
                                                {"classid", kClassId},
                                                {"prePage", 2},
                                                {"toPage", 3},
                                                {"list", QVariantList{1, 2}}}));
    QCOMPARE(hub->sent.at(7).data, (QVariantMap{{"classid", kClassId}, {"prePage", 0}, {"toPage", 1}}));
}

// ---- receiving --------------------------------------------------------------------------------

void TestCoursewareMessages::receivedShapes_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("page"); // the view's page afterwards

    QTest::newRow("teacher's line on page 6 turns there") << kTeacher << false << 6;
    QTest::newRow("teacher's text on page 6 turns there") << kTeacher << true << 6;
    // The sender's role is administrator here, yet its line does not turn the page, although the
    // same sender's 301 is obeyed in teacherOnlyMessages.
    QTest::newRow("outside tool's line (no member record) only stored") << kAdmin << false << 0;
    QTest::newRow("student's line only stored") << kStudent << false << 0;
    QTest::newRow("student's text only stored") << kStudent << true << 0;
}

void TestCoursewareMessages::receivedShapes()
{
    QFETCH(QString, from);
    QFETCH(bool, text);
    QFETCH(int, page);

    OrvelPaintShape shape = shapeOf(text ? 100 : 2, {{1000, 1000}, {3000, 2000}}, 6);
    shape.text = text ? QStringLiteral("x") : QString();
    receive(text ? 304 : 300,
            text ? OrvelLiveCoursewareController::textMessage(shape) : OrvelLiveCoursewareController::lineMessage(shape),
            from);
    QCOMPARE(widgetPage(), page);
    QCOMPARE(model->getCurCoursewarePage(), page);
    // This moves the model alone, not the view, so a shape stored for page 6 can be read while
    // page 0 is still on screen. That is why the board stays empty for a student's line.
    model->setCurCoursewarePage(6);
    QCOMPARE(model->getCurPageShapes().size(), 1);
    // The author is taken from the sender, as the shape was built without a user.
    QCOMPARE(model->getCurPageShapes().first().userId, from);
    // Drawn on the board when its page is on screen.
    QCOMPARE(widget->pdfView()->board()->shapes().size(), page == 6 ? 1 : 0);
    QVERIFY(hub->sent.isEmpty()); // a student turning sends nothing
}

void TestCoursewareMessages::receivedShapeRoundTrip()
{
    // Types 2 and 4 both go out as element type 1 with the same fields, so they could not be
    // expected back unchanged. The types used here do survive. The white board reaches the largest
    // coordinate, 10000, and the text has letters outside ASCII.
    const QVector<OrvelPaintShape> shapes{shapeOf(9, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}, 0),
                                          shapeOf(1, {{1, 2}, {3, 4}, {5, 6}}, 0), [] {
                                              OrvelPaintShape t = shapeOf(100, {{10, 20}, {30, 40}}, 0);
                                              t.text = QStringLiteral("Grüße");
                                              return t;
                                          }()};
    for (const OrvelPaintShape &s : shapes)
        receive(s.type == 100 ? 304 : 300,
                s.type == 100 ? OrvelLiveCoursewareController::textMessage(s) : OrvelLiveCoursewareController::lineMessage(s),
                kTeacher);
    // All shapes are on page 0, the page the class opens on, so they can be read without a turn.
    // They are matched by index, which also checks that they are kept in order of arrival.
    const QVector<OrvelPaintShape> got = model->getCurPageShapes();
    QCOMPARE(got.size(), shapes.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).type, shapes.at(i).type);
        QCOMPARE(got.at(i).points, shapes.at(i).points);
        QCOMPARE(got.at(i).color, shapes.at(i).color);
        QCOMPARE(got.at(i).size, shapes.at(i).size);
        QCOMPARE(got.at(i).text, shapes.at(i).text);
        QCOMPARE(got.at(i).page, 0);
    }
}

void TestCoursewareMessages::receivedBoundsClamped()
{
    // The empty line serves just as a ready-made message whose detail is then replaced, because
    // the bad values could not come from a real shape.
    OrvelPaintShape line = shapeOf(2, {}, 0);
    QVariantMap data = OrvelLiveCoursewareController::lineMessage(line);
    const QString detail = QStringLiteral("{\"element\":{\"color\":0,\"isfill\":0,\"page\":1,\"ptArray\":[%1,%2,\"x\",-5],"
                                          "\"size\":999999,\"type\":1},\"version\":1}")
                               .arg(packPoint(65535, 12000))
                               .arg(packPoint(5, 7));
    data.insert("objectdetail", detail);
    receive(300, data, kTeacher);

    OrvelPaintShape text = shapeOf(100, {{0, 0}, {20000, 20000}}, 0);
    text.text = QString(50000, QLatin1Char('w'));
    QVariantMap textData = OrvelLiveCoursewareController::textMessage(text);
    textData.insert("fontSize", 1e9);
    // 0xFFFFFFFF unpacks to 65535 in both halves. It is written as a double since it does not fit
    // into an int.
    textData.insert("rect", QVariantList{0, double(0xFFFFFFFFu)});
    receive(304, textData, kTeacher);

    const QVector<OrvelPaintShape> got = model->getCurPageShapes();
    QCOMPARE(got.size(), 2);
    // Coordinates above 10000 are pulled back to it: (65535, 12000) becomes (10000, 10000). The
    // text "x" and the number -5 are no packed points and are dropped, while the valid points
    // around them are kept.
    QCOMPARE(got.at(0).points, (QVector<QPoint>{{10000, 10000}, {5, 7}}));
    QCOMPARE(got.at(0).size, OrvelLiveCoursewareController::kMaxPenWidth);
    QCOMPARE(got.at(0).color, QColor(0, 0, 255, 255));
    QCOMPARE(got.at(1).points, (QVector<QPoint>{{0, 0}, {10000, 10000}}));
    QCOMPARE(got.at(1).size, OrvelLiveCoursewareController::kMaxTextSize);
    QCOMPARE(got.at(1).text.size(), OrvelLiveCoursewareController::kMaxTextLength);
}

void TestCoursewareMessages::receivedUndoAndClear_data()
{
    QTest::addColumn<int>("role");       // the receiver's
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("left"); // authors of the shapes left on page 4
    QTest::addColumn<int>("page");       // the receiver's page afterwards

    // The teacher's two shapes chain across the student's between them: both go, the student's stay.
    QTest::newRow("teacher's undo") << int(OrvelRole::STUDENT) << 305 << kTeacher
                                    << QStringList{kStudent, kStudent} << 4;
    // The student's last shape starts at (3, 3), where the teacher's second ended, but a chain
    // does not cross authors. The student's own first shape ended at (60, 60), so just the last
    // one goes.
    QTest::newRow("student's undo does not turn") << int(OrvelRole::STUDENT) << 305 << kStudent
                                                  << QStringList{kTeacher, kStudent, kTeacher} << 0;
    QTest::newRow("teacher's clear empties the page") << int(OrvelRole::STUDENT) << 303 << kTeacher << QStringList{} << 4;
    QTest::newRow("student's clear at the teacher's: its own only")
        << int(OrvelRole::TEACHER) << 303 << kStudent << QStringList{kTeacher, kTeacher} << 0;
}

void TestCoursewareMessages::receivedUndoAndClear()
{
    QFETCH(int, role);
    QFETCH(int, type);
    QFETCH(QString, from);
    QFETCH(QStringList, left);
    QFETCH(int, page);

    enterAs(role);
    const QString teacher = role == OrvelRole::TEACHER ? kSelf : kTeacher;
    // The rows name the teacher as kTeacher, but in a teacher's class that is the own user, so the
    // expected authors are renamed to match.
    if (role == OrvelRole::TEACHER)
        std::replace(left.begin(), left.end(), kTeacher, kSelf);
    // Shapes on page 4, stored while the receiver shows page 0; the student's second one starts
    // where the teacher's second ended.
    const QVector<QPair<QString, QVector<QPoint>>> drawn{{teacher, {{1, 1}, {2, 2}}},
                                                         {kStudent, {{50, 50}, {60, 60}}},
                                                         {teacher, {{2, 2}, {3, 3}}},
                                                         {kStudent, {{3, 3}, {9, 9}}}};
    for (const auto &d : drawn) {
        OrvelPaintShape s = shapeOf(2, d.second, 4, d.first);
        // The shapes go straight into the model because this allows any author and does not turn
        // the page, as a teacher's line message would.
        model->addShape(s);
    }
    hub->sent.clear();
    // Both messages mean page 4: the 305 counts it from 0, the 303 from 1.
    const QVariantMap data = type == 305 ? QVariantMap{{"classid", kClassId}, {"page", 4}}
                                         : QVariantMap{{"classid", kClassId}, {"mtlid", kMid}, {"rect", QVariantList()}, {"toPage", 5}};
    receive(type, data, from);
    QCOMPARE(widgetPage(), page);
    model->setCurCoursewarePage(4);
    QStringList authors;
    for (const OrvelPaintShape &s : model->getCurPageShapes())
        authors << s.userId;
    QCOMPARE(authors, left);
    if (page == 4)
        QCOMPARE(widget->pdfView()->board()->shapes().size(), left.size());
}

void TestCoursewareMessages::teacherOnlyMessages_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("acted");

    QTest::newRow("teacher") << kTeacher << true;
    QTest::newRow("administrator tool") << kAdmin << true;
    QTest::newRow("student") << kStudent << false;
    // The member record says student while the message says administrator, and the record decides.
    // The suffix is a mark for the test itself, which turns it into the real uid and the claimed
    // role.
    QTest::newRow("student claiming the administrator role") << kStudent + QStringLiteral("#admin") << false;
}

void TestCoursewareMessages::teacherOnlyMessages()
{
    QFETCH(QString, from);
    QFETCH(bool, acted);

    QVariantMap sender = senderOf(from);
    if (from.endsWith(QLatin1String("#admin"))) {
        sender.insert("userId", kStudent);
        sender.insert("userType", int(OrvelRole::ADMIN));
    }
    // Goes past the receive helper, since that would build the sender from the uid again and lose
    // the claimed role.
    auto rcv = [&](int type, const QVariantMap &data) { controller->onRcvMessage(type, data, sender); };

    rcv(301, {{"classid", kClassId}, {"mtlid", kMid}, {"prePage", 3}, {"toPage", 4}});
    QCOMPARE(widgetPage(), acted ? 3 : 0);
    QCOMPARE(model->getCurCoursewarePage(), acted ? 3 : 0);

    rcv(411, {{"classid", kClassId}, {"seconds", 60}});
    QCOMPARE(widget->tool()->isCountingDown(), acted);
    rcv(412, {{"classid", kClassId}});
    QVERIFY(!widget->tool()->isCountingDown());
    // A stop refused while nothing runs looks the same as one obeyed. The count-down is therefore
    // started locally, to show that the student's 412 leaves it running.
    if (!acted) {
        widget->tool()->startCountDown(60);
        rcv(412, {{"classid", kClassId}});
        QVERIFY(widget->tool()->isCountingDown());
        widget->tool()->stopCountDown();
    }

    rcv(502, {{"x", 0.2}, {"y", 0.3}, {"width", 0.1}, {"height", 0.1}, {"isEndPoint", true}, {"isOn", true}});
    // A mask switched on puts the widget in pen mode 10, and switching it off brings back -1.
    QCOMPARE(widget->getPenMode(), acted ? 10 : -1);
    rcv(502, {{"isOn", false}});
    QCOMPARE(widget->getPenMode(), -1);

    // A drawing permission takes the pen away, whomever it names; not one sent as administrator.
    widget->setPenMode(1);
    rcv(402, {{"type", 1}, {"enabled", 1}, {"uid", kStudent}});
    QCOMPARE(widget->getPenMode(), acted && from != kAdmin ? -1 : 1);

    rcv(685, {{"type", 1}});
    QCOMPARE(widget->getMaterialType(), acted ? 1 : 0);
    QCOMPARE(model->getCurMaterialType(), acted ? 1 : 0);
    // isHidden is used because the widget is never shown here, and isVisible would be false for
    // both views whatever the message did. Exactly one of the two views is hidden at a time.
    QCOMPARE(!widget->animationView()->isHidden(), acted);
    QVERIFY(widget->pdfView()->isHidden() == acted);
    QVERIFY(hub->sent.isEmpty()); // a student's view turning, a received 685: nothing goes back
}

void TestCoursewareMessages::handControlNamesOneMember()
{
    // Unlike the drawing permission, type 32 acts on the member it names. The steps change one
    // condition at a time: another uid, then the own uid from a student, then the own uid from the
    // teacher. The last message shows that enabled 0 takes control away again.
    const QVariantMap other{{"type", 32}, {"enabled", 1}, {"uid", kStudent}};
    receive(402, other, kTeacher);
    QVERIFY(!widget->animationView()->isHandControl());
    receive(402, {{"type", 32}, {"enabled", 1}, {"uid", kSelf}}, kStudent); // not the teacher
    QVERIFY(!widget->animationView()->isHandControl());
    receive(402, {{"type", 32}, {"enabled", 1}, {"uid", kSelf}}, kTeacher);
    QVERIFY(widget->animationView()->isHandControl());
    receive(402, {{"type", 32}, {"enabled", 0}, {"uid", kSelf}}, kTeacher);
    QVERIFY(!widget->animationView()->isHandControl());
}

void TestCoursewareMessages::hostileMessagesChangeNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantMap>("data");

    // NaN makes every comparison false, so a range check written as "too small or too large" lets
    // it through. Several message types get a row for it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // atPage is a valid 1 in each of these, so what has to stop the message lies in the detail.
    auto line = [](const QString &detail) {
        return QVariantMap{{"atPage", 1}, {"classid", kClassId}, {"objecttype", 1}, {"objectdetail", detail}};
    };
    auto element = [](const QString &inner) { return QStringLiteral("{\"element\":{%1},\"version\":1}").arg(inner); };
    QTest::newRow("300 detail not JSON") << 300 << line(QStringLiteral("{{{"));
    QTest::newRow("300 detail an array") << 300 << line(QStringLiteral("[1,2,3]"));
    QTest::newRow("300 detail missing") << 300 << QVariantMap{{"atPage", 1}};
    QTest::newRow("300 page 0 (below the first)") << 300 << line(element(QStringLiteral("\"page\":0,\"ptArray\":[1],\"type\":1")));
    // Page 13 is index 12, one past the last index, 11.
    QTest::newRow("300 page past the document") << 300 << line(element(QStringLiteral("\"page\":13,\"ptArray\":[1],\"type\":1")));
    QTest::newRow("300 huge page") << 300 << line(element(QStringLiteral("\"page\":1e300,\"ptArray\":[1],\"type\":1")));
    QTest::newRow("300 no points") << 300 << line(element(QStringLiteral("\"page\":1,\"ptArray\":[],\"type\":1")));
    QTest::newRow("300 points not numbers") << 300 << line(element(QStringLiteral("\"page\":1,\"ptArray\":[\"a\",null,{}],\"type\":1")));
    // Two points do not enclose an area to fill.
    QTest::newRow("300 white board of two points")
        << 300 << line(element(QStringLiteral("\"isfill\":1,\"page\":1,\"ptArray\":[1,2],\"type\":1")));
    // A text box needs two corners, and this rect has one.
    QTest::newRow("304 text of one point") << 304 << QVariantMap{{"page", 1}, {"text", "x"}, {"rect", QVariantList{1}}};
    QTest::newRow("304 page -4") << 304 << QVariantMap{{"page", -4}, {"text", "x"}, {"rect", QVariantList{1, 2}}};
    QTest::newRow("304 page NaN") << 304 << QVariantMap{{"page", nan}, {"text", "x"}, {"rect", QVariantList{1, 2}}};
    QTest::newRow("304 rect not a list") << 304 << QVariantMap{{"page", 1}, {"text", "x"}, {"rect", "1,2"}};
    // The page of a 305 counts from 0, so -1 and 12 are the nearest values outside the document.
    QTest::newRow("305 page -1") << 305 << QVariantMap{{"page", -1}};
    QTest::newRow("305 page past the document") << 305 << QVariantMap{{"page", 12}};
    QTest::newRow("303 toPage 0") << 303 << QVariantMap{{"toPage", 0}};
    // Beyond the range of a 32-bit int, so the value has to be checked before it is converted.
    QTest::newRow("303 toPage huge") << 303 << QVariantMap{{"toPage", 4e9}};
    QTest::newRow("301 toPage 0") << 301 << QVariantMap{{"toPage", 0}, {"prePage", -1}};
    QTest::newRow("301 toPage past the document") << 301 << QVariantMap{{"toPage", 13}};
    QTest::newRow("301 toPage NaN") << 301 << QVariantMap{{"toPage", nan}};
    QTest::newRow("411 no seconds") << 411 << QVariantMap{};
    QTest::newRow("411 seconds -3") << 411 << QVariantMap{{"seconds", -3}};
    QTest::newRow("411 seconds 3601") << 411 << QVariantMap{{"seconds", 3601}};
    QTest::newRow("411 seconds NaN") << 411 << QVariantMap{{"seconds", nan}};
    QTest::newRow("502 x NaN") << 502 << QVariantMap{{"x", nan}, {"y", 0.1}, {"width", 0.1}, {"height", 0.1}, {"isOn", true}};
    QTest::newRow("502 x not a number") << 502 << QVariantMap{{"x", "a"}, {"y", 0.1}, {"width", 0.1}, {"height", 0.1}, {"isOn", true}};
    QTest::newRow("502 height missing") << 502 << QVariantMap{{"x", 0.1}, {"y", 0.1}, {"width", 0.1}, {"isOn", true}};
    QTest::newRow("502 width infinite")
        << 502 << QVariantMap{{"x", 0.1}, {"y", 0.1}, {"width", std::numeric_limits<double>::infinity()}, {"height", 0.1}, {"isOn", true}};
    QTest::newRow("402 hand control for another") << 402 << QVariantMap{{"type", 32}, {"enabled", 1}, {"uid", kStudent}};
    QTest::newRow("402 hand control without uid") << 402 << QVariantMap{{"type", 32}, {"enabled", 1}};
    QTest::newRow("702 empty") << 702 << QVariantMap{};
    QTest::newRow("503 anything") << 503 << QVariantMap{{"x", nan}};
}

void TestCoursewareMessages::hostileMessagesChangeNothing()
{
    QFETCH(int, type);
    QFETCH(QVariantMap, data);

    // The starting state is chosen so that a wrongly obeyed message shows. Page 2 is neither the
    // opening page nor the one most rows name, the shape would vanish with a clear or an undo, and
    // pen mode 1 would be lost to a mask.
    widget->gotoPage(2);
    model->addShape(shapeOf(2, {{5, 5}, {6, 6}}, 2, kTeacher));
    // addShape puts the shape straight into the model; running the page change again brings it
    // onto the board, where one shape is expected at the end.
    controller->onCoursewarePageChange(2);
    widget->setPenMode(1);
    hub->sent.clear();

    // Sent as the teacher, the sender whose messages are otherwise obeyed, so it is the content
    // and not the role that stops them.
    receive(type, data, kTeacher);

    QCOMPARE(widgetPage(), 2);
    QCOMPARE(model->getCurCoursewarePage(), 2);
    QCOMPARE(model->getCurMaterialType(), 0);
    // Each page is looked at, not just the current one, as a bad page number could also store a
    // shape somewhere out of sight.
    for (int page = 0; page < kPages; ++page)
        QCOMPARE(model->getPageShapes(page).size(), page == 2 ? 1 : 0);
    QCOMPARE(widget->pdfView()->board()->shapes().size(), 1);
    QVERIFY(!widget->tool()->isCountingDown());
    QCOMPARE(widget->getPenMode(), 1);
    QVERIFY(!widget->animationView()->isHandControl());
    QVERIFY(hub->sent.isEmpty());
}

// Builds the application object that widgets need before any is created, then runs the slots. The
// moc file is included below because a class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestCoursewareMessages)
#include "tst_coursewaremessages.moc"
