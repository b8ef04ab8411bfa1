/*
 * Runs the teacher's schedule window: it loads the day's class list and class details, tracks the
 * clock-in state and opens web pages that need a sign-in token. setupView binds a window, starts a
 * repeating timer and sends the first requests; releaseView undoes the binding. Answers go into
 * the model first and then to the window, if one is bound. A request pointer that is not null
 * means that request is under way, so its handlers clear the pointer before anything else can be
 * asked. Clock-ins are the exception and are kept in a list, since several may overlap.
 */
#include "controller/OrvelTeaScheduleController.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "model/OrvelTeaScheduleModel.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelSessionData.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/OrvelWebOpener.h"
#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QtDebug>
#include <algorithm>

namespace {
// Both values are shared by all controllers in the process. The check interval is read when
// setupView creates the timer, the request limit each time a list or detail request is sent.
int g_checkIntervalMs = OrvelTeaScheduleController::kCheckIntervalMs;
int g_requestLimitMs = OrvelTeaScheduleController::kRequestLimitMs;

// Text that is not a JSON object, or has no "data", gives an undefined value rather than an error;
// the callers' toObject() or toArray() then turns it into an empty object or array.
QJsonValue dataOf(const QString &response)
{
    return QJsonDocument::fromJson(response.toUtf8()).object().value(QLatin1String("data"));
}

// A value placed into a link's query: percent-encoded, so that it cannot add fields or change the
// address. Hex tokens and numeric ids stay as they are.
QString queryValue(const QString &text)
{
    // The encoded bytes are plain ASCII, so fromLatin1 loses nothing: "a&b" becomes "a%26b", and
    // other characters are encoded from their UTF-8 bytes.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Sent as the data of APP_LOGOUT_EVENT when the class list request is refused.
const QString kOrvelLogin = QString::fromLatin1(OrvelViewIds::LOGIN);
} // namespace

OrvelTeaScheduleController::OrvelTeaScheduleController(const QString &name)
    : OrvelController(name)
{
    model = dynamic_cast<OrvelTeaScheduleModel *>(getModel());
}

OrvelTeaScheduleController::~OrvelTeaScheduleController()
{
    // The timer is created without a parent, so nothing else frees it. After releaseView the
    // pointer is null and this does nothing.
    delete checkTimer;
}

void OrvelTeaScheduleController::setCheckIntervalForTesting(int ms)
{
    // A value of 0 or less restores the default. A timer that is already running keeps its old
    // interval until the view is released and set up again.
    g_checkIntervalMs = ms > 0 ? ms : kCheckIntervalMs;
}

void OrvelTeaScheduleController::setRequestLimitForTesting(int ms)
{
    g_requestLimitMs = ms > 0 ? ms : kRequestLimitMs;
}

void OrvelTeaScheduleController::registerHandlers(bool on)
{
    // The same table serves for adding and removing, so an event added here is also dropped on
    // release. Both size events share one handler, which tells them apart by name.
    setEventHandlers<OrvelTeaScheduleController>(
        this,
        {{OrvelEvents::SCHEDULE_SHOW_MIN, &OrvelTeaScheduleController::onScheduleShowSize},
         {OrvelEvents::SCHEDULE_SHOW_MAX, &OrvelTeaScheduleController::onScheduleShowSize},
         {OrvelEvents::REFRESH_SCHEDULE, &OrvelTeaScheduleController::onRefreshSchedule}},
        on);
}

void OrvelTeaScheduleController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
    // The cast gives null for a view of another type; the code below therefore checks window
    // before each use.
    window = dynamic_cast<OrvelTeaScheduleWidget *>(v);
    registerHandlers(true);

    // A second setupView without a release in between keeps the running timer instead of starting
    // another.
    if (!checkTimer) {
        checkTimer = new QTimer();
        connect(checkTimer, &QTimer::timeout, this, &OrvelTeaScheduleController::onCheckTimer);
        checkTimer->start(g_checkIntervalMs);
    }

    if (const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser()) {
        if (window)
            window->setName(self->nickname);
        if (!self->avatarUrl.isEmpty()) {
            OrvelImageUtils &images = OrvelImageUtils::instance();
            // An empty result means the picture is not at hand yet; onAvatarDownload then finishes
            // the job.
            if (!images.getImage(self->avatarUrl, self->avatarLocalPath).isEmpty()) {
                OrvelIniValue::setNormalValue(QStringLiteral("app/avatar"), self->avatarLocalPath);
                if (window)
                    window->setAvatar(self->avatarLocalPath);
            } else {
                // releaseView leaves this connection in place, so a later setupView may reach this
                // line while it still exists. Without UniqueConnection the slot would then run
                // twice for one download.
                connect(&images, &OrvelImageUtils::onImageDownload, this, &OrvelTeaScheduleController::onAvatarDownload,
                        Qt::UniqueConnection);
            }
        }
    }

    // Asked at once, so the window need not wait a full interval for its first data.
    requestClassList();
    checkClockStatus();
}

void OrvelTeaScheduleController::releaseView()
{
    OrvelController::releaseView();
    if (checkTimer) {
        checkTimer->stop();
        // deleteLater keeps the timer alive until control is back in the event loop, which matters
        // if the release happens inside its own timeout. The null pointer lets the next setupView
        // create a new one.
        checkTimer->deleteLater();
        checkTimer = nullptr;
    }
    registerHandlers(false);
    // Requests under way are not stopped here. Their answers still update the model, and the null
    // window keeps them from touching a view that is gone.
    window = nullptr;
}

void OrvelTeaScheduleController::onCheckTimer()
{
    if (!window)
        return;
    // The list is asked for on ticks 0, kListEveryTicks, twice that and so on, while the clock
    // state is checked on every tick. Binding and releasing a view do not reset the count.
    if (tickCount % kListEveryTicks == 0)
        requestClassList();
    ++tickCount;
    checkClockStatus();
}

void OrvelTeaScheduleController::showClockStatus()
{
    if (window && model)
        window->setClockStatus(model->getClockStatus());
}

void OrvelTeaScheduleController::checkClockStatus()
{
    // Once the model says CLOCKED_IN there is nothing left to ask, so the ticks just show the
    // state again.
    if (model && model->getClockStatus() == OrvelTeaScheduleModel::CLOCKED_IN) {
        showClockStatus();
        return;
    }
    if (clockCheckRequest) {
        // A check that has not answered by the next step is given up; that step sends none.
        OrvelRequest *stale = clockCheckRequest;
        // The pointer is cleared and the signals cut before quit(), because a late answer would
        // run a handler that nulls clockCheckRequest, which might by then belong to a newer check.
        // With a silent service, one step sends, the next drops, the third sends again.
        clockCheckRequest = nullptr;
        stale->disconnect(this);
        stale->quit();
        return;
    }
    clockCheckRequest = OrvelHttpApi::requestCheckClock();
    connect(clockCheckRequest, &OrvelRequest::onSuccess, this, &OrvelTeaScheduleController::onTeaClockStatusSuccess);
    connect(clockCheckRequest, &OrvelRequest::onFail, this, &OrvelTeaScheduleController::onTeaClockStatusFail);
}

void OrvelTeaScheduleController::onTeaClockStatusSuccess(const QString &response)
{
    clockCheckRequest = nullptr;
    const QJsonObject data = dataOf(response).toObject();
    // Clocking in counts as possible unless the answer says otherwise. The comparison is strict:
    // only a JSON true in has_checked_in means clocked in, not 1 or "true", and it takes
    // precedence over attendance being "disable".
    int state = OrvelTeaScheduleModel::CLOCK_POSSIBLE;
    if (data.value(QLatin1String("has_checked_in")) == QJsonValue(true))
        state = OrvelTeaScheduleModel::CLOCKED_IN;
    else if (data.value(QLatin1String("attendance")) == QJsonValue(QStringLiteral("disable")))
        state = OrvelTeaScheduleModel::CLOCK_NOT_AVAILABLE;
    qInfo() << "OrvelTeaScheduleController::onTeaClockStatusSuccess state:" << state;
    if (model)
        model->setClockStatus(state);
    showClockStatus();
}

void OrvelTeaScheduleController::onTeaClockStatusFail(int errType, int errCode, const QString &err)
{
    clockCheckRequest = nullptr;
    qCritical() << "OrvelTeaScheduleController::onTeaClockStatusFail errType: " << errType << ", errCode: " << errCode
                << ", err: " << err;
}

void OrvelTeaScheduleController::clockIn()
{
    // A clock-in still on its way is not refused: each click sends one.
    OrvelRequest *request = OrvelHttpApi::requestClockIn();
    // Kept so that isClockInPending can tell whether any click is still unanswered.
    clockInRequests.append(request);
    connect(request, &OrvelRequest::onSuccess, this, &OrvelTeaScheduleController::onTeaClockSuccess);
    connect(request, &OrvelRequest::onFail, this, &OrvelTeaScheduleController::onTeaClockFail);
}

bool OrvelTeaScheduleController::isClockInPending() const
{
    // Entries are QPointers, which turn null when their request is destroyed, so a request that
    // vanished without an answer no longer counts as pending.
    return std::any_of(clockInRequests.cbegin(), clockInRequests.cend(),
                       [](const QPointer<OrvelRequest> &request) { return !request.isNull(); });
}

void OrvelTeaScheduleController::forgetClockIn(QObject *request)
{
    // Removes the answered request and, in the same pass, entries whose request no longer exists.
    clockInRequests.erase(std::remove_if(clockInRequests.begin(), clockInRequests.end(),
                                         [request](const QPointer<OrvelRequest> &r) { return r.isNull() || r == request; }),
                          clockInRequests.end());
}

void OrvelTeaScheduleController::onTeaClockSuccess(const QString &)
{
    // sender() is the request whose signal is being handled, which is how one of several
    // overlapping clock-ins is picked out. It is valid only while the slot runs from that signal.
    forgetClockIn(sender());
    if (model)
        model->setClockStatus(OrvelTeaScheduleModel::CLOCKED_IN);
    showClockStatus();
}

void OrvelTeaScheduleController::onTeaClockFail(int errType, int errCode, const QString &err)
{
    forgetClockIn(sender());
    // The teacher sees the error text as it came with the failure. The model is left alone, so the
    // shown clock state does not change.
    OrvelMessagePresenter::information(nullptr, tr("Tips"), err);
    qCritical() << "OrvelTeaScheduleController::onTeaClockFail errType: " << errType << ", errCode: " << errCode
                << ", err: " << err;
}

void OrvelTeaScheduleController::requestClassList()
{
    // Binding, timer ticks and REFRESH_SCHEDULE can all ask at nearly the same time; while one
    // request is under way the others are dropped, as its answer will serve them too.
    if (classListRequest)
        return;
    classListRequest = OrvelHttpApi::requestScheduleByDay();
    connect(classListRequest, &OrvelRequest::onSuccess, this, &OrvelTeaScheduleController::onClassListRequestSuccess);
    connect(classListRequest, &OrvelRequest::onFail, this, &OrvelTeaScheduleController::onClassListRequestFail);
    classListRequest->setTimeLimit(g_requestLimitMs);
}

void OrvelTeaScheduleController::onClassListRequestSuccess(const QString &response)
{
    classListRequest = nullptr;
    const QJsonArray rows = dataOf(response).toArray();
    // The rows name students: log their ids and the count, not the answer.
    QStringList ids;
    for (const QJsonValue &row : rows)
        ids << row.toObject().value(QLatin1String("id")).toString();
    qInfo() << "OrvelTeaScheduleController::onClassListRequestSuccess classes:" << rows.size() << ids.join(',');
    if (!model)
        return;
    // The list is rebuilt from scratch, so classes missing from the new answer disappear.
    model->clearClassList();
    for (const QJsonValue &row : rows)
        model->addClassInfo(OrvelTeaScheduleModel::parseClassInfo(row.toObject()));
    // Emitted after the last row is added, so listeners find the complete list.
    emit model->onClassListUpdated();
    if (window)
        window->setClassList(model->getClassList());
}

void OrvelTeaScheduleController::onClassListRequestFail(int, int errCode, const QString &)
{
    classListRequest = nullptr;
    // Codes 401 and 0 send the user back to the login view, but not during a class, which a failed
    // background refresh must not interrupt. Other codes leave the old list on screen until a
    // later request.
    if ((errCode == 401 || errCode == 0) && !OrvelSessionData::instance().isInClass())
        OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::APP_LOGOUT_EVENT), kOrvelLogin);
}

void OrvelTeaScheduleController::requestClassDetail(const QString &classId)
{
    // Stored before quit(), since the quit handler reads it. If A is loading and B and then C are
    // selected, the handler asks for C and B is never requested.
    wantedDetailId = classId;
    if (classDetailRequest) {
        // onQuit asks again for the class selected last.
        classDetailRequest->quit();
        return;
    }
    classDetailRequest = OrvelHttpApi::requestTeacherClassInfo(classId);
    connect(classDetailRequest, &OrvelRequest::onQuit, this, &OrvelTeaScheduleController::onClassDetailRequestQuit);
    connect(classDetailRequest, &OrvelRequest::onSuccess, this, &OrvelTeaScheduleController::onClassDetailRequestSuccess);
    connect(classDetailRequest, &OrvelRequest::onFail, this, &OrvelTeaScheduleController::onClassDetailRequestFail);
    classDetailRequest->setTimeLimit(g_requestLimitMs);
}

void OrvelTeaScheduleController::onClassDetailRequestQuit()
{
    // Must be null before the call below; otherwise requestClassDetail would take the finished
    // request for a running one and quit it again instead of sending a new one.
    classDetailRequest = nullptr;
    requestClassDetail(wantedDetailId);
}

void OrvelTeaScheduleController::onClassDetailRequestSuccess(const QString &response)
{
    classDetailRequest = nullptr;
    const OrvelTeaClassDetailInfo info = OrvelTeaScheduleModel::parseClassDetail(dataOf(response).toObject());
    // The details name the student and the contact fields: log the class id only.
    qInfo() << "OrvelTeaScheduleController::onClassDetailRequestSuccess class:" << info.id
            << "students:" << info.students.size();
    if (model)
        model->setClassDetail(info);
    if (window)
        window->showClassDetail(info);
}

void OrvelTeaScheduleController::onClassDetailRequestFail(int errType, int errCode, const QString &err)
{
    qCritical() << "OrvelTeaScheduleController::onClassDetailRequestFail errType: " << errType << ", errCode: " << errCode
                << ", err: " << err;
    classDetailRequest = nullptr;
}

void OrvelTeaScheduleController::openMemberCenter()
{
    // Remembers which page was asked for last, as the token arrives later and one token request
    // serves both pages. A memo click followed by this one before the answer opens the member
    // center only.
    memberCenterWanted = true;
    if (!model)
        return;
    if (model->getMemberCenterUrl().isEmpty())
        requestFastLandToken();
    else
        OrvelWebOpener::open(model->getMemberCenterUrl());
}

void OrvelTeaScheduleController::openMemo(const QString &classId)
{
    // Kept for onFastLandTokenSuccess, which opens the memo once the address is known. A second
    // memo click during the wait replaces the first.
    memoClassId = classId;
    memberCenterWanted = false;
    if (!model)
        return;
    // The stored address ends in "cid=", so the encoded class id is simply appended.
    if (model->getMemoUrl().isEmpty())
        requestFastLandToken();
    else
        OrvelWebOpener::open(model->getMemoUrl() + queryValue(classId));
}

void OrvelTeaScheduleController::requestFastLandToken()
{
    if (tokenRequest)
        return;
    tokenRequest = OrvelHttpApi::requestTeacherFastLandToken();
    connect(tokenRequest, &OrvelRequest::onSuccess, this, &OrvelTeaScheduleController::onFastLandTokenSuccess);
    connect(tokenRequest, &OrvelRequest::onFail, this, &OrvelTeaScheduleController::onFastLandTokenFail);
}

void OrvelTeaScheduleController::onFastLandTokenSuccess(const QString &response)
{
    tokenRequest = nullptr;
    if (!model)
        return;
    const QString token = dataOf(response).toObject().value(QLatin1String("fastland_id")).toString();
    // With token "abc" and class "57" the memo address is the login address plus
    // "?token=abc&url=", the web host and "/teacher/tplus?cid=57". Both addresses are stored
    // without a class id, so later clicks reuse them without another token request.
    const QString login = OrvelHttpApi::getFastLoginUrl() + QStringLiteral("?token=") + queryValue(token);
    // The embedded address keeps its own "?" and "=": the page reads it as it stands.
    model->setMemoUrl(login + QStringLiteral("&url=") + OrvelHttpApi::getWebHost() + QStringLiteral("/teacher/tplus?cid="));
    model->setMemberCenterUrl(login);
    if (memberCenterWanted)
        OrvelWebOpener::open(model->getMemberCenterUrl());
    else
        OrvelWebOpener::open(model->getMemoUrl() + queryValue(memoClassId));
}

void OrvelTeaScheduleController::onFastLandTokenFail(int, int, const QString &)
{
    tokenRequest = nullptr;
}

void OrvelTeaScheduleController::joinClass(const QString &classId)
{
    qInfo() << "dispatchEvt(JOIN_CLASS,classId)";
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::JOIN_CLASS), classId);
}

void OrvelTeaScheduleController::onAvatarDownload(const QString &url, const QString &)
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // The signal reports downloads of any image, so other addresses are ignored and the connection
    // stays until the user's own avatar arrives.
    if (!self || url != self->avatarUrl)
        return;
    // The avatar is needed once per request for it; setupView connects again if the picture is
    // missing then.
    disconnect(&OrvelImageUtils::instance(), &OrvelImageUtils::onImageDownload, this,
               &OrvelTeaScheduleController::onAvatarDownload);
    OrvelIniValue::setNormalValue(QStringLiteral("app/avatar"), self->avatarLocalPath);
    if (window)
        window->setAvatar(self->avatarLocalPath);
}

void OrvelTeaScheduleController::onRefreshSchedule(const QString &, const NxAny &)
{
    requestClassList();
}

void OrvelTeaScheduleController::onScheduleShowSize(const QString &event, const NxAny &)
{
    if (!window)
        return;
    // SCHEDULE_SHOW_MAX brings the window back at its normal size; it does not maximize it.
    if (event == QLatin1String(OrvelEvents::SCHEDULE_SHOW_MAX))
        window->showNormal();
    else if (event == QLatin1String(OrvelEvents::SCHEDULE_SHOW_MIN))
        window->showMinimized();
}
