/*
 * Runs a user's stay in a class from joining to leaving. A join marks the session as in class and
 * requests the class information; the answer fills the session and opens the class window, which
 * incoming messages then drive. Leaving goes through quitClass, which cancels the join instead
 * while there is no window. Moving to another class is a quit followed by a join, in that order,
 * because a join is ignored while the session is marked as in class. A periodic check offers the
 * teacher the next class and ends a student's overlong stay, and a live engine is replaced once it
 * has left its channel or a wait has run out.
 */
#include "controller/OrvelLiveClassController.h"

#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "model/OrvelFaceNamaModel.h"
#include "model/OrvelLikeEffectInfo.h"
#include "model/OrvelLiveClassModel.h"
#include "model/OrvelStickerNamaModel.h"
#include "model/OrvelTeaScheduleModel.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTeacherCheck.h"
#include "utils/OrvelVersion.h"
#include "utils/OrvelViewIds.h"
#include "view/class/OrvelLiveClassWidget.h"
#include "view/class/like/OrvelLiveLikeEffect.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/OrvelWebOpener.h"

#include "OvLiveEngineManager.h"

#include "NxAnyContent.h"


#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace {

// In-class message types this controller sends or handles.
enum MessageType {
    // These numbers go into the messages as they stand, so changing one breaks the exchange with
    // clients that use the old number.
    IM_USER_ENTER = 103,
    IM_USER_LEAVE = 104,
    IM_SWITCH_CLASS = 107,
    IM_DEVICE_STATE = 402,
    IM_AWARD = 405,
    IM_CLASS_MODE = 410,
    IM_VIDEO_ZOOM = 413,
    // Sent by quitClass but absent from isHandleMessage, so this controller does not claim an
    // incoming one.
    IM_STICKER = 801,
    IM_SWITCH_RTC = 682,
    IM_SWITCH_RTC_RESULT = 683,
    IM_LEAVE_NOTICE = 684,
};

// Service codes of the live engines.
constexpr int kRtcCodeEngine1 = 2;
// The service's codes are mapped by hand to the manager's OV_LIVE_ENGINE_TYPE constants. A further
// engine needs a branch in parseRtcInfo, in onLiveUserLeave and in the in-use test of
// onRcvSwitchRtc.
constexpr int kRtcCodeEngine2 = 5;
// This code and the next are failures of the class information request that get their own message
// in onClassInfoRequestFail.
constexpr int kClassCancelled = 420;
constexpr int kJoinRefused = 203;
// The value of a device-state message's type field that concerns drawing; onRcvMessage leaves
// other values alone.
constexpr int kPaintPermission = 1;

QString evt(const char *name)
{
    return QString::fromLatin1(name);
}

// Reading rules of the class information: a value of another JSON type reads as empty or 0.
QString textOf(const QJsonObject &o, const char *key)
{
    // A missing key gives an undefined value, which is no string either and so reads as empty.
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

int intOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // Only whole numbers pass: 5.0 gives 5, while 5.5 gives 0. The text "5" has already given 0
    // above.
    return d == double(int(d)) ? int(d) : 0;
}

QJsonObject objectOf(const QJsonObject &o, const char *key)
{
    // A missing or different value gives an empty object, so reads can be nested without checks:
    // the "mid" of a missing "material" is simply empty.
    return o.value(QLatin1String(key)).toObject();
}

QJsonArray arrayOf(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toArray();
}

QString baseMessageText()
{
    return QString::fromLatin1(orvelVersion());
}

} // namespace

OrvelLiveClassController::OrvelLiveClassController(const QString &name)
    : OrvelController(name)
{
    // This cast and the ones below give null when the model is absent or of another type, so the
    // pointers are tested before use.
    m_model = dynamic_cast<OrvelLiveClassModel *>(getModel());
    m_stickerModel = dynamic_cast<OrvelStickerNamaModel *>(
        OrvelAppFacade::instance().getModel(QString::fromLatin1(OrvelViewIds::STICKER)));
    m_beautyModel = dynamic_cast<OrvelFaceNamaModel *>(
        OrvelAppFacade::instance().getModel(QString::fromLatin1(OrvelViewIds::BEAUTY)));
    m_teaScheduleModel = dynamic_cast<OrvelTeaScheduleModel *>(
        OrvelAppFacade::instance().getModel(QString::fromLatin1(OrvelViewIds::TEA_SCHEDULE)));
    m_classCheck.setInterval(kCheckIntervalMs);
    m_classCheck.setTimerType(Qt::CoarseTimer);
    connect(&m_classCheck, &QTimer::timeout, this, &OrvelLiveClassController::checkClass);
    // Runs for the controller's whole life; checkClass returns at once while there is no class
    // window.
    m_classCheck.start();
    // Fires at most once per ordered engine switch; onLiveUserLeave stops it when the engine
    // reports in time.
    m_engineLeaveTimer.setSingleShot(true);
    m_engineLeaveTimer.setInterval(kEngineLeaveWaitMs);
    m_engineLeaveTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_engineLeaveTimer, &QTimer::timeout, this, [this] {
        // The engine never reported its leave: switch anyway.
        if (!m_engineSwitchDone)
            onLiveUserLeave(QString());
    });
    // The destructor removes these handles one by one with the same event, method and object, so a
    // new event needs a line in both places.
    NxEventDispatcher &bus = NxEventDispatcher::instance();
    bus.registEventHandle(evt(OrvelEvents::JOIN_CLASS), &OrvelLiveClassController::onJoinClass, this);
    bus.registEventHandle(evt(OrvelEvents::FORCE_QUIT_CLASS), &OrvelLiveClassController::onForceQuitClass, this);
    bus.registEventHandle(evt(OrvelEvents::LIVE_SHOW_MAX), &OrvelLiveClassController::onLiveShowMax, this);
    bus.registEventHandle(evt(OrvelEvents::LIVE_SHOW_MIN), &OrvelLiveClassController::onLiveShowMin, this);
    bus.registEventHandle(evt(OrvelEvents::SHOW_LIKE_EFFECT), &OrvelLiveClassController::onShowLikeEffect, this);
    bus.registEventHandle(evt(OrvelEvents::SHOW_TOOLTIPS), &OrvelLiveClassController::onShowTooltips, this);
    bus.registEventHandle(evt(OrvelEvents::GOTO_APPRAISE_TEACHER_COMPLETE),
                          &OrvelLiveClassController::onAppraiseTeacherComplete, this);
}

OrvelLiveClassController::~OrvelLiveClassController()
{
    NxEventDispatcher &bus = NxEventDispatcher::instance();
    bus.removeEventHandle(evt(OrvelEvents::JOIN_CLASS), &OrvelLiveClassController::onJoinClass, this);
    bus.removeEventHandle(evt(OrvelEvents::FORCE_QUIT_CLASS), &OrvelLiveClassController::onForceQuitClass, this);
    bus.removeEventHandle(evt(OrvelEvents::LIVE_SHOW_MAX), &OrvelLiveClassController::onLiveShowMax, this);
    bus.removeEventHandle(evt(OrvelEvents::LIVE_SHOW_MIN), &OrvelLiveClassController::onLiveShowMin, this);
    bus.removeEventHandle(evt(OrvelEvents::SHOW_LIKE_EFFECT), &OrvelLiveClassController::onShowLikeEffect, this);
    bus.removeEventHandle(evt(OrvelEvents::SHOW_TOOLTIPS), &OrvelLiveClassController::onShowTooltips, this);
    bus.removeEventHandle(evt(OrvelEvents::GOTO_APPRAISE_TEACHER_COMPLETE),
                          &OrvelLiveClassController::onAppraiseTeacherComplete, this);
    // Removes the MESSAGE_SEND_SUCCESS handle if a class switch is still waiting; it is registered
    // apart from the list above.
    setSwitchWaiting(false);
    QObject::disconnect(m_engineLeaveConnection);
    // The QPointer is null if the window is already gone, and deleting null does nothing.
    delete m_classWidget.data();
}

// Zero or a negative value brings back the default wait.
void OrvelLiveClassController::setEngineLeaveWaitForTesting(int ms)
{
    m_engineLeaveTimer.setInterval(ms > 0 ? ms : kEngineLeaveWaitMs);
}

// An empty function brings back the system clock, because now() tests it before calling.
void OrvelLiveClassController::setClockForTesting(Clock clock)
{
    m_clock = std::move(clock);
}

// An empty function brings back the rows of the schedule model; getSwitchClassId makes that choice
// at each call.
void OrvelLiveClassController::setTeacherRowsForTesting(TeacherRowsSource source)
{
    m_teacherRows = std::move(source);
}

// The teacher's class list of the day as the teacher's schedule last fetched it (empty in the
// other editions, where nothing fills the model).
QVector<OrvelLiveClassController::TeacherClassRow> OrvelLiveClassController::teacherRowsOfModel() const
{
    QVector<TeacherClassRow> rows;
    if (!m_teaScheduleModel)
        return rows;
    // The order of the list must be kept: getSwitchClassId takes the row after the current class
    // as the next class.
    for (const OrvelTeaClassInfo &info : m_teaScheduleModel->getClassList()) {
        TeacherClassRow row{info.id, {}};
        for (const OrvelTeaClassStudentInfo &student : info.students)
            row.studentIds << student.id;
        rows << row;
    }
    return rows;
}

qint64 OrvelLiveClassController::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// Shifts the local clock by the difference measured when the class information arrived, all in
// milliseconds. With serverTs 1,000,500 and localTs 1,000,000 the offset is +500, so a local
// 1,060,000 reads as 1,060,500. If the computer's clock is changed during the class, the result
// moves with it.
qint64 OrvelLiveClassController::serverNow() const
{
    const OrvelBaseClassInfo info = OrvelSessionData::instance().getBaseClassInfo();
    return now() + (info.serverTs - info.localTs);
}

// ---- joining ---------------------------------------------------------------------------------

void OrvelLiveClassController::onJoinClass(const QString &, const NxAny &data)
{
    const QString classId = nxAnyValue<QString>(data);
    qInfo() << "onJoinClass" << classId;
    doRealJoinClass(classId, false);
}

// isChange is passed on to the class-in report. It is true only when this client ordered the
// switch itself (onSwitchMessageSend); a join by event or by a received switch message passes
// false.
void OrvelLiveClassController::doRealJoinClass(const QString &classId, bool isChange)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    if (session.isInClass()) {
        qInfo() << "join class ignored, already in class:" << classId;
        return;
    }
    // Both flags belong to one class. A leftover m_announced would keep onImLoginSuccess from
    // announcing the user in the new class, and a leftover m_kickedOut would turn off the
    // student's time limit there.
    m_kickedOut = false;
    m_announced = false;
    // Set before the answer arrives, so a second join in the meantime is ignored. Each way in
    // which the join fails must therefore take the mark back: the empty class id in
    // onClassInfoRequestSuccess, onClassInfoRequestFail and cancelPendingJoin.
    session.setInClass(true);
    // Must come before requestClassInfo, which reads the id from the session.
    session.setClassId(classId);
    qInfo().noquote() << "join class : " + classId;
    requestClassInfo();
    // The class-in report is not watched: its outcome changes nothing.
    OrvelHttpApi::requestClassIo(classId, isChange, false);
}

// Asks for the class the session names at this moment. With a request already running it does not
// start a second one beside it, but ends the first and lets its onQuit handler ask again.
void OrvelLiveClassController::requestClassInfo()
{
    if (m_classInfoRequest) {
        // The quit request reports onQuit, whose handler asks again for the current class.
        m_classInfoRequest->quit();
        return;
    }
    OrvelRequest *request = OrvelHttpApi::requestClassInfo(OrvelSessionData::instance().getClassId());
    m_classInfoRequest = request;
    // The handler clears the field before asking again; while it is set, requestClassInfo would
    // only try to quit the request once more.
    connect(request, &OrvelRequest::onQuit, this, [this, request] {
        if (m_classInfoRequest == request)
            m_classInfoRequest = nullptr;
        requestClassInfo();
    });
    connect(request, &OrvelRequest::onSuccess, this, &OrvelLiveClassController::onClassInfoRequestSuccess);
    connect(request, &OrvelRequest::onFail, this, &OrvelLiveClassController::onClassInfoRequestFail);
}

void OrvelLiveClassController::cancelPendingJoin()
{
    // A leave during the join (a forced sign-out, for instance) must not leave the user marked
    // in class: every later join would be ignored.
    if (m_classInfoRequest) {
        OrvelRequest *request = m_classInfoRequest;
        // The field is cleared and the connections are cut before quit(), because the onQuit
        // handler would otherwise start a new class information request for the join being
        // cancelled.
        m_classInfoRequest = nullptr;
        disconnect(request, nullptr, this, nullptr);
        request->quit();
    }
    OrvelSessionData &session = OrvelSessionData::instance();
    // quitClass also ends here when neither a class nor a join exists; then nothing is changed.
    if (session.isInClass()) {
        qInfo() << "join cancelled:" << session.getClassId();
        session.setInClass(false);
        session.setClassId(QString());
    }
}

void OrvelLiveClassController::onClassInfoRequestSuccess(const QString &response)
{
    m_classInfoRequest = nullptr;
    const QJsonObject data = QJsonDocument::fromJson(response.toUtf8()).object().value(QLatin1String("data")).toObject();
    // Ids and counts only: the answer holds members' names and the engines' keys.
    qInfo().noquote() << QStringLiteral("onClassInfoRequestSuccess classinfo response: class %1, %2 students, %3 bytes")
                             .arg(textOf(data, "class_id"))
                             .arg(arrayOf(data, "students").size())
                             .arg(response.size());

    // A reply that is not JSON or has no data object ends here too, because the readers turn it
    // into an empty id. Nothing of it has reached the session by then.
    if (textOf(data, "class_id").isEmpty()) {
        OrvelSessionData::instance().setInClass(false);
        OrvelMessagePresenter::information(nullptr, tr("Tips"),
                                           tr("Failed to join in the class, please check your classid!"));
        return;
    }
    // The session is filled before the window is created and the facade is told to invalidate,
    // since onInvalidated reads the start time from it.
    parseBaseClassInfo(data);
    parseMaterialInfo(data);
    parseRtcInfo(data);
    parseClassUsers(data);

    // An existing window is kept, and the answer then only renews the session's data.
    if (!m_classWidget) {
        auto *widget = new OrvelLiveClassWidget();
        m_classWidget = widget;
        widget->show();
        connect(widget, &OrvelLiveClassWidget::onClassWidgetClosed, this, &OrvelLiveClassController::onClassWidgetClosed);
        const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
        // Only a teacher asks for the beauty settings, and only when a window is newly made and no
        // such request is running.
        if (self && self->role == OrvelRole::TEACHER && !m_beautyRequest) {
            OrvelRequest *request = OrvelHttpApi::requestFaceBeautyConfig();
            m_beautyRequest = request;
            connect(request, &OrvelRequest::onSuccess, this, &OrvelLiveClassController::onBeautyRequestSuccess);
            connect(request, &OrvelRequest::onFail, this, &OrvelLiveClassController::onBeautyRequestFail);
            // The comparison keeps the late finish of an old request from clearing the field of a
            // newer one.
            connect(request, &OrvelRequest::onFinish, this, [this, request] {
                if (m_beautyRequest == request)
                    m_beautyRequest = nullptr;
            });
        }
    }
    OrvelAppFacade::instance().invalidated();
}

void OrvelLiveClassController::onClassInfoRequestFail(int, int errCode, const QString &err)
{
    m_classInfoRequest = nullptr;
    // Takes back the mark set by doRealJoinClass, so the user can try to join again.
    OrvelSessionData::instance().setInClass(false);
    qWarning() << "class information failed, code" << errCode;
    // Here the service's own text is shown; the other cases show fixed, translated texts.
    if (errCode == kJoinRefused) {
        OrvelMessagePresenter::information(nullptr, tr("Tips"), err);
    } else if (errCode == kClassCancelled) {
        OrvelMessagePresenter::information(nullptr, tr("Tips"),
                                           tr("This class has been canceled,Please refresh the schedule"), tr("refresh"));
        OrvelEvents::dispatch(evt(OrvelEvents::REFRESH_SCHEDULE));
    } else if (OrvelHelper::getRoleType() == OrvelRole::ADMIN
               && err == QLatin1String("Course status is not allowed to view")) {
        OrvelMessagePresenter::information(nullptr, tr("Tips"), tr("Course status is not allowed to view"));
    } else {
        OrvelMessagePresenter::information(nullptr, tr("Tips"), tr("Failed to join in the class, please try again"));
    }
}

// ---- class information -----------------------------------------------------------------------

void OrvelLiveClassController::parseBaseClassInfo(const QJsonObject &data)
{
    const QJsonObject csTs = objectOf(data, "cs_ts");
    const QJsonObject material = objectOf(data, "material");
    OrvelBaseClassInfo info;
    info.classId = textOf(data, "class_id");
    info.beginTime = textOf(data, "begin_time");
    info.classTime = textOf(data, "class_time");
    info.teachPlanUrl = textOf(material, "tch_mainurl");
    // Read as a double rather than through intOf, because a time in milliseconds does not fit a
    // 32-bit int, while a double holds it exactly.
    const QJsonValue serverTs = csTs.value(QLatin1String("server_local_ts"));
    info.serverTs = serverTs.isDouble() ? qint64(serverTs.toDouble()) : 0;
    // Belongs to serverTs: serverNow uses the difference of the two as its offset, so they must be
    // taken in the same step.
    info.localTs = now();
    // class_type comes as text, unlike class_duration, which must be a JSON number. Text that is
    // no number gives 0, and checkClass sets no time limit for students in a class of type 0.
    info.classType = textOf(data, "class_type").toInt();
    info.classDuration = intOf(data, "class_duration");
    info.cmc = textOf(data, "cmc");
    info.hasCmc = !info.cmc.isEmpty();
    qInfo() << "OrvelLiveClassController::parseBaseClassInfo classType: " << info.classType;
    OrvelSessionData::instance().setBaseClassInfo(info);
}

// An id of ASCII letters, digits, "_" and "-" names the file as it is, so "ab_12" stays "ab_12".
// Another id, such as "../x", gets a derived name instead, so its slashes and dots do not reach
// the path. An empty id stays empty.
QString OrvelLiveClassController::materialFileName(const QString &mid)
{
    static const QRegularExpression plainId(QStringLiteral("^[0-9A-Za-z_-]+$"));
    if (mid.isEmpty() || plainId.match(mid).hasMatch())
        return mid;
    return OrvelHelper::cacheFileName(mid, QString());
}

void OrvelLiveClassController::parseMaterialInfo(const QJsonObject &data)
{
    const QJsonObject material = objectOf(data, "material");
    OrvelClassMaterial record;
    record.mid = textOf(material, "mid");
    // The document and the animation package share this base and differ only in their suffix, .pdf
    // and .zip.
    const QString fileBase = OrvelHelper::getMaterialsPath() + materialFileName(record.mid);

    record.pdf.mainUrl = textOf(material, "mainurl");
    record.pdf.backupUrl = textOf(material, "backurl");
    record.pdf.md5 = textOf(material, "md5");
    record.pdf.localPath = fileBase + QStringLiteral(".pdf");
    record.pdf.type = MATERIAL_PDF;
    // Starts as not downloaded each time the class information is read; unlike for the videos
    // below, the disk is not looked at here.
    record.pdf.status = DOWNLOAD_STATUS_NONE;

    const QJsonObject course = objectOf(material, "animation_course");
    record.animation.mainUrl = textOf(course, "main_url");
    record.animation.backupUrl = textOf(course, "backup_url");
    record.animation.md5 = textOf(course, "file_md5");
    record.animation.localPath = fileBase + QStringLiteral(".zip");
    record.animation.type = MATERIAL_ANIMATION;
    record.animation.status = DOWNLOAD_STATUS_NONE;

    const QJsonArray voices = arrayOf(material, "voice");
    const QJsonArray voiceNames = arrayOf(material, "voice_name");
    for (int i = 0; i < voices.size(); ++i) {
        // A voice whose address is not text is kept with an empty address, so the positions in the
        // list still match the service's.
        const QString url = voices.at(i).isString() ? voices.at(i).toString() : QString();
        QString name = i < voiceNames.size() ? (voiceNames.at(i).isString() ? voiceNames.at(i).toString() : QString())
                                             : QStringLiteral("audio_%1").arg(i);
        if (name.isEmpty())
            name = QStringLiteral("audio_%1").arg(i + 1);
        record.voices.append(qMakePair(name, url));
    }

    for (const QJsonValue &value : arrayOf(material, "videos")) {
        const QJsonObject video = value.toObject();
        OrvelMaterialVideoInfo info;
        info.name = textOf(video, "name");
        info.url = textOf(video, "video");
        info.backupUrl = textOf(video, "video_bak");
        info.id = textOf(video, "id");
        // The file is named by a hash of its address: two addresses never share a file, and no
        // text of the answer can lead outside the video folder.
        info.localPath = OrvelHelper::getVideoPath()
            + OrvelHelper::cacheFileName(info.url, QFileInfo(QUrl(info.url).path()).suffix());
        // Looked up before a download is started, so a video fetched for an earlier class is
        // reused and only a missing file is requested.
        info.downloaded = QFileInfo::exists(info.localPath);
        info.retried = false;
        record.videos.append(info);
        if (!info.downloaded && !info.url.isEmpty()) {
            // Only fills the cache for later playback; a failure leaves the file missing.
            OrvelHttpApi::downloadFile(info.url, info.localPath, QString(), false);
        }
    }

    // Builds the tips of one page. The type is 1 for the tch_tips lists and 2 for the self_tips
    // lists, and the flag says which kind of material the page number counts in. A tip that is not
    // text is kept as an empty one.
    const auto tipsOf = [](const QJsonObject &element, int type, int flag) {
        QList<OrvelTeachcherTip> list;
        for (const QJsonValue &text : arrayOf(element, "tips"))
            list.append(OrvelTeachcherTip{type, flag, text.isString() ? text.toString() : QString()});
        return list;
    };
    for (const QJsonValue &value : arrayOf(material, "tch_tips")) {
        const QJsonObject element = value.toObject();
        // Assigns, while the loop below appends, so this one must run first: two tch_tips and one
        // self tip for page 3 end as three entries, with the teacher's in front. An element
        // without a page_no lands on page 0.
        record.tips[intOf(element, "page_no")] = tipsOf(element, 1, MATERIAL_PDF);
    }
    const struct
    {
        const char *key;
        int type;
        int flag;
    } appended[] = {{"tch_tips_animation", 1, MATERIAL_ANIMATION},
                    {"self_tips", 2, MATERIAL_PDF},
                    {"self_tips_animation", 2, MATERIAL_ANIMATION}};
    for (const auto &kind : appended) {
        for (const QJsonValue &value : arrayOf(material, kind.key)) {
            const QJsonObject element = value.toObject();
            record.tips[intOf(element, "page_no")] += tipsOf(element, kind.type, kind.flag);
        }
    }
    // Filed under the id the session joined with, not under the class_id of the answer.
    OrvelSessionData::instance().setClassMaterial(OrvelSessionData::instance().getClassId(), record);
}

void OrvelLiveClassController::parseRtcInfo(const QJsonObject &data)
{
    const QJsonArray list = arrayOf(data, "rtc_sdk_info_list");
    qInfo() << "rtc_sdk_info_list" << list.size();
    OrvelSessionData &session = OrvelSessionData::instance();
    // The keys of both engines are kept whichever is in use, because a later switch message names
    // an engine but brings no keys.
    for (const QJsonValue &value : list) {
        const QJsonObject entry = value.toObject();
        const int code = intOf(entry, "rtc_sdk_type");
        if (code == kRtcCodeEngine1)
            session.setAgoraKeys(OrvelRtcKeys{textOf(entry, "rtm_token"), textOf(entry, "media_key")});
        else if (code == kRtcCodeEngine2)
            session.setTencentKeys(OrvelRtcKeys{textOf(entry, "sig_key"), textOf(entry, "media_key")});
    }
    const int sdkType = intOf(objectOf(data, "rtc_sdk_info"), "rtc_sdk_type");
    qInfo() << "nSdkType: " << sdkType;

    OvLiveEngineManager &engines = OvLiveEngineManager::instance();
    // 0 stands for no switch: the named engine is already in use, or the code is unknown. Testing
    // the current engine as well avoids tearing down a connection that can stay.
    int target = 0;
    if (sdkType == kRtcCodeEngine1 && engines.getCurEngineType() == OV_LIVE_ENGINE_TYPE_2)
        target = OV_LIVE_ENGINE_TYPE_1;
    else if (sdkType == kRtcCodeEngine2 && engines.getCurEngineType() == OV_LIVE_ENGINE_TYPE_1)
        target = OV_LIVE_ENGINE_TYPE_2;
    if (target == 0)
        return;
    // The facade is detached from the old engine before the change and attached to the new one
    // after it, the same order as in onLiveUserLeave.
    OrvelAppFacade::instance().disconnectLiveEngine();
    engines.switchLiveEngine(target);
    OrvelAppFacade::instance().connectLiveEngine();
}

void OrvelLiveClassController::parseClassUsers(const QJsonObject &data)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    const OrvelUserInfo *self = session.getSelfUser();
    // Held as a copy of the text, so the lambda does not depend on the own record while addUser
    // changes the session.
    const QString selfUid = self ? self->uid : QString();

    const auto member = [&selfUid](const QJsonObject &o, const char *idKey, int role) {
        OrvelUserInfo user;
        user.uid = textOf(o, idKey);
        user.nickname = textOf(o, "nickname");
        user.txid = textOf(o, "txid");
        user.role = role;
        // A teacher's count is fixed at 0, whatever the answer holds.
        user.likeCount = role == OrvelRole::TEACHER ? 0 : intOf(o, "like_num");
        // The empty test matters when there is no own record: selfUid is then empty too, and a
        // member without an id would pass for the user.
        user.isSelf = !user.uid.isEmpty() && user.uid == selfUid;
        const QString pic = textOf(o, "pic");
        // An address without a scheme, such as "img/a.png", is left out, and the member then has
        // neither an avatar address nor a local path.
        if (!pic.isEmpty() && !QUrl(pic).scheme().isEmpty()) {
            user.avatarUrl = pic;
            // The image cache names the file by a hash of the address, inside the cache.
            user.avatarLocalPath = OrvelImageUtils::localPathFor(pic);
        }
        return user;
    };
    session.addUser(member(objectOf(data, "teacher"), "tid", OrvelRole::TEACHER));
    for (const QJsonValue &value : arrayOf(data, "students"))
        session.addUser(member(value.toObject(), "id", OrvelRole::STUDENT));
}

// ---- entering the class ----------------------------------------------------------------------

void OrvelLiveClassController::onInvalidated()
{
    // A missing model, or a stored level of 0 or less, becomes level 1, so a class does not start
    // silent.
    int level = m_model ? m_model->getPlayVolume() : 0;
    if (level <= 0)
        level = 1;
    // The engine counts a hundred per level, so level 2 sets 200. setPlayVolume uses the same
    // factor, and the two must stay equal.
    if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine())
        engine->setPlaybackVolume(level * 100);
    // Written back so that the model, the engine and the window agree after a level has been
    // raised to 1.
    if (m_model)
        m_model->setPlayVolume(level);
    if (m_classWidget)
        m_classWidget->setVolumeLevel(level);

    const OrvelBaseClassInfo info = OrvelSessionData::instance().getBaseClassInfo();
    // The start time is text in seconds, while serverNow() is in milliseconds, hence the factor of
    // 1000 below. "36000" is 10:00 UTC and is shown as 18:00 once the eight hours (28,800 seconds)
    // are added. Text that is no number gives 0, which counts as already started.
    const qint64 beginSecs = info.beginTime.toLongLong();
    if (serverNow() < beginSecs * 1000) {
        // Class times are shown on the service's clock, UTC+8, whatever the computer's zone.
        const QString start = QDateTime::fromSecsSinceEpoch(beginSecs + 28800, Qt::UTC).toString(QStringLiteral("hh:mm"));
        const QString text = tr("This class will start at : %1").arg(start);
        if (m_classWidget)
            m_classWidget->showToast(text);
    }
}

// Tells the other clients what this one can show, as JSON text with one entry per function number.
// Read by the rules of parseCompatibleData, its three entries avoid the fallback to PDF, and its
// ten ids for function 405 exceed six and so enable the additional gifts.
QString OrvelLiveClassController::compatibleData()
{
    const QJsonArray list{
        QJsonObject{{QStringLiteral("function"), 403},
                    {QStringLiteral("supportType"),
                     QJsonArray{"trophy", "love", "fairyStick", "car", "great", "thumbs"}}},
        QJsonObject{{QStringLiteral("function"), 685}, {QStringLiteral("supportType"), QJsonArray{"pdf", "animation"}}},
        QJsonObject{{QStringLiteral("function"), 405},
                    {QStringLiteral("supportType"), QJsonArray{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}},
    };
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

void OrvelLiveClassController::onImLoginSuccess()
{
    OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // Once per class. The own record's inClass flag cannot tell on its own: the live engine's own
    // channel join sets it too, often before the first IM engine signs in, and the user would
    // then never announce itself (nor its capabilities) to the members already in the class.
    if (!self || m_announced)
        return;
    // A repeated sign-in during the same class sends nothing; doRealJoinClass clears the flag for
    // the next one.
    m_announced = true;
    self->inClass = true;
    sendJoinMessage();
}

// Builds the content of the enter message. Without an own record the name and avatar go out empty,
// and the message is still complete in its fields.
QVariantMap OrvelLiveClassController::userEnterData()
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    QVariantMap data;
    data.insert(QStringLiteral("classid"), OrvelSessionData::instance().getClassId());
    data.insert(QStringLiteral("clientVersion"), baseMessageText());
    data.insert(QStringLiteral("source"), OrvelHelper::getSource());
    data.insert(QStringLiteral("video_local_play_capability"), 1);
    data.insert(QStringLiteral("userInfo"), QVariantMap{{QStringLiteral("name"), self ? self->nickname : QString()},
                                                        {QStringLiteral("avatar"), self ? self->avatarUrl : QString()}});
    data.insert(QStringLiteral("compatibleData"), compatibleData());
    return data;
}

void OrvelLiveClassController::sendJoinMessage()
{
    sendMessage(IM_USER_ENTER, userEnterData(), QString());
}

// Fits the window and the session to what an entering member can show. An empty text means that
// the member declared nothing: courseware falls back to PDF and the additional gifts are switched
// off.
void OrvelLiveClassController::parseCompatibleData(const QString &text)
{
    qInfo().noquote() << "compatibleData: " + text;
    QStringList likes;
    QStringList awards;
    if (text.isEmpty()) {
        if (m_classWidget) {
            m_classWidget->fallbackToPdf(true);
            m_classWidget->setMoreGiftsEnabled(false);
        }
    } else {
        // Text that is not a JSON array gives an empty list, which has fewer than two entries and
        // so also falls back to PDF.
        const QJsonArray list = QJsonDocument::fromJson(text.toUtf8()).array();
        if (list.size() < 2 && m_classWidget)
            m_classWidget->fallbackToPdf(true); // the member cannot show animated courseware
        for (const QJsonValue &value : list) {
            const QJsonObject entry = value.toObject();
            const int function = intOf(entry, "function");
            const QJsonArray types = arrayOf(entry, "supportType");
            if (function == 403) {
                for (const QJsonValue &type : types)
                    likes << (type.isString() ? type.toString() : QString());
            } else if (function == 405) {
                for (const QJsonValue &type : types)
                    awards << (type.isString() ? type.toString() : QString());
                // Seven ids switch the additional gifts on, six do not. The ids are stored only in
                // the first case; otherwise the session keeps those it had.
                const bool more = awards.size() > 6;
                if (more)
                    OrvelSessionData::instance().setAwardIds(awards);
                if (m_classWidget)
                    m_classWidget->setMoreGiftsEnabled(more);
            }
        }
    }
    // Covers a list that has no award entry at all, for which the loop above never touched the
    // button.
    if (awards.isEmpty() && m_classWidget)
        m_classWidget->setMoreGiftsEnabled(false);
    // Written on each path, so the names of a member who entered earlier do not stay behind; an
    // empty text stores an empty list.
    OrvelSessionData::instance().setLikeEffectNames(likes);
}

// ---- messages --------------------------------------------------------------------------------

bool OrvelLiveClassController::isHandleMessage(int type)
{
    // Keep in step with the cases of onRcvMessage. The result message 683 and the sticker message
    // 801 are sent from this controller but not listed here.
    switch (type) {
    case IM_USER_ENTER:
    case IM_USER_LEAVE:
    case IM_SWITCH_CLASS:
    case IM_DEVICE_STATE:
    case IM_AWARD:
    case IM_CLASS_MODE:
    case IM_VIDEO_ZOOM:
    case IM_SWITCH_RTC:
    case IM_LEAVE_NOTICE:
        return true;
    default:
        return false;
    }
}

void OrvelLiveClassController::onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender)
{
    const QString senderId = sender.value(QStringLiteral("userId")).toString();
    // The first switch checks who may send, the second acts. A new type that only the teacher may
    // send has to be added to both, or it would be carried out for every sender.
    switch (type) {
    case IM_DEVICE_STATE:
    case IM_AWARD:
    case IM_CLASS_MODE:
    case IM_VIDEO_ZOOM:
    case IM_SWITCH_RTC:
    case IM_LEAVE_NOTICE:
        // Class-wide states are the teacher's (or an outside administrator tool's) to set; a
        // student of the class cannot change them for the others, whatever its envelope says.
        if (!OrvelTeacherCheck::admits(senderId, sender.value(QStringLiteral("userType")).toInt())) {
            qWarning() << "class message" << type << "from a non-teacher ignored, sender" << senderId;
            return;
        }
        break;
    default:
        break;
    }
    switch (type) {
    case IM_USER_ENTER: {
        parseCompatibleData(data.value(QStringLiteral("compatibleData")).toString());
        if (OrvelUserInfo *member = OrvelSessionData::instance().getUser(senderId)) {
            // An administrator's entry leaves the mask mode as it is, and so does its departure in
            // onRcvUserLeave.
            if (member->role != OrvelRole::ADMIN && m_classWidget)
                m_classWidget->cancelMaskMode();
            member->inClass = true;
        }
        break;
    }
    case IM_USER_LEAVE:
        onRcvUserLeave(senderId);
        break;
    case IM_SWITCH_CLASS:
        // Only the class's teacher (or an outside tool declaring the administrator role) moves
        // the class; a student's 107 is ignored whatever its envelope claims.
        if (!OrvelTeacherCheck::admits(senderId, sender.value(QStringLiteral("userType")).toInt())) {
            qWarning() << "switch class from a non-teacher ignored, sender" << senderId;
            break;
        }
        onRcvSwitchClass(data);
        break;
    case IM_AWARD:
        if (m_classWidget)
            m_classWidget->showPrize(data.value(QStringLiteral("awardid")).toString());
        break;
    case IM_CLASS_MODE: {
        const int mode = data.value(QStringLiteral("type")).toInt();
        OrvelSessionData::instance().setClassMode(mode);
        if (m_classWidget)
            m_classWidget->setClassMode(mode);
        break;
    }
    case IM_DEVICE_STATE: {
        if (data.value(QStringLiteral("type")).toInt() != kPaintPermission)
            break; // the other device states are the video controller's
        // A permission names one member: another student's pen is not ours.
        const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
        const QString uid = data.value(QStringLiteral("uid")).toString();
        if (!self || uid.isEmpty() || uid != self->uid)
            break;
        if (m_classWidget)
            m_classWidget->setDrawingEnabled(data.value(QStringLiteral("enabled")).toInt() != 0);
        break;
    }
    case IM_VIDEO_ZOOM:
        // A sender the session does not know is ignored. Only the value 1 zooms in; another value
        // or a missing field undoes the zoom.
        if (OrvelSessionData::instance().getUser(senderId))
            setVideoZoom(senderId, data.value(QStringLiteral("isZoomIn")).toInt() == 1);
        break;
    case IM_LEAVE_NOTICE:
        if (m_classWidget)
            m_classWidget->showLeaveNotice(data.value(QStringLiteral("message")).toString());
        break;
    case IM_SWITCH_RTC:
        onRcvSwitchRtc(data);
        break;
    default:
        qInfo() << "class message not handled yet:" << type;
        break;
    }
}

// Puts the sticker held by the model onto the engine in use. It is needed after an engine switch,
// because the model keeps the choice while the engine behind it has changed.
void OrvelLiveClassController::applyOwnSticker()
{
    if (!m_stickerModel)
        return;
    if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine())
        engine->setSticker(m_stickerModel->getBundleType(), m_stickerModel->getBundleItem());
}

void OrvelLiveClassController::sendClassModeMessage(int mode)
{
    // The sender records the mode itself; at the receivers, onRcvMessage does it.
    OrvelSessionData::instance().setClassMode(mode);
    applyOwnSticker();
    sendMessage(IM_CLASS_MODE,
                {{QStringLiteral("classid"), OrvelSessionData::instance().getClassId()}, {QStringLiteral("type"), mode}},
                QString());
}

void OrvelLiveClassController::sendAwardMessage(const QString &prizeId)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    const OrvelUserInfo *teacher = session.getTeacherUser();
    const OrvelUserInfo *student = session.getStudentUser();
    // The student goes out as a list of one, with an empty id when there is no student. The prize
    // id is sent as a number, "7" as 7, and the receiving side turns it back into text for
    // showPrize.
    sendMessage(IM_AWARD,
                {{QStringLiteral("classid"), session.getClassId()},
                 {QStringLiteral("tid"), teacher ? teacher->uid : QString()},
                 {QStringLiteral("sids"), QVariantList{student ? student->uid : QString()}},
                 {QStringLiteral("awardid"), prizeId.toInt()}},
                QString());
    // The sender's window shows the prize directly, without waiting for a message.
    if (m_classWidget)
        m_classWidget->showPrize(prizeId);
}

// The level is also stored in the model, from where onInvalidated restores it. A stored 0 comes
// back from there as 1.
void OrvelLiveClassController::setPlayVolume(int level)
{
    if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine())
        engine->setPlaybackVolume(level * 100);
    if (m_model)
        m_model->setPlayVolume(level);
}

void OrvelLiveClassController::setVideoZoom(const QString &userId, bool cut)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    OrvelUserInfo *member = session.getUser(userId);
    if (!member)
        return;
    // The flag goes onto the own record as well as the member's. The own one tells onRcvUserLeave
    // that some picture is zoomed, whoever it belongs to.
    member->videoCut = cut;
    if (OrvelUserInfo *self = session.getSelfUser())
        self->videoCut = cut;
    if (m_classWidget)
        m_classWidget->setVideoCut(cut, *member, m_classWidget->currentPageImage());
}

void OrvelLiveClassController::saveSelfTip(const QString &tip, int page, const QString &mid, int materialType)
{
    OrvelHttpApi::requestSaveSelfTip(mid, page, tip, materialType);
}

void OrvelLiveClassController::onShowTooltips(const QString &, const NxAny &data)
{
    const QString text = nxAnyValue<QString>(data);
    if (m_classWidget)
        m_classWidget->showToast(text);
}

void OrvelLiveClassController::onLiveShowMin(const QString &, const NxAny &)
{
    if (!m_classWidget)
        return;
    // Must be read before minimising; onLiveShowMax uses it to choose between the maximised and
    // the normal size.
    m_wasMaximised = m_classWidget->isMaximized();
    qInfo() << "OrvelLiveClassController::onShowLiveSize preLiveWidgetStatus = " << m_wasMaximised;
    m_classWidget->showMinimized();
}

void OrvelLiveClassController::onLiveShowMax(const QString &, const NxAny &)
{
    if (!m_classWidget)
        return;
    // Replaces the whole window state, which also drops the minimised flag, before the window is
    // raised.
    m_classWidget->setWindowState(Qt::WindowActive);
    m_classWidget->raise();
    m_classWidget->activateWindow();
    if (m_wasMaximised)
        m_classWidget->showMaximized();
    else
        m_classWidget->showNormal();
}

void OrvelLiveClassController::onShowLikeEffect(const QString &, const NxAny &data)
{
    const OrvelLikeEffectInfo info = nxAnyValue<OrvelLikeEffectInfo>(data);
    if (!m_classWidget)
        return;
    // The effect runs modally while messages keep arriving: a leave may delete the window, and
    // the effect with it, before exec() returns.
    QPointer<OrvelLiveLikeEffect> effect = new OrvelLiveLikeEffect(m_classWidget);
    // The effect is a child of the class window and is laid over its full area, so the point given
    // in the event counts from the window's corner.
    effect->resize(m_classWidget->size());
    effect->move(0, 0);
    effect->startEffect(info.type, QPoint(info.x, info.y));
    effect->exec();
    if (effect)
        delete effect.data();
}

// ---- leaving ---------------------------------------------------------------------------------

void OrvelLiveClassController::onForceQuitClass(const QString &, const NxAny &)
{
    quitClass();
}

void OrvelLiveClassController::onAppraiseTeacherComplete(const QString &, const NxAny &)
{
    quitClass();
}

void OrvelLiveClassController::sendLeaveMessage()
{
    sendMessage(IM_USER_LEAVE,
                {{QStringLiteral("classid"), OrvelSessionData::instance().getClassId()},
                 {QStringLiteral("clientVersion"), baseMessageText()},
                 {QStringLiteral("source"), OrvelHelper::getSource()},
                 {QStringLiteral("video_local_play_capability"), 1}},
                QString());
}

// The common way out for a closed window, a forced quit, a finished appraisal, the student's time
// limit and a class switch. Without a window there is at most a join to cancel, which is also
// where a second call ends.
void OrvelLiveClassController::quitClass()
{
    if (!m_classWidget) {
        cancelPendingJoin();
        return;
    }
    OrvelSessionData &session = OrvelSessionData::instance();
    // Copied now because disponse() clears the id in the session, while the class-out report at
    // the end still needs it.
    const QString classId = session.getClassId();
    qInfo().noquote() << "quit class : " + classId;
    // Must go out while the session still holds the class id, which the message carries.
    sendLeaveMessage();
    const OrvelUserInfo *self = session.getSelfUser();
    if (self && self->role == OrvelRole::TEACHER) {
        // Takes off whatever sticker the teacher put on the members' pictures.
        sendMessage(IM_STICKER,
                    {{QStringLiteral("bundleType"), 0}, {QStringLiteral("bundleItem"), QStringLiteral("none_filter")}},
                    QString());
    }
    if (m_stickerModel) {
        // The model is reset as well as the engine; otherwise applyOwnSticker would bring the
        // sticker back in the next class.
        m_stickerModel->setBundleItem(QStringLiteral("none_filter"));
        m_stickerModel->setBundleType(0);
        if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine())
            engine->setSticker(m_stickerModel->getBundleType(), m_stickerModel->getBundleItem());
    }
    // The quit may run inside the window's own close signal (onClassWidgetClosed), and deleting
    // the window at once would destroy the sender in the middle of its call. The pointer is
    // cleared straight away, so code running before the actual deletion already sees no window.
    m_classWidget->deleteLater();
    m_classWidget = nullptr;
    // The teacher is asked once per class, so the next class starts with the question open again.
    m_switchQuestionAsked = false;
    OrvelAppFacade::instance().disponse();
    // The class-out report is not watched.
    OrvelHttpApi::requestClassIo(classId, false, true);
}

void OrvelLiveClassController::disponse()
{
    qInfo() << "OrvelLiveClassController::disponse()";
    OrvelSessionData &session = OrvelSessionData::instance();
    // With this mark off, doRealJoinClass accepts a class again.
    session.setInClass(false);
    session.setClassMode(0);
    session.removeOtherUsers();
    session.setClassId(QString());
}

void OrvelLiveClassController::onClassWidgetClosed()
{
    const OrvelBaseClassInfo info = OrvelSessionData::instance().getBaseClassInfo();
    // The start time and the delay are in seconds and serverNow() is in milliseconds, so the sum
    // is multiplied by 1000. The check has to come before quitClass, as the test belongs to the
    // class that is being left.
    if (info.hasCmc && serverNow() >= (info.beginTime.toLongLong() + kExitTestAfterSecs) * 1000) {
        // The address comes from the service: only a web address is opened.
        if (!OrvelWebOpener::open(info.cmc))
            qWarning() << "exit test address refused";
    }
    quitClass();
}

void OrvelLiveClassController::onRcvUserLeave(const QString &userId)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    OrvelUserInfo *leaver = session.getUser(userId);
    if (!leaver)
        return;
    OrvelUserInfo *self = session.getSelfUser();
    if (leaver->role != OrvelRole::ADMIN) {
        // The own flag stands for a zoom of either side's picture. The teacher undoes it under its
        // own id, the student under the leaver's.
        if (self && self->videoCut) {
            if (self->role == OrvelRole::TEACHER)
                setVideoZoom(self->uid, false);
            else if (self->role == OrvelRole::STUDENT)
                setVideoZoom(leaver->uid, false);
        }
        // The names came from the leaver's capabilities in parseCompatibleData, so they no longer
        // hold; the next member to enter brings its own.
        if (self && self->role == OrvelRole::TEACHER)
            session.setLikeEffectNames(QStringList());
    }
    // The own leave message and an administrator's departure change nothing on the screen.
    if ((!self || leaver->uid != self->uid) && leaver->role != OrvelRole::ADMIN) {
        if (m_classWidget)
            m_classWidget->cancelMaskMode();
        OrvelEvents::dispatch(evt(OrvelEvents::SHOW_MEDIA), QString());
    }
    // When the leaver is the student, getSwitchClassId offers no next class from here on.
    leaver->inClass = false;
}

// ---- periodic check and the next class --------------------------------------------------------

void OrvelLiveClassController::checkClass()
{
    if (!m_classWidget)
        return;
    // An empty id hides the switch control and also holds back the teacher's question below.
    const QString next = getSwitchClassId();
    m_classWidget->setSwitchClassVisible(!next.isEmpty());
    OrvelSessionData &session = OrvelSessionData::instance();
    const OrvelUserInfo *self = session.getSelfUser();
    if (!self)
        return;
    const OrvelBaseClassInfo info = session.getBaseClassInfo();
    const qint64 start = info.beginTime.toLongLong() * 1000;
    // Milliseconds since the start on the service's clock; negative before the class begins.
    const qint64 elapsed = serverNow() - start;
    if (self->role == OrvelRole::TEACHER) {
        // The duration is in minutes: 25 gives 1,500,000 ms, so the question comes at the first
        // check from then on, provided a next class is on offer.
        if (next.isEmpty() || m_switchQuestionAsked || elapsed < qint64(info.classDuration) * 60000)
            return;
        // Set before the question is shown, because the timer may fire again while it is open and
        // would ask a second time. After a refusal the teacher is not asked again in this class.
        m_switchQuestionAsked = true;
        const OrvelUserInfo *student = session.getStudentUser();
        const QString text = QStringLiteral("This lesson has finished. Do you want to switch to %1's next lesson")
                                 .arg(student ? student->nickname : QString());
        if (OrvelMessagePresenter::question(nullptr, tr("Tips"), text))
            sendSwitchClassMessage();
    } else if (self->role == OrvelRole::STUDENT) {
        // The limit does not apply to class type 0 or while the class information is incomplete,
        // and it acts once per join.
        if (info.classType == 0 || info.beginTime.isEmpty() || info.classId.isEmpty() || !session.isInClass()
            || m_kickedOut)
            return;
        if (elapsed > kStudentClassLimitMs) {
            qInfo().noquote() << QStringLiteral("Has been kicked out class, classid: %1, curTime: %2, classStartTime: %3")
                                     .arg(info.classId)
                                     .arg(serverNow())
                                     .arg(start);
            m_kickedOut = true;
            quitClass();
        }
    }
}

// Gives the class that follows the current one in the teacher's list, or an empty id. The next row
// must begin with the student of the present class, that student must be in class, and the present
// class must be close to its end.
QString OrvelLiveClassController::getSwitchClassId()
{
    const QVector<TeacherClassRow> rows = m_teacherRows ? m_teacherRows() : teacherRowsOfModel();
    OrvelSessionData &session = OrvelSessionData::instance();
    const QString current = session.getClassId();
    int found = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).classId == current) {
            found = i;
            break;
        }
    }
    // A current class that is not listed and one in the last row both have no successor; an empty
    // list ends here too.
    if (found < 0 || found + 1 >= rows.size())
        return QString();
    const TeacherClassRow &candidate = rows.at(found + 1);
    const OrvelUserInfo *student = session.getStudentUser();
    if (candidate.studentIds.isEmpty() || !student || candidate.classId.isEmpty() || !student->inClass
        || candidate.studentIds.first() != student->uid)
        return QString();
    const OrvelBaseClassInfo info = session.getBaseClassInfo();
    const qint64 start = info.beginTime.toLongLong() * 1000;
    const qint64 duration = qint64(info.classDuration) * 60000;
    const qint64 nowMs = serverNow();
    qInfo().noquote() << QStringLiteral("OrvelLiveClassController::getSwitchClassId classTime: %1, classStartTime: %2, curTime: %3")
                             .arg(duration)
                             .arg(start)
                             .arg(nowMs);
    // Compares the time left with the window. With start 0, duration 1,500,000 and now 1,400,000,
    // 100,000 ms are left, and the class is offered if that is less than kSwitchWindowMs. Past the
    // planned end the time left is negative, so the offer stays.
    return start + duration - nowMs < kSwitchWindowMs ? candidate.classId : QString();
}

// Listens for send reports only while a switch message is on its way. The early return keeps the
// handle from being registered twice or removed without having been registered.
void OrvelLiveClassController::setSwitchWaiting(bool waiting)
{
    if (waiting == m_switchWaiting)
        return;
    m_switchWaiting = waiting;
    if (waiting)
        NxEventDispatcher::instance().registEventHandle(evt(OrvelEvents::MESSAGE_SEND_SUCCESS),
                                                        &OrvelLiveClassController::onSwitchMessageSend, this);
    else
        NxEventDispatcher::instance().removeEventHandle(evt(OrvelEvents::MESSAGE_SEND_SUCCESS),
                                                        &OrvelLiveClassController::onSwitchMessageSend, this);
}

void OrvelLiveClassController::sendSwitchClassMessage()
{
    // Worked out anew rather than passed in, because the student may have left while the question
    // was open; then nothing is sent.
    const QString next = getSwitchClassId();
    if (next.isEmpty())
        return;
    m_nextClassId = next;
    // The class is not left yet. The id is kept so that onSwitchMessageSend can recognise the
    // report for this message, and the others are told of the switch before this client quits.
    m_pendingSwitchMsgId = sendMessage(IM_SWITCH_CLASS, {{QStringLiteral("classid"), next}}, QString());
    setSwitchWaiting(true);
}

void OrvelLiveClassController::onSwitchMessageSend(const QString &, const NxAny &data)
{
    const QString id = nxAnyValue<QString>(data);
    // Reports for other messages arrive here as well. The empty test is needed because the pending
    // id is itself empty when no switch is waiting, and two empty ids would match.
    if (id.isEmpty() || id != m_pendingSwitchMsgId)
        return;
    setSwitchWaiting(false);
    m_pendingSwitchMsgId.clear();
    const QString next = m_nextClassId;
    qInfo().noquote() << "OrvelLiveClassController::onSwitchMessageSend switchClassId: " + next;
    // Quit comes first, since doRealJoinClass ignores a join while the session is still in class.
    quitClass();
    doRealJoinClass(next, true);
}

void OrvelLiveClassController::onRcvSwitchClass(const QVariantMap &data)
{
    const QString classId = data.value(QStringLiteral("classid")).toString();
    qInfo().noquote() << "OrvelLiveClassController::onRcvSwitchClass switched classid: " + classId;
    // Tested before quitClass; otherwise a message without an id would take the user out of the
    // class with no other class to join.
    if (classId.isEmpty())
        return;
    quitClass();
    doRealJoinClass(classId, false);
}

// ---- live engine switch ordered by another client -------------------------------------------

void OrvelLiveClassController::onRcvSwitchRtc(const QVariantMap &data)
{
    // This is the service's code, not the manager's engine type, so the test below pairs the two
    // explicitly.
    const int target = data.value(QStringLiteral("rtc_sdk_type")).toInt();
    OvLiveEngineManager &engines = OvLiveEngineManager::instance();
    const int current = engines.getCurEngineType();
    if ((target == kRtcCodeEngine1 && current == OV_LIVE_ENGINE_TYPE_1)
        || (target == kRtcCodeEngine2 && current == OV_LIVE_ENGINE_TYPE_2)) {
        qInfo() << "switch to the live engine in use ignored:" << target;
        return;
    }
    IOvLiveEngine *engine = engines.getLiveEngine();
    if (!engine) {
        qWarning() << "live engine switch without an engine ignored:" << target;
        return;
    }
    // Kept in a field because the leave signal does not carry it; onLiveUserLeave needs it for the
    // switch and sendSwitchRtcResultMsg for the answer.
    m_switchTarget = target;
    // An earlier order may still be waiting for its leave, and a second connection would make one
    // leave call the slot twice.
    QObject::disconnect(m_engineLeaveConnection);
    m_engineLeaveConnection = connect(engine->liveObject(), &OvLiveObject::onLiveUserLeave, this,
                                      &OrvelLiveClassController::onLiveUserLeave);
    // Must be false before leaveChannel(), as the connection must exist before it: an engine that
    // reports its leave during the call would otherwise go unheard.
    m_engineSwitchDone = false;
    engine->leaveChannel();
    // If the leave was already reported during the call above, the time-out later finds
    // m_engineSwitchDone set and does nothing.
    m_engineLeaveTimer.start();
}

// Replaces the engine once the old one has left or the wait has run out, whichever comes first.
// Detaching the facade, switching and attaching it again must keep this order; the sticker, the
// event and the result message follow when the facade is connected again.
void OrvelLiveClassController::onLiveUserLeave(const QString &)
{
    if (m_engineSwitchDone)
        return; // the later of the engine's leave and the time-out
    qInfo() << "switchLiveEngine start...";
    // Set before the work starts, so a leave reported during the switch itself is turned away by
    // the test above.
    m_engineSwitchDone = true;
    m_engineLeaveTimer.stop();
    QObject::disconnect(m_engineLeaveConnection);
    OrvelAppFacade &facade = OrvelAppFacade::instance();
    facade.disconnectLiveEngine();
    OvLiveEngineManager &engines = OvLiveEngineManager::instance();
    // A refused switch leaves the engine in use; the class goes on with it all the same.
    if (m_switchTarget == kRtcCodeEngine1)
        engines.switchLiveEngine(OV_LIVE_ENGINE_TYPE_1);
    else if (m_switchTarget == kRtcCodeEngine2)
        engines.switchLiveEngine(OV_LIVE_ENGINE_TYPE_2);
    facade.connectLiveEngine();
    applyOwnSticker();
    OrvelEvents::dispatch(evt(OrvelEvents::SWITCH_ENGINE));
    sendSwitchRtcResultMsg();
    qInfo() << "switchLiveEngine end...";
}

void OrvelLiveClassController::sendSwitchRtcResultMsg()
{
    qInfo() << "OrvelLiveClassController::sendSwitchRtcResultMsg";
    sendMessage(IM_SWITCH_RTC_RESULT,
                {{QStringLiteral("rtc_sdk_type"), m_switchTarget}, {QStringLiteral("result"), 0}}, QString());
}

// ---- beauty configuration --------------------------------------------------------------------

void OrvelLiveClassController::applyBeautyParams()
{
    if (!m_beautyModel)
        return;
    if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine())
        engine->setBeautyParams(m_beautyModel->getBeautyParams());
}

void OrvelLiveClassController::onBeautyRequestSuccess(const QString &response)
{
    m_beautyRequest = nullptr;
    qInfo().noquote() << "OrvelLiveClassController::onBeautyRequestSuccess:" << response;
    const QJsonObject data = QJsonDocument::fromJson(response.toUtf8()).object().value(QLatin1String("data")).toObject();
    OvLiveBeautyParams params;
    // The levels are loaded, but beauty itself starts switched off; the button is hidden further
    // down as well.
    params.enabled = false;
    // A missing key or a value that is no number is stored as 0, so the map ends up with every key
    // listed below. A reply that cannot be read thus gives all levels as 0.
    const auto level = [&params](const QJsonObject &o, const char *key) {
        params.levels.insert(QLatin1String(key), float(o.value(QLatin1String(key)).toDouble(0)));
    };
    for (const char *key : {"color_level", "red_level", "eye_bright", "tooth_whiten", "filter_level"})
        level(data, key);
    // The nested blur and face_shape objects are flattened into the same map. face_shape is both
    // the name of the nested object and of a value inside it, and only that value is stored.
    const QJsonObject blur = objectOf(data, "blur");
    for (const char *key : {"accurate_beauty", "heavy_level", "blur_level"})
        level(blur, key);
    const QJsonObject shape = objectOf(data, "face_shape");
    for (const char *key : {"face_shape", "eye_enlarging", "cheek_thinning", "intensity_forehead", "intensity_mouth",
                            "intensity_chin", "face_shape_level"})
        level(shape, key);
    QStringList filters;
    for (const QJsonValue &name : arrayOf(data, "filter_name")) {
        if (name.isString())
            filters << name.toString();
    }
    if (m_beautyModel) {
        m_beautyModel->setBeautyEnabled(false);
        m_beautyModel->setFilterList(filters);
        m_beautyModel->setBeautyParams(params);
    }
    if (m_classWidget)
        m_classWidget->setBeautyButtonVisible(false);
    if (m_beautyModel)
        m_beautyModel->setFilter(QStringLiteral("NoFilter"));
    // Comes last because it reads the parameters back from the model filled above.
    applyBeautyParams();
}

void OrvelLiveClassController::onBeautyRequestFail(int, int errCode, const QString &)
{
    m_beautyRequest = nullptr;
    qInfo() << "beauty configuration failed, code" << errCode;
    // Only the filter and the switch are reset; the levels and the filter list stay as the model
    // had them.
    if (m_beautyModel) {
        m_beautyModel->setFilter(QStringLiteral("NoFilter"));
        m_beautyModel->setBeautyEnabled(false);
    }
    if (m_classWidget)
        m_classWidget->setBeautyButtonVisible(false);
    applyBeautyParams();
}

// ---- view binding ----------------------------------------------------------------------------

void OrvelLiveClassController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
}

void OrvelLiveClassController::releaseView()
{
    // The class window's life is this controller's own business; the pointer stays until the next
    // binding and is never used.
}
