/*
 * Runs one class member without a user interface, as a chain of callbacks. start() signs in, the
 * answer leads to the class request, and its answer fills the session data and enters the class.
 * Standard input is read only after the message engines are connected; each line then becomes an
 * engine command, a drawn shape or a plain message. Events and errors leave as JSON lines on
 * standard output. The end of input, a forced quit and a fatal error meet in finish(), which
 * leaves the class and sets the exit code.
 */
#include "PeerMember.h"

#include "PeerLive.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelLiveCoursewareController.h"
#include "controller/OrvelLiveMessageController.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "model/OrvelPaintShape.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/common/OrvelMessagePresenter.h"

#include "IOvLiveImEngine.h"
#include "NxEventDispatcher.h"
#include "OvLiveEngineManager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Tells the calling process how the run ended: 0 when input ran out, 3 when the member was forced
// out of the class, 4 when fail() ended the run.
constexpr int kExitDone = 0;
constexpr int kExitForced = 3;
constexpr int kExitFailed = 4;
constexpr int kMaxLineBytes = 1 << 20; // a longer stdin line is refused, not buffered forever

// Lets an id arrive as text or as a number: 42 and "42" both give "42". A missing key, null or any
// other kind gives an empty string, which callers treat as absent.
QString textOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toVariant().toLongLong());
    return QString();
}

QJsonObject lineOf(const char *name)
{
    return QJsonObject{{QStringLiteral("event"), QString::fromLatin1(name)}};
}

} // namespace

PeerMember::PeerMember(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    OrvelHelper::setRoleTypeForTesting(options.role);
    // Texts meant for a message box come out as "box" lines, so whoever reads the output can see
    // them.
    OrvelMessagePresenter::setHandlerForTesting([](QWidget *, const QString &title, const QString &text) {
        QJsonObject line = lineOf("box");
        line.insert(QStringLiteral("title"), title);
        line.insert(QStringLiteral("text"), text);
        print(line);
    });
    NxEventDispatcher &bus = NxEventDispatcher::instance();
    bus.registEventHandle(OrvelEvents::MESSAGE_SEND_SUCCESS,
                          NxEventHandle{QStringLiteral("peer-confirmed"), [](const QString &, const NxAny &any) {
                                            QJsonObject line = lineOf("confirmed");
                                            line.insert(QStringLiteral("uuid"), nxAnyValue<QString>(any));
                                            print(line);
                                        }});
    bus.registEventHandle(OrvelEvents::FORCE_QUIT_CLASS,
                          NxEventHandle{QStringLiteral("peer-force-quit"), [this](const QString &, const NxAny &) {
                                            print(lineOf("force-quit"));
                                            OrvelSessionData::instance().setInClass(false);
                                            // finish() shuts down the message hub, so it waits for
                                            // the next turn of the event loop instead of running
                                            // inside the event's own dispatch.
                                            QTimer::singleShot(0, this, [this] { finish(kExitForced); });
                                        }});
}

PeerMember::~PeerMember() = default;

// Compact JSON escapes line breaks inside strings, so one event is exactly one line for the
// reader.
void PeerMember::print(const QJsonObject &line)
{
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    fwrite(text.constData(), 1, size_t(text.size()), stdout);
    // Output to a pipe is buffered in blocks; without the flush a reader waiting for an event such
    // as "ready" could wait for a long time.
    fflush(stdout);
}

// For errors that end the run. Mistakes in a single input line print an error in handleLine()
// instead and leave the peer running.
void PeerMember::fail(const QString &step, int errType, int errCode, const QString &error)
{
    QJsonObject line = lineOf("error");
    line.insert(QStringLiteral("step"), step);
    line.insert(QStringLiteral("errType"), errType);
    line.insert(QStringLiteral("errCode"), errCode);
    line.insert(QStringLiteral("text"), error);
    print(line);
    finish(kExitFailed);
}

void PeerMember::start()
{
    // Any other value leaves the manager's engine type as it is.
    if (m_options.liveEngineType == 1 || m_options.liveEngineType == 2)
        OvLiveEngineManager::instance().setLiveEngineType(m_options.liveEngineType);
    signIn();
}

// The role picks the login request, and any role other than teacher or admin signs in as a
// student. The answers share one path from here on.
void PeerMember::signIn()
{
    switch (m_options.role) {
    case OrvelRole::TEACHER:
        m_request = OrvelHttpApi::requestTeacherLogin(m_options.user, m_options.password);
        break;
    case OrvelRole::ADMIN:
        m_request = OrvelHttpApi::requestUserLogin(m_options.user, m_options.password);
        break;
    default:
        m_request = OrvelHttpApi::requestStudentLogin(m_options.user, m_options.password);
        break;
    }
    connect(m_request, &OrvelRequest::onSuccess, this, &PeerMember::onSignedIn);
    connect(m_request, &OrvelRequest::onFail, this,
            [this](int t, int c, const QString &e) { fail("sign-in", t, c, e); });
}

void PeerMember::onSignedIn(const QString &response)
{
    // Broken JSON or a missing "data" object gives an empty object rather than an error, so the
    // check for an empty id below catches those answers too.
    const QJsonObject data
        = QJsonDocument::fromJson(response.toUtf8()).object().value(QStringLiteral("data")).toObject();
    m_uid = textOf(data, "id");
    if (m_uid.isEmpty()) {
        fail("sign-in", 0, 0, QStringLiteral("answer without a user"));
        return;
    }
    OrvelSessionData &store = OrvelSessionData::instance();
    OrvelUserInfo self;
    self.uid = m_uid;
    self.nickname = textOf(data, "nickname");
    self.role = m_options.role;
    self.isSelf = true;
    // An earlier own record goes first, so the store does not keep two after another sign-in.
    store.removeSelfUser();
    store.addUser(self);
    QJsonObject line = lineOf("signed-in");
    line.insert(QStringLiteral("uid"), m_uid);
    print(line);
    fetchClass();
}

void PeerMember::fetchClass()
{
    m_request = OrvelHttpApi::requestClassInfo(m_options.classId);
    connect(m_request, &OrvelRequest::onSuccess, this, &PeerMember::onClassInfo);
    connect(m_request, &OrvelRequest::onFail, this, [this](int t, int c, const QString &e) { fail("class", t, c, e); });
}

// Rebuilds the member list from the answer, then stores the keys and the class id. All of this has
// to be in the session data before enterClass(), which reads the class id back from there.
void PeerMember::onClassInfo(const QString &response)
{
    const QJsonObject data
        = QJsonDocument::fromJson(response.toUtf8()).object().value(QStringLiteral("data")).toObject();
    OrvelSessionData &store = OrvelSessionData::instance();
    store.removeOtherUsers();
    QJsonArray members;
    auto addMember = [&](const QString &uid, int role, const QString &nickname) {
        if (uid.isEmpty())
            return;
        // The printed list includes the peer itself, although its stored record is left alone just
        // below.
        members.append(QJsonObject{{QStringLiteral("uid"), uid}, {QStringLiteral("role"), role}});
        if (uid == m_uid)
            return; // the own record stays as signed in
        OrvelUserInfo user;
        user.uid = uid;
        user.role = role;
        user.nickname = nickname;
        store.addUser(user);
    };
    const QJsonObject teacher = data.value(QStringLiteral("teacher")).toObject();
    addMember(textOf(teacher, "tid"), OrvelRole::TEACHER, textOf(teacher, "nickname"));
    for (const QJsonValue &v : data.value(QStringLiteral("students")).toArray())
        addMember(textOf(v.toObject(), "id"), OrvelRole::STUDENT, textOf(v.toObject(), "nickname"));
    for (const QJsonValue &v : data.value(QStringLiteral("rtc_sdk_info_list")).toArray()) {
        const QJsonObject keys = v.toObject();
        // The number tells whose keys the entry carries; entries with a number other than 2 or 5
        // are skipped.
        const int sdk = keys.value(QStringLiteral("rtc_sdk_type")).toInt();
        if (sdk == 2)
            store.setAgoraKeys({textOf(keys, "rtm_token"), textOf(keys, "media_key")});
        else if (sdk == 5)
            store.setTencentKeys({textOf(keys, "sig_key"), textOf(keys, "media_key")});
    }
    // An answer without a class id falls back to the one given in the options.
    const QString classId = textOf(data, "class_id").isEmpty() ? m_options.classId : textOf(data, "class_id");
    QJsonObject line = lineOf("class");
    line.insert(QStringLiteral("classId"), classId);
    line.insert(QStringLiteral("members"), members);
    print(line);
    store.setClassId(classId);
    store.setInClass(true);
    enterClass();
}

// Starts messaging and the live session side by side, then polls until the message engines are
// connected. The result of the live join is not awaited or checked here: a refused join prints its
// own error, and messages still work.
void PeerMember::enterClass()
{
    m_hub = std::make_unique<OrvelLiveMessageController>();
    m_hub->addMessageHandler(this);
    m_hub->onInvalidated();
    m_live = std::make_unique<PeerLive>(m_uid, OrvelSessionData::instance().getClassId());
    // These run before the first join, when no engine is attached yet. Sound commands are kept for
    // it, but one such as "mute-mic" is answered with an error unless an earlier "join" command
    // has attached an engine.
    for (const QJsonObject &command : qAsConst(m_options.engineCommands))
        m_live->command(command);
    m_live->join();
    QStringList keys{QString::fromLatin1(OrvelLiveMessageController::MQTT_IM),
                     QString::fromLatin1(OrvelLiveMessageController::TENCENT_IM)};
    // The third message engine is waited for only with live engine type 1; with type 2 the peer is
    // ready after two.
    if (OvLiveEngineManager::instance().getCurEngineType() == OV_LIVE_ENGINE_TYPE_1)
        keys << QString::fromLatin1(OrvelLiveMessageController::AGORA_RTM_IM);
    // Ready once every engine of the class is signed in; until then stdin waits.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, keys, poll] {
        if (!m_hub || !m_hub->isActive())
            return;
        for (const QString &key : keys) {
            IOvLiveImEngine *e = m_hub->engine(key);
            if (!e || !e->isConnected())
                return;
        }
        // The timer is still delivering its own timeout here, so it must not be deleted directly.
        poll->deleteLater();
        m_ready = true;
        print(lineOf("ready"));
        // Creating the notifier only now keeps early input waiting in the pipe, and means
        // handleLine() can count on the hub being there.
        m_stdin = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_stdin.get(), &QSocketNotifier::activated, this, &PeerMember::onStdin);
    });
    poll->start(20);
}

// A read ends wherever the data does, not at a line end, so the rest is carried over in m_pending.
// If "A\nB" arrives, A is handled at once and B waits for its newline or for the end of input.
void PeerMember::onStdin()
{
    char buffer[65536];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // A closed input stays readable, so the notifier would keep firing while finish() waits to
        // exit.
        m_stdin->setEnabled(false);
        // The last line counts even without a newline at its end.
        if (!m_pending.trimmed().isEmpty())
            handleLine(m_pending);
        m_pending.clear();
        finish(kExitDone);
        return;
    }
    m_pending.append(buffer, int(n));
    int end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (!line.trimmed().isEmpty())
            handleLine(line);
    }
    // Checked after the complete lines are taken out, so only an unfinished line counts against
    // the limit: many short lines in one read pass, and a rest of exactly 1048576 bytes is still
    // accepted.
    if (m_pending.size() > kMaxLineBytes) {
        fail("input", 0, 0, QStringLiteral("input line too long"));
        m_pending.clear();
    }
}

// The keys are tried in a fixed order: "engine", then "shape", then "type". A line with both
// "engine" and "type" is therefore an engine command and sends no message.
void PeerMember::handleLine(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    const QJsonObject in = doc.object();
    if (error.error == QJsonParseError::NoError && in.value(QStringLiteral("engine")).isString()) {
        if (m_live)
            m_live->command(in);
        return;
    }
    if (error.error == QJsonParseError::NoError && in.value(QStringLiteral("shape")).isObject()) {
        sendShape(in.value(QStringLiteral("shape")).toObject());
        return;
    }
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !in.value(QStringLiteral("type")).isDouble()) {
        QJsonObject line = lineOf("error");
        line.insert(QStringLiteral("step"), QStringLiteral("input"));
        line.insert(QStringLiteral("text"),
                    QStringLiteral("expected {\"type\": number, \"data\": {...}, \"receiver\": text}"));
        print(line);
        return;
    }
    // Only "type" is required. Missing "data" goes out as an empty map and a missing "receiver" as
    // an empty string.
    const QString uuid = m_hub->sendMessage(in.value(QStringLiteral("type")).toInt(),
                                            in.value(QStringLiteral("data")).toObject().toVariantMap(),
                                            in.value(QStringLiteral("receiver")).toString());
    QJsonObject line = lineOf("sent");
    line.insert(QStringLiteral("type"), in.value(QStringLiteral("type")).toInt());
    line.insert(QStringLiteral("uuid"), uuid);
    print(line);
}

// A drawn shape, sent as the program's own courseware controller sends one: 304 for a text
// (type 100), 300 for any other type.
void PeerMember::sendShape(const QJsonObject &in)
{
    OrvelPaintShape shape;
    shape.userId = m_uid;
    // Each field has a default, so {"shape":{}} is accepted: type 1 with no points, red, size 3,
    // page 0, sent as a line.
    shape.type = in.value(QStringLiteral("type")).toInt(1);
    for (const QJsonValue &p : in.value(QStringLiteral("points")).toArray()) {
        const QJsonArray xy = p.toArray();
        // A missing coordinate reads as 0, so [5] becomes the point (5, 0).
        shape.points.append(QPoint(xy.at(0).toInt(), xy.at(1).toInt()));
    }
    shape.color = QColor(in.value(QStringLiteral("color")).toString(QStringLiteral("#ff0000")));
    shape.size = in.value(QStringLiteral("size")).toInt(3);
    shape.page = in.value(QStringLiteral("page")).toInt();
    shape.text = in.value(QStringLiteral("text")).toString();
    const bool text = shape.type == OrvelLiveCoursewareController::kTextShape;
    const int type = text ? OrvelMessageType::IM_PAINT_TEXT : OrvelMessageType::IM_PAINT_LINE;
    const QString uuid = m_hub->sendMessage(type,
                                            text ? OrvelLiveCoursewareController::textMessage(shape)
                                                 : OrvelLiveCoursewareController::lineMessage(shape),
                                            QString());
    QJsonObject line = lineOf("sent");
    line.insert(QStringLiteral("type"), type);
    line.insert(QStringLiteral("uuid"), uuid);
    print(line);
}

// Several causes can end the run at nearly the same time; the first call wins and its exit code
// stands. If a forced quit gets here first, the end of input 50 ms later changes nothing and the
// code stays 3.
void PeerMember::finish(int code)
{
    if (m_finishing)
        return;
    m_finishing = true;
    if (m_live)
        m_live->leave();
    if (m_hub)
        m_hub->disponse();
    OrvelSessionData::instance().setInClass(false);
    // Let the engines say goodbye to the broker before the process ends.
    QTimer::singleShot(200, qApp, [code] { QCoreApplication::exit(code); });
}

// Nothing to do here: the poll in enterClass() asks each engine whether it is connected, because
// one login does not make the peer ready.
void PeerMember::onImLoginSuccess()
{ }

void PeerMember::onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender)
{
    QJsonObject line = lineOf("message");
    line.insert(QStringLiteral("type"), type);
    line.insert(QStringLiteral("data"), QJsonObject::fromVariantMap(data));
    line.insert(QStringLiteral("sender"), QJsonObject::fromVariantMap(sender));
    print(line);
}

// Gives an empty string instead of a uuid before the class is entered, when there is no hub to
// send through.
QString PeerMember::sendMessage(int type, const QVariantMap &data, const QString &to)
{
    return m_hub ? m_hub->sendMessage(type, data, to) : QString();
}

bool PeerMember::isHandleMessage(int)
{
    return true; // the peer shows everything the hub accepts
}
