// The chat controller against a recorder of the hub's sends and the stand-in service: what goes
// out for text and picture lines, what is recorded at the service, which rows the panel gets for
// own and received lines, refused uploads and pictures, and the translate box's requests.
#include "app/OrvelAppFacade.h"
#include "controller/OrvelLiveChatController.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelImageUtils.h"
#include "http/OrvelRequest.h"
#include "model/OrvelLiveChatModel.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/chat/OrvelLiveChatView.h"

#include "DeployStandIn.h"
#include "StandInService.h"

#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace OrvelMessageType;

namespace {

// One call of the hub's sendMessage(), with its arguments as the controller passed them, so a test
// can compare the type, the whole data map and the receiver.
struct Sent
{
    int type;
    QVariantMap data;
    QString to;
};

// Carries the LIVE_MESSAGE id and is registered with the facade in init(), so what the chat
// controller sends is kept in `sent` instead of leaving the process. Sends are recorded
// synchronously, which lets a test look at `sent` straight after a call.
class RecordingHub : public OrvelController
{
public:
    RecordingHub() : OrvelController(OrvelViewIds::LIVE_MESSAGE) {}
    QString sendMessage(int type, const QVariantMap &data, const QString &to) override
    {
        sent.append({type, data, to});
        // The size is read after the append, so the first send returns "m-1" and the second "m-2";
        // the id is never empty.
        return QStringLiteral("m-%1").arg(sent.size());
    }
    QList<Sent> sent;
};

// One line handed to the panel. The three callbacks of the view share this type, so `localPath` is
// filled for left rows and stays empty for the other two sides.
struct Row
{
    QString side; // right, left, sys
    OrvelChatInfo info;
    QString localPath;
};

// A real chat view whose output callbacks write to lists instead of drawing. It attaches itself to
// the controller when built and detaches when destroyed, so a test makes the controller windowless
// simply by deleting it.
class RecordingChatView : public OrvelLiveChatView
{
public:
    RecordingChatView() { getController()->setupView(this); }
    // Goes through getController() once more, so the view has to be deleted while the controller
    // still exists; cleanup() does that before it destroys the facade's contents.
    ~RecordingChatView() override { getController()->releaseView(); }
    void addRightMessage(const OrvelChatInfo &info) override { rows.append({"right", info, QString()}); }
    void addLeftMessage(const OrvelChatInfo &info, const QString &localPath) override
    {
        rows.append({"left", info, localPath});
    }
    void addSysMessage(const OrvelChatInfo &info) override { rows.append({"sys", info, QString()}); }
    void appendTranslateText(const QString &text) override { translations << text; }
    // All three sides go into one list in order of arrival, so a test can tell that the grey line
    // came after the own picture row.
    QList<Row> rows;
    QStringList translations;
};

const QString kClassId = QStringLiteral("c-1");
const QString kPeerId = QStringLiteral("9001");

} // namespace

class TestChatController : public QObject
{
    Q_OBJECT

    StandInService standin;
    QTemporaryDir files;
    // The hub, the controller and the model are registered with the facade and are valid from
    // init() until destroy() in cleanup(); the test never deletes them itself. The view is
    // different: it belongs to the test, which deletes it.
    RecordingHub *hub = nullptr;
    OrvelLiveChatController *chat = nullptr;
    OrvelLiveChatModel *model = nullptr;
    RecordingChatView *view = nullptr;
    QString selfId;

    // Polls until at least `count` requests for the path are logged or 10 seconds have passed,
    // then demands exactly that number. With two requests logged and a count of 1 the loop ends at
    // once and the result is false, so a duplicate that is already there fails the test.
    // QTest::qWait() keeps the event loop running, which the pending requests need to make
    // progress.
    bool waitForRecords(const QString &path, int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (standin.requestsTo(path).size() < count && timer.elapsed() < 10000)
            QTest::qWait(20);
        return standin.requestsTo(path).size() == count;
    }
    // Returns as soon as there are at least `count` rows, so callers that care about surplus rows
    // compare the exact size afterwards. It reads `view`, which must not be null.
    bool waitForRows(int count)
    {
        return QTest::qWaitFor([&] { return view->rows.size() >= count; }, 10000);
    }
    // A name used again overwrites the earlier picture, as happens with pic.png in the rows of the
    // refused uploads. The files stay until the test object goes, so an upload can still read them
    // after the call returns.
    QString writePicture(const QString &name, const QSize &size = QSize(40, 30))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = files.filePath(name);
        // The format follows the real picture, whatever the name says.
        image.save(path, "PNG");
        return path;
    }
    // For members other than the student: isSelf is not set here, and init() fills in the own
    // record by hand. The uid is what the "userId" of a received message is matched with.
    void addMember(const QString &uid, const QString &nickname, int role, const QString &avatar = QString())
    {
        OrvelUserInfo user;
        user.uid = uid;
        user.nickname = nickname;
        user.role = role;
        user.avatarUrl = avatar;
        OrvelSessionData::instance().addUser(user);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY2(standin.start(), qPrintable(standin.errorString()));
        standin.trustCa();
        QVERIFY(DeployStandIn::use(standin));
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
        const StandInService::Account account = StandInService::student();
        OrvelRequest *login = OrvelHttpApi::requestStudentLogin(account.username, account.password);
        // Both spies are attached before the event loop runs again, so a quick answer cannot slip
        // past them. The wait is on onFinish and onSuccess is looked at afterwards, which relies
        // on success being signalled no later than the finish.
        QSignalSpy ok(login, &OrvelRequest::onSuccess);
        QSignalSpy done(login, &OrvelRequest::onFinish);
        QVERIFY(done.wait(15000));
        QVERIFY(!ok.isEmpty());
        // The same id goes into the session's own member record in init() and is expected back as
        // "user_id" in the record at the service.
        selfId = account.id;
    }

    // The session is filled first, then the model, the hub and the chat controller are registered.
    // The view comes after them because its constructor already asks for the controller.
    void init()
    {
        OrvelSessionData &session = OrvelSessionData::instance();
        OrvelUserInfo self;
        self.uid = selfId;
        self.nickname = QStringLiteral("Lily Chen");
        self.isSelf = true;
        self.role = OrvelRole::STUDENT;
        session.addUser(self);
        addMember(kPeerId, QStringLiteral("Alma Reyes"), OrvelRole::TEACHER);
        session.setClassId(kClassId);
        session.setInClass(true);
        OrvelAppFacade &facade = OrvelAppFacade::instance();
        model = new OrvelLiveChatModel(OrvelViewIds::LIVE_CHAT);
        facade.registerModel(model);
        hub = new RecordingHub;
        facade.registerController(hub);
        chat = new OrvelLiveChatController(OrvelViewIds::LIVE_CHAT);
        facade.registerController(chat);
        // A fixed clock makes the row times predictable: 9 hours and 5 minutes must show as
        // "09:05", with both parts padded to two digits.
        chat->setClockForTesting([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5)); });
        view = new RecordingChatView;
        // Tests count requests exactly, and the text test expects one record in each of its three
        // rows, so each test has to start from an empty request log.
        QVERIFY(standin.reset());
    }

    // The order matters: the view goes while its controller is alive, held requests are let go and
    // given time to end, and only then are the controllers and the model destroyed. The session is
    // emptied last, so members and a changed role do not carry over.
    void cleanup()
    {
        // Null after withoutAWindowNothingIsShown(), which deletes the view itself; deleting a
        // null pointer does nothing.
        delete view;
        view = nullptr;
        // The "no answer in time" row leaves a request held at the service; releasing it lets it
        // end within the wait below.
        standin.releaseHangs();
        // Let the requests still in flight finish before their receivers go.
        QTest::qWait(50);
        OrvelAppFacade::instance().destroy();
        // Objects handed to deleteLater() are destroyed here and not in some later pass of the
        // event loop, when the next test has already registered new ones under the same ids.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrvelSessionData &session = OrvelSessionData::instance();
        session.setInClass(false);
        session.removeOtherUsers();
        session.removeSelfUser();
    }

    // The service knows two kinds of sender here: "2" for a student and "1" for a teacher, and an
    // administrator is recorded as "1" too.
    void textLineGoesOutIsRecordedAndEchoed_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("userType");
        QTest::newRow("student") << int(OrvelRole::STUDENT) << "2";
        QTest::newRow("teacher") << int(OrvelRole::TEACHER) << "1";
        QTest::newRow("administrator") << int(OrvelRole::ADMIN) << "1";
    }
    void textLineGoesOutIsRecordedAndEchoed()
    {
        QFETCH(int, role);
        QFETCH(QString, userType);
        // Only the own member record changes; the role given to OrvelHelper in initTestCase()
        // stays student. The teacher row still expects "1", so the recorded user type has to
        // follow the session's member record.
        OrvelSessionData::instance().getSelfUser()->role = role;
        chat->sendTextMessage(QStringLiteral("hello"));

        // There is no wait before these checks: the send and the own row must both be done when
        // sendTextMessage() returns. Only the record at the service arrives later.
        QCOMPARE(hub->sent.size(), 1);
        QCOMPARE(hub->sent[0].type, IM_TEXT_CHAT);
        QVERIFY(hub->sent[0].to.isEmpty());
        const QVariantMap expected{{"classid", kClassId}, {"content", "hello"}, {"nickname", "Lily Chen"}};
        // The maps are compared whole, so an additional key in the message fails the test just as
        // a missing one does.
        QCOMPARE(hub->sent[0].data, expected);

        QCOMPARE(view->rows.size(), 1);
        QCOMPARE(view->rows[0].side, QString("right"));
        QCOMPARE(view->rows[0].info.chatContent, QString("hello"));
        QCOMPARE(view->rows[0].info.time, QString("09:05"));
        QCOMPARE(view->rows[0].info.chatType, int(OrvelChatInfo::Text));
        QVERIFY(view->rows[0].info.isSelf);

        QVERIFY(waitForRecords("/Public/saveChatContents", 1));
        const StandInService::Request record = standin.requestsTo("/Public/saveChatContents").first();
        QCOMPARE(record.field("class_id"), kClassId);
        QCOMPARE(record.field("content"), QString("hello"));
        QCOMPARE(record.field("msg_type"), QString("1"));
        QCOMPARE(record.field("user_id"), selfId);
        QCOMPARE(record.field("user_type"), userType);
    }

    void pictureIsEchoedUploadedThenAnnounced()
    {
        // Two dots and capitals show how the name is split: the message's type is what follows the
        // last dot, with its case kept ("JPG"), while the upload's file_name is what precedes the
        // first dot ("b").
        const QString path = writePicture(QStringLiteral("b.c.JPG"));
        chat->sendImage(path);
        // The own row shows the local file before the upload ends.
        QCOMPARE(view->rows.size(), 1);
        QCOMPARE(view->rows[0].side, QString("right"));
        QCOMPARE(view->rows[0].info.filePath, path);
        QCOMPARE(view->rows[0].info.chatType, int(OrvelChatInfo::Image));
        // Nothing may be announced yet, since the message has to carry the address that the
        // upload's answer brings.
        QVERIFY(hub->sent.isEmpty());

        QVERIFY(QTest::qWaitFor([&] { return !hub->sent.isEmpty(); }, 10000));
        QCOMPARE(hub->sent[0].type, IM_IMAGE_CHAT);
        const QVariantMap data = hub->sent[0].data;
        QCOMPARE(data.value("type").toString(), QString("JPG"));
        QCOMPARE(data.value("nickname").toString(), QString("Lily Chen"));
        const QString url = data.value("url").toString();
        QVERIFY2(url.startsWith(standin.httpBase() + "/uploads/") || url.startsWith(standin.httpsBase() + "/uploads/"),
                 qPrintable(url));

        const StandInService::Request upload = standin.requestsTo("/Public/chatPic").first();
        QCOMPARE(upload.field("file_name"), QString("b"));
        QVERIFY(waitForRecords("/Public/saveChatContents", 1));
        const StandInService::Request record = standin.requestsTo("/Public/saveChatContents").first();
        QCOMPARE(record.field("msg_type"), QString("2"));
        QCOMPARE(record.field("content"), url);
        // Still the one row from the start: finishing the upload must not add a second own row.
        QCOMPARE(view->rows.size(), 1);
    }

    void refusedUploadShowsOneGreyLineOnly_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("answer not JSON") << "html";
        QTest::newRow("service error 500") << "500";
        QTest::newRow("address not http") << "file-url";
        QTest::newRow("no answer in time") << "hang";
    }
    // Each fault ends the same way: the own picture row stays, one grey line follows it, and
    // neither the class nor the chat record hears of the picture.
    void refusedUploadShowsOneGreyLineOnly()
    {
        QFETCH(QString, fault);
        // Faults are set on the full request path, while setAnswerData() and requestsTo() are
        // given the part from /Public on.
        const QString path = QStringLiteral("/new/NV1/Public/chatPic");
        if (fault == "file-url")
            QVERIFY(standin.setAnswerData("/Public/chatPic", QJsonObject{{"url", "file:///etc/passwd"}}));
        else if (fault == "hang")
            QVERIFY(standin.setFault(QJsonObject{{"path", path}, {"hang", true}}));
        else
            QVERIFY(standin.setNamedFailure(fault, path));
        // Lets the row without an answer give up after 300 ms, far inside the 10 seconds that
        // waitForRows() allows.
        chat->setUploadTimeoutForTesting(300);

        chat->sendImage(writePicture(QStringLiteral("pic.png")));
        QVERIFY(waitForRows(2));
        // Time for a second grey line, a late send or a record to turn up before the exact counts
        // are checked.
        QTest::qWait(100);
        QCOMPARE(view->rows.size(), 2);
        QCOMPARE(view->rows[1].side, QString("sys"));
        QCOMPARE(view->rows[1].info.chatContent, QString("Picture send fail"));
        QCOMPARE(view->rows[1].info.chatType, int(OrvelChatInfo::System));
        QVERIFY(hub->sent.isEmpty());
        QCOMPARE(standin.requestsTo("/Public/saveChatContents").size(), 0);
    }

    // The name ends in .png but the content is plain text, so the refusal has to rest on the
    // content. It comes before the echo: the single row is the grey line, with no own picture row
    // ahead of it.
    void ownFileThatIsNoPictureIsNotUploaded()
    {
        const QString path = files.filePath(QStringLiteral("notes.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        file.close();
        chat->sendImage(path);
        QCOMPARE(view->rows.size(), 1);
        QCOMPARE(view->rows[0].info.chatContent, QString("Picture send fail"));
        QTest::qWait(100);
        QCOMPARE(standin.requestsTo("/Public/chatPic").size(), 0);
    }

    void receivedLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("content");
        const QString longText(5000, QLatin1Char('x'));
        QTest::newRow("text") << IM_TEXT_CHAT << kPeerId << QVariantMap{{"content", "hi"}, {"nickname", "Alma"}} << true
                              << "hi";
        QTest::newRow("markup stays text") << IM_TEXT_CHAT << kPeerId
                                           << QVariantMap{{"content", "<b>x</b>"}, {"nickname", "Alma"}} << true
                                           << "<b>x</b>";
        // 5000 characters are cut to the first 4000 and an ellipsis is added, which makes 4001 in
        // the row. The message has no nickname, yet the row still shows the member's.
        QTest::newRow("over the cap") << IM_TEXT_CHAT << kPeerId << QVariantMap{{"content", longText}} << true
                                      << longText.left(4000) + QChar(0x2026);
        // No member of the session has the id 404, so the line is dropped without a row.
        QTest::newRow("unknown sender") << IM_TEXT_CHAT << "404" << QVariantMap{{"content", "hi"}} << false << "";
        QTest::newRow("picture http") << IM_IMAGE_CHAT << kPeerId
                                      << QVariantMap{{"url", "http://h/a.png"}, {"type", "png"}} << true
                                      << "http://h/a.png";
        QTest::newRow("picture file:") << IM_IMAGE_CHAT << kPeerId
                                       << QVariantMap{{"url", "file:///etc/passwd"}, {"type", "png"}} << false << "";
        QTest::newRow("picture ftp:") << IM_IMAGE_CHAT << kPeerId
                                      << QVariantMap{{"url", "ftp://h/a.png"}, {"type", "png"}} << false << "";
        QTest::newRow("picture empty") << IM_IMAGE_CHAT << kPeerId << QVariantMap{{"type", "png"}} << false << "";
        // Neither text nor picture: the controller must decline the type when asked and also
        // ignore the message if it is delivered all the same.
        QTest::newRow("other type") << 3 << kPeerId << QVariantMap{{"content", "hi"}} << false << "";
    }
    void receivedLines()
    {
        QFETCH(int, type);
        QFETCH(QString, sender);
        QFETCH(QVariantMap, data);
        QFETCH(bool, shown);
        QFETCH(QString, content);
        QCOMPARE(chat->isHandleMessage(type), type == IM_TEXT_CHAT || type == IM_IMAGE_CHAT);
        // Called for declined types too, so the controller cannot rely on its caller having asked
        // isHandleMessage() first.
        chat->onRcvMessage(type, data, QVariantMap{{"userId", sender}});
        QCOMPARE(view->rows.size(), shown ? 1 : 0);
        if (!shown)
            return;
        const Row row = view->rows[0];
        QCOMPARE(row.side, QString("left"));
        QCOMPARE(row.info.chatContent, content);
        // The member record's name, not the one the message carries.
        QCOMPARE(row.info.nickname, QString("Alma Reyes"));
        QVERIFY(!row.info.isSelf);
        QCOMPARE(row.info.time, QString("09:05"));
    }

    // `type` belongs to the first message only; the second is sent with "png" in each row. In
    // "type climbs out" the address is the same and the types differ, yet one file is expected, so
    // the path must depend on the address and not on the type.
    void receivedPictureCachePaths_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("otherUrl");
        QTest::addColumn<bool>("sameFile");
        // The last part of both addresses is x.png; a cache name made from that part alone would
        // let one picture stand in for the other.
        QTest::newRow("same name, two hosts") << "http://a/p/x.png" << "png" << "http://b/p/x.png" << false;
        QTest::newRow("type climbs out") << "http://a/p/x.png" << "../x" << "http://a/p/x.png" << true;
        QTest::newRow("same url twice") << "https://a/x.jpg" << "jpg" << "https://a/x.jpg" << true;
    }
    void receivedPictureCachePaths()
    {
        QFETCH(QString, url);
        QFETCH(QString, type);
        QFETCH(QString, otherUrl);
        QFETCH(bool, sameFile);
        chat->onRcvMessage(IM_IMAGE_CHAT, {{"url", url}, {"type", type}}, {{"userId", kPeerId}});
        chat->onRcvMessage(IM_IMAGE_CHAT, {{"url", otherUrl}, {"type", "png"}}, {{"userId", kPeerId}});
        QCOMPARE(view->rows.size(), 2);
        // Canonical paths are compared so that symbolic links or a different spelling of the
        // temporary directory do not matter. Each picture's parent must be that directory itself,
        // not one above or below it.
        const QString temp = QFileInfo(OrvelHelper::getTempPath()).canonicalFilePath();
        for (const Row &row : view->rows) {
            QCOMPARE(QFileInfo(QFileInfo(row.localPath).absolutePath()).canonicalFilePath(), temp);
            QVERIFY(!QFileInfo(row.localPath).fileName().contains(type == "../x" ? "x.png../x" : "x.pngpng"));
        }
        QCOMPARE(view->rows[0].localPath == view->rows[1].localPath, sameFile);
    }

    void translation_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("translations");
        QTest::addColumn<QString>("sysLine");
        QTest::newRow("200") << "" << QStringList{"[translated] hi"} << "";
        QTest::newRow("service error") << "500" << QStringList{} << "translate error";
        QTest::newRow("not JSON") << "html" << QStringList{} << "translate error";
    }
    void translation()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, translations);
        QFETCH(QString, sysLine);
        if (!failure.isEmpty())
            QVERIFY(standin.setNamedFailure(failure, "/new/NV1/Message/translate"));
        chat->translate(QStringLiteral("hi"));
        // Made while the first request is open, so it must be dropped, not queued: further down
        // there is one request, and its text is "hi".
        chat->translate(QStringLiteral("second, while pending"));
        // Waits for either outcome, a translation or a grey line, so a wrong result shows up in
        // the comparisons below and not as a timeout.
        QVERIFY(QTest::qWaitFor([&] { return !view->translations.isEmpty() || !view->rows.isEmpty(); }, 10000));
        QCOMPARE(view->translations, translations);
        // With no rows this compares a null string with "", which Qt treats as equal, so the
        // successful row passes.
        QCOMPARE(view->rows.isEmpty() ? QString() : view->rows[0].info.chatContent, sysLine);
        QCOMPARE(standin.requestsTo("/Message/translate").size(), 1);
        QCOMPARE(standin.requestsTo("/Message/translate").first().field("q"), QString("hi"));

        // Idle again: the next translation goes out.
        chat->translate(QStringLiteral("again"));
        // Two requests in all, "hi" and "again"; had the dropped text been kept for later, there
        // would be a third. This must hold after a failed translation as well, so an error has to
        // end the pending state too.
        QVERIFY(waitForRecords("/Message/translate", 2));
    }

    // The download signal is emitted by hand, so no network is involved. The same signal is sent
    // outside and then inside the class with one spy, which shows that the class state alone makes
    // the difference.
    void downloadsReachTheModelOnlyInClass()
    {
        OrvelChatInfo line;
        // For a picture the content is its address, equal to the first argument of the signal
        // below; that is how the finished download finds its row.
        line.chatContent = QStringLiteral("http://h/a.png");
        line.chatType = OrvelChatInfo::Image;
        model->appendLine(line);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        OrvelSessionData::instance().setInClass(false);
        emit OrvelImageUtils::instance().onImageDownload("http://h/a.png", "/tmp/a.png");
        QCOMPARE(changed.count(), 0);
        OrvelSessionData::instance().setInClass(true);
        emit OrvelImageUtils::instance().onImageDownload("http://h/a.png", "/tmp/a.png");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model->data(model->index(0), Qt::UserRole).value<OrvelChatInfo>().filePath, QString("/tmp/a.png"));
    }

    // With the view released, sending and recording must go on and a received line must pass
    // without touching a view. The single entry in `sent` is the own line; the received one is not
    // sent on.
    void withoutAWindowNothingIsShown()
    {
        delete view;
        view = nullptr;
        chat->sendTextMessage(QStringLiteral("still sent"));
        chat->onRcvMessage(IM_TEXT_CHAT, {{"content", "hi"}}, {{"userId", kPeerId}});
        QCOMPARE(hub->sent.size(), 1);
        QVERIFY(waitForRecords("/Public/saveChatContents", 1));
    }
};

QTEST_MAIN(TestChatController)
#include "tst_chatcontroller.moc"
