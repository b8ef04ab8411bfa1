/*
 * Fills the schedule window and opens the web pages reached from it. Lists share one path: a
 * request, its answer parsed into the model, then the model's list handed to the window if there
 * still is one. Web pages take two steps: a token request carries the wanted page as user data,
 * and its answer builds the links and opens one. Where a member points to a running request, it
 * also holds off a second one, so each ending has to clear it. selectedDate ties the day list to
 * the class list.
 */
#include "controller/OrvelStuScheduleController.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpErrorType.h"
#include "http/OrvelRequest.h"
#include "model/OrvelStuScheduleModel.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/OrvelWebOpener.h"
#include "view/schedule/student/OrvelMaxNoticeView.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtDebug>

namespace {

// An answer that is not JSON, or has no "data" array, gives an empty array, so callers treat it
// like an empty list.
QJsonArray dataArray(const QString &response)
{
    return QJsonDocument::fromJson(response.toUtf8()).object().value(QLatin1String("data")).toArray();
}

const QString kOrvelLogin = OrvelViewIds::LOGIN;
} // namespace

OrvelStuScheduleController::OrvelStuScheduleController(const QString &name)
    : OrvelController(name)
{
    // The type travels inside a QVariant as the user data of the token request, see openWebPage().
    qRegisterMetaType<OrvelStudentWebData>("OrvelStudentWebData");
    model = dynamic_cast<OrvelStuScheduleModel *>(getModel());
}

OrvelStuScheduleController::~OrvelStuScheduleController()
{
    // The timer has no parent, so it is deleted here if releaseView() has not already done away
    // with it.
    delete refreshTimer;
}

// Zero and negative values fall back to the defaults one by one: {0, 5000} keeps the default
// interval and takes 5000 ms as the request limit. A running timer keeps its interval until the
// next setupView() creates a new one, while the limit applies from the next request.
void OrvelStuScheduleController::setTiming(const Timing &t)
{
    timing.refreshIntervalMs = t.refreshIntervalMs > 0 ? t.refreshIntervalMs : kRefreshIntervalMs;
    timing.requestLimitMs = t.requestLimitMs > 0 ? t.requestLimitMs : kRequestLimitMs;
}

bool OrvelStuScheduleController::isStudent() const
{
    // With nobody signed in there is no user record, and the answer is false.
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    return self && self->role == OrvelRole::STUDENT;
}

// One table serves both registering and removing, so the two cannot drift apart when an event is
// added.
void OrvelStuScheduleController::registerHandlers(bool on)
{
    setEventHandlers<OrvelStuScheduleController>(
        this,
        {{OrvelEvents::SCHEDULE_SHOW_MIN, &OrvelStuScheduleController::onScheduleShowSize},
         {OrvelEvents::SCHEDULE_SHOW_MAX, &OrvelStuScheduleController::onScheduleShowSize},
         {OrvelEvents::OPEN_ONLINE_HELP, &OrvelStuScheduleController::onOpenOnlineHelp},
         {OrvelEvents::GOTO_APPRAISE_TEACHER, &OrvelStuScheduleController::onGotoAppraiseTeacher},
         {OrvelEvents::SHOW_CURRENT_NOTICE, &OrvelStuScheduleController::onShowCurNotice},
         {OrvelEvents::REFRESH_SCHEDULE, &OrvelStuScheduleController::onRefreshSchedule}},
        on);
}

void OrvelStuScheduleController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
    window = dynamic_cast<OrvelStuScheduleWidget *>(v);
    // Done even when the view is not a schedule window; the handlers that need the window check
    // for it. releaseView() takes them off again.
    registerHandlers(true);

    // A second setupView() without a release in between keeps the running timer.
    if (!refreshTimer) {
        refreshTimer = new QTimer();
        connect(refreshTimer, &QTimer::timeout, this, &OrvelStuScheduleController::onRefreshTimeout);
        refreshTimer->start(timing.refreshIntervalMs);
    }

    if (const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser()) {
        if (!self->avatarUrl.isEmpty()) {
            OrvelImageUtils &images = OrvelImageUtils::instance();
            // An empty result means the picture is not at hand yet; onAvatarDownload() sets it
            // once it has arrived.
            if (!images.getImage(self->avatarUrl, self->avatarLocalPath).isEmpty()) {
                if (window)
                    window->setUserAvatar(self->avatarLocalPath);
            } else {
                // Unique, because the connection lasts until the avatar arrives and setupView()
                // may run again before that; a plain connect would then call the slot twice.
                connect(&images, &OrvelImageUtils::onImageDownload, this, &OrvelStuScheduleController::onAvatarDownload,
                        Qt::UniqueConnection);
            }
        }
    }

    // The notices, the banners and the first day list below are requested for students.
    if (!isStudent())
        return;

    OrvelRequest *notices = OrvelHttpApi::requestAllNotice();
    connect(notices, &OrvelRequest::onSuccess, this, &OrvelStuScheduleController::onAllNoticeRequestSuccess);

    // A request still running from an earlier window is kept, and its answer goes to the window
    // that exists when it arrives.
    if (!bannerRequest) {
        bannerRequest = OrvelHttpApi::requestBannerList();
        connect(bannerRequest, &OrvelRequest::onSuccess, this, &OrvelStuScheduleController::onBannerRequestSuccess);
        connect(bannerRequest, &OrvelRequest::onFail, this, &OrvelStuScheduleController::onBannerRequestFail);
        bannerRequest->setTimeLimit(timing.requestLimitMs);
    }

    requestDateList();

    // Banners left in the model from before are shown at once; the answer replaces them later, and
    // if the request fails they stay.
    if (model && !model->getBannerList().isEmpty() && window)
        window->setBannerList(model->getBannerList());
}

void OrvelStuScheduleController::releaseView()
{
    OrvelController::releaseView();
    if (refreshTimer) {
        refreshTimer->stop();
        // deleteLater() also holds when the release comes from within the timer's own timeout
        // signal, where a direct delete would destroy the sender in mid-call.
        refreshTimer->deleteLater();
        refreshTimer = nullptr;
    }
    registerHandlers(false);
    // Running requests are not stopped. Their answers still update the model, find no window and
    // show nothing.
    window = nullptr;
}

void OrvelStuScheduleController::onRefreshTimeout()
{
    if (window)
        requestDateList();
}

// Window setup, the timer and the refresh event all come through here, so a call during a running
// request is dropped. Both endings clear the pointer, which lets the next tick ask again.
void OrvelStuScheduleController::requestDateList()
{
    if (dateListRequest)
        return;
    dateListRequest = OrvelHttpApi::requestBookedClassListNew();
    connect(dateListRequest, &OrvelRequest::onSuccess, this, &OrvelStuScheduleController::onDateListRequestSuccess);
    connect(dateListRequest, &OrvelRequest::onFail, this, &OrvelStuScheduleController::onDateListRequestFail);
    dateListRequest->setTimeLimit(timing.requestLimitMs);
}

void OrvelStuScheduleController::onDateListRequestSuccess(const QString &response)
{
    dateListRequest = nullptr;
    if (model) {
        model->clearDayList();
        for (const QJsonValue &value : dataArray(response))
            model->addDayInfo(OrvelStuScheduleModel::parseDayInfo(value.toObject()));
    }
    // 0 stands for no day chosen yet, so the first list selects today. Later refreshes keep the
    // day the user picked.
    if (selectedDate == 0)
        selectedDate = static_cast<uint>(OrvelScheduleClock::todayMidnightSecs());
    if (window && model)
        window->setDateList(model->getDayList(), selectedDate);
}

void OrvelStuScheduleController::onDateListRequestFail(int, int errCode, const QString &)
{
    dateListRequest = nullptr;
    // Codes 401 and 0 sign the user out, except in class, where the failure is passed over. With
    // 500, for example, the list on show stays and the next timer tick asks again.
    if ((errCode == 401 || errCode == 0) && !OrvelSessionData::instance().isInClass())
        OrvelEvents::dispatch(OrvelEvents::APP_LOGOUT_EVENT, kOrvelLogin);
}

void OrvelStuScheduleController::requestClassDetail(int date)
{
    // Stored before the check below, because the quit path reads the day from here.
    selectedDate = static_cast<uint>(date);
    // If day A is loading when day B is picked, selectedDate is already B, A's request is quit,
    // and its onQuit sends the request for B. Nothing may touch the pointer after quit(), as it
    // may already hold the new request.
    if (classDetailRequest) {
        // onQuit asks again for the day selected last.
        classDetailRequest->quit();
        return;
    }
    classDetailRequest = OrvelHttpApi::requestBookedClass(date);
    connect(classDetailRequest, &OrvelRequest::onSuccess, this,
            &OrvelStuScheduleController::onClassDetailRequestSuccess);
    connect(classDetailRequest, &OrvelRequest::onFail, this, &OrvelStuScheduleController::onClassDetailRequestFail);
    connect(classDetailRequest, &OrvelRequest::onQuit, this, &OrvelStuScheduleController::onClassDetailRequestQuit);
    classDetailRequest->setTimeLimit(timing.requestLimitMs);
}

void OrvelStuScheduleController::onClassDetailRequestQuit()
{
    // Has to come first: with the old pointer still set, requestClassDetail() would quit it again
    // and send nothing.
    classDetailRequest = nullptr;
    requestClassDetail(static_cast<int>(selectedDate));
}

void OrvelStuScheduleController::onClassDetailRequestSuccess(const QString &response)
{
    // Class lists name teachers and students: log the size, not the answer.
    qInfo() << "OrvelStuScheduleController::onClassDetailRequestSuccess response: " << response.size() << "bytes";
    classDetailRequest = nullptr;
    // The answer belongs to selectedDate, because picking another day quits the request that was
    // running.
    const int day = static_cast<int>(selectedDate);
    if (model) {
        // Drops the classes of all days, so afterwards the model holds just the day answered last.
        model->clearClassMap();
        for (const QJsonValue &value : dataArray(response))
            model->addClassInfo(OrvelStuScheduleModel::parseClassInfo(value.toObject()), day);
    }
    if (window && model)
        window->setClassList(model->getClassList(day));
}

void OrvelStuScheduleController::onClassDetailRequestFail(int errType, int errCode, const QString &)
{
    const int day = static_cast<int>(selectedDate);
    // A 404 from the server is taken as a day without classes, so its stored list is removed.
    // After any other failure the window gets what the model still holds for that day.
    if (errType == HTTP_ERROR_SERVER && errCode == 404 && model)
        model->removeClassList(day);
    classDetailRequest = nullptr;
    if (window && model)
        window->setClassList(model->getClassList(day));
}

void OrvelStuScheduleController::onBannerRequestSuccess(const QString &response)
{
    bannerRequest = nullptr;
    if (!model)
        return;
    model->clearBannerList();
    for (const QJsonValue &value : dataArray(response))
        model->addBanner(OrvelStuScheduleModel::parseBanner(value.toObject()));
    // An empty list is not passed on, so the window keeps the banners it shows.
    if (!model->getBannerList().isEmpty() && window)
        window->setBannerList(model->getBannerList());
}

void OrvelStuScheduleController::onBannerRequestFail(int, int, const QString &)
{
    // Clearing the pointer is all that is needed: the model keeps its banners, and the next
    // setupView() can ask again.
    bannerRequest = nullptr;
}

void OrvelStuScheduleController::onAllNoticeRequestSuccess(const QString &response)
{
    if (!model)
        return;
    model->clearNoticeList();
    for (const QJsonValue &value : dataArray(response))
        model->addNotice(OrvelStuScheduleModel::parseNotice(value.toObject()));
    // Unlike the banners, an empty list is passed on, so withdrawn notices leave the window.
    if (window)
        window->setNoticeList(model->getNoticeList());
}

// OrvelSettingController sends this event when an automatic check finds nothing new, so the notice
// then follows the update check and does not compete with its dialog.
void OrvelStuScheduleController::onShowCurNotice(const QString &, const NxAny &)
{
    if (!isStudent())
        return;
    qInfo() << "onShowCurNotice...";
    OrvelRequest *request = OrvelHttpApi::requestOrvelNotice();
    connect(request, &OrvelRequest::onSuccess, this, &OrvelStuScheduleController::onCurNoticeRequestSuccess);
}

void OrvelStuScheduleController::onCurNoticeRequestSuccess(const QString &response)
{
    const QJsonArray array = dataArray(response);
    // The dialog needs the window as its parent, so without one the notice is not shown.
    if (array.isEmpty() || !window) {
        qCritical() << "arr size is: " << array.size();
        return;
    }
    // Just the first notice of the answer is shown, even if there are several.
    const OrvelNoticeInfo notice = OrvelStuScheduleModel::parseNotice(array.first().toObject());
    // The window may be deleted while the dialog runs (a sign-out from a refresh); the dialog goes
    // with it, so it is deleted here only when it still exists.
    QPointer<OrvelMaxNoticeView> dialog = new OrvelMaxNoticeView(window);
    dialog->setNoticeId(notice.id);
    dialog->setTitle(notice.title);
    dialog->setContent(notice.content);
    OrvelMessagePresenter::exec(dialog);
    delete dialog.data();
}

void OrvelStuScheduleController::onAvatarDownload(const QString &url, const QString &)
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // The signal reports any downloaded picture. Others are skipped and the connection stays until
    // the user's own avatar arrives, after which it is cut.
    if (!self || url != self->avatarUrl)
        return;
    disconnect(&OrvelImageUtils::instance(), &OrvelImageUtils::onImageDownload, this,
               &OrvelStuScheduleController::onAvatarDownload);
    OrvelIniValue::setNormalValue(QStringLiteral("app/avatar"), self->avatarLocalPath);
    if (window)
        window->setUserAvatar(self->avatarLocalPath);
}

// The wanted page travels with its own request, not in a member, so two pages opened in quick
// succession each find their own data when the tokens arrive.
void OrvelStuScheduleController::openWebPage(const OrvelStudentWebData &data)
{
    OrvelRequest *request = OrvelHttpApi::requestStudentFastLandToken();
    request->setUserData(QVariant::fromValue(data));
    connect(request, &OrvelRequest::onSuccess, this, &OrvelStuScheduleController::onFastLandTokenSuccess);
}

// For pages that need a class id at most; preview and playback carry further fields and fill the
// data themselves.
void OrvelStuScheduleController::openTokenPage(int type, const QString &classId)
{
    OrvelStudentWebData data;
    data.type = type;
    data.classId = classId;
    openWebPage(data);
}

void OrvelStuScheduleController::openPersonCenter()
{
    openTokenPage(OrvelWebPageType::PERSON_CENTER);
}

void OrvelStuScheduleController::openOnlineService()
{
    openTokenPage(OrvelWebPageType::ONLINE_SERVICE);
}

void OrvelStuScheduleController::openBookClasses()
{
    openTokenPage(OrvelWebPageType::BOOK_CLASSES);
}

void OrvelStuScheduleController::openPreview(const QString &classId, bool isAssessmentCourse)
{
    OrvelStudentWebData data;
    data.type = OrvelWebPageType::PREVIEW;
    data.classId = classId;
    data.isAssessmentCourse = isAssessmentCourse;
    openWebPage(data);
}

void OrvelStuScheduleController::openMemo(const QString &classId)
{
    openTokenPage(OrvelWebPageType::MEMO, classId);
}

void OrvelStuScheduleController::openPlayback(const QString &classId, bool animation, const QString &courseName)
{
    OrvelStudentWebData data;
    data.type = OrvelWebPageType::PLAYBACK;
    data.classId = classId;
    data.animation = animation;
    data.courseName = courseName;
    openWebPage(data);
}

void OrvelStuScheduleController::openMicroClass(const QString &classId)
{
    openTokenPage(OrvelWebPageType::MICRO_CLASS, classId);
}

void OrvelStuScheduleController::onFastLandTokenSuccess(const QString &response)
{
    OrvelStudentWebData data;
    // sender() is the request when the slot is called through its signal. Called directly it gives
    // null, and data keeps its defaults.
    if (auto *request = qobject_cast<OrvelRequest *>(sender())) {
        const QVariant userData = request->getUserData();
        if (userData.canConvert<OrvelStudentWebData>() && userData.userType() == qMetaTypeId<OrvelStudentWebData>())
            data = userData.value<OrvelStudentWebData>();
    }
    if (!model)
        return;

    const QString token = QJsonDocument::fromJson(response.toUtf8())
                              .object()
                              .value(QLatin1String("data"))
                              .toObject()
                              .value(QLatin1String("fastland_id"))
                              .toString();
    // Token and links are stored before the switch, which reads the links back from the model. The
    // three links set here are rebuilt on each token, whichever page was asked for, so none keeps
    // an older token.
    model->setToken(token);
    const QString webHost = OrvelHttpApi::getWebHost();
    model->setPersonCenterUrl(webHost + QStringLiteral("/Web/Index/fast_login?token=") + token);
    model->setForPlatformUrl(webHost + QStringLiteral("/Index/forPlatform?windows=1&token=") + token);
    // Booking goes through the fast login address, which gets the real target, a page of the
    // member site, in its url parameter.
    model->setBookingUrl(OrvelHttpApi::getFastLoginUrl() + QStringLiteral("?token=") + token + QStringLiteral("&url=")
                         + OrvelStuScheduleModel::memberSite(false) + QStringLiteral("/BookClass/index/"));

    QString link;
    switch (data.type) {
    case OrvelWebPageType::PERSON_CENTER:
        link = model->getPersonCenterUrl();
        break;
    case OrvelWebPageType::ONLINE_SERVICE:
        link = model->getForPlatformUrl();
        break;
    case OrvelWebPageType::BOOK_CLASSES:
        link = model->getBookingUrl();
        break;
    case OrvelWebPageType::PREVIEW:
        link = model->getPrepareUrl(data.classId, data.isAssessmentCourse);
        break;
    case OrvelWebPageType::MEMO:
        link = model->getMemoUrl(data.classId);
        break;
    case OrvelWebPageType::PLAYBACK:
        link = model->getPlaybackUrl(data.classId, data.animation, data.courseName);
        break;
    case OrvelWebPageType::APPRAISE_TEACHER:
        link = model->getAppraiseUrl(data.classId);
        break;
    case OrvelWebPageType::MICRO_CLASS:
        link = model->getMicroClassUrl(data.classId);
        break;
    // An unknown type opens nothing, though the new token and links stay in the model.
    default: return;
    }
    OrvelWebOpener::open(link);
    // Tells whoever waits for the appraisal that its page has been handed to the opener; the other
    // pages send no such event.
    if (data.type == OrvelWebPageType::APPRAISE_TEACHER)
        OrvelEvents::dispatch(OrvelEvents::GOTO_APPRAISE_TEACHER_COMPLETE);
}

void OrvelStuScheduleController::openHelpCenter()
{
    // This page needs no token, so it opens at once without a request.
    OrvelWebOpener::open(OrvelHttpApi::getWebHost() + QStringLiteral("/Web/PlatformInfo/index"));
}

void OrvelStuScheduleController::joinClass(const QString &classId)
{
    OrvelEvents::dispatch(OrvelEvents::JOIN_CLASS, classId);
}

void OrvelStuScheduleController::onScheduleShowSize(const QString &event, const NxAny &)
{
    if (!window)
        return;
    // One handler serves both events and tells them apart by name. SCHEDULE_SHOW_MAX brings the
    // window back at its normal size; it does not maximise it.
    if (event == QLatin1String(OrvelEvents::SCHEDULE_SHOW_MAX))
        window->showNormal();
    else if (event == QLatin1String(OrvelEvents::SCHEDULE_SHOW_MIN))
        window->showMinimized();
}

void OrvelStuScheduleController::onOpenOnlineHelp(const QString &, const NxAny &)
{
    openTokenPage(OrvelWebPageType::ONLINE_SERVICE);
}

void OrvelStuScheduleController::onGotoAppraiseTeacher(const QString &, const NxAny &)
{
    // The class is the session's current one; the event's own data is not used.
    openTokenPage(6, OrvelSessionData::instance().getClassId());
}

void OrvelStuScheduleController::onRefreshSchedule(const QString &, const NxAny &)
{
    // If a day list is already on its way, its answer serves this refresh too.
    requestDateList();
}
