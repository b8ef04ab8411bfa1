/*
 * Sends the drawing, page, mask, count-down and material messages of a class and applies the ones
 * that arrive, keeping the model and the bound view in step. Outgoing calls build a map, send it
 * and, for drawings and page turns, update the model as well. Incoming messages enter through
 * onRcvMessage, which first checks the sender for teacher-only types, then hands the data to a
 * parser or handler that bounds the values before they reach the model or the widget. Pages count
 * from 0 inside, while most page fields on the wire count from 1. The widget exists only between
 * setupView and releaseView, so its uses are guarded.
 */
#include "controller/OrvelLiveCoursewareController.h"

#include "NxAnyContent.h"
#include "NxEventDispatcher.h"
#include "app/OrvelEvents.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelPacking.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelTeacherCheck.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace OrvelMessageType;

namespace {

OrvelSessionData &store()
{
    return OrvelSessionData::instance();
}

QString selfId()
{
    // Without an own user record the id is empty. Code that compares ids has to rule out the empty
    // one first, as onRcvControl does.
    const OrvelUserInfo *self = store().getSelfUser();
    return self ? self->uid : QString();
}

QString materialId()
{
    return store().getClassMaterial(store().getClassId()).mid;
}

// A sender without a member record counts as a student.
bool isStudentSender(const QString &senderId)
{
    // The role comes from the session's member record, not from what the message says about its
    // sender. The callers use the answer to decide whether a drawing may turn the page here.
    const OrvelUserInfo *user = store().getUser(senderId);
    return !user || user->role == OrvelRole::STUDENT;
}

int clampCoordinate(int value)
{
    // Board positions are fractions of 10000 rather than pixels, so 12000 becomes 10000 and -5
    // becomes 0.
    return qBound(0, value, OrvelLiveCoursewareController::kMaxCoordinate);
}

// Turns the packed numbers of a message into points. An entry that is not a usable number is
// skipped and the rest are kept, so the result can be shorter than the input; finishShape later
// decides whether enough points are left.
QVector<QPoint> unpackPoints(const QVariantList &values)
{
    QVector<QPoint> points;
    // The cap applies to the entries looked at, not to the points accepted, which bounds both the
    // loop and the reservation however long the received list is.
    const int count = qMin(values.size(), OrvelLiveCoursewareController::kMaxPoints);
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // The value is checked as a double before it is cast, because converting NaN or an
        // out-of-range double to an integer is undefined. The upper bound is the largest unsigned
        // 32-bit value.
        const double number = values.at(i).toDouble(&ok);
        if (!ok || !std::isfinite(number) || number < 0 || number > 4294967295.0)
            continue;
        const QPoint p = unpackPoint(qint64(number));
        points.append(QPoint(clampCoordinate(p.x()), clampCoordinate(p.y())));
    }
    return points;
}

// Points a shape of the type needs before it draws anything.
int minimumPoints(int type)
{
    // A text needs two points, a filled shape three, and any other type can draw from a single
    // one.
    if (type == OrvelLiveCoursewareController::kTextShape)
        return 2;
    if (type == OrvelLiveCoursewareController::kWhiteBoardShape)
        return 3;
    return 1;
}

// Counterpart of unpackPoints for outgoing texts. It does no clamping, so a point outside 0 to
// 10000 is only pulled in on the receiving side.
QVariantList packPoints(const QVector<QPoint> &points)
{
    QVariantList out;
    out.reserve(points.size());
    for (const QPoint &p : points)
        out.append(packPoint(p.x(), p.y()));
    return out;
}

} // namespace

OrvelLiveCoursewareController::OrvelLiveCoursewareController(const QString &name)
    : OrvelController(name)
{
    // The cast gives null when the base holds no model of this type, which is why later code tests
    // the pointer before using it.
    model = dynamic_cast<OrvelLiveCoursewareModel *>(getModel());
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, &OrvelLiveCoursewareController::onDownloadAnimationMaterial, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelLiveCoursewareController::onSwitchDownloadLine, this);
}

OrvelLiveCoursewareController::~OrvelLiveCoursewareController()
{
    // Removal names the same event, method and object as the registration in the constructor. A
    // registration left behind would let the dispatcher call into a destroyed controller.
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, &OrvelLiveCoursewareController::onDownloadAnimationMaterial, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelLiveCoursewareController::onSwitchDownloadLine, this);
}

void OrvelLiveCoursewareController::onDownloadAnimationMaterial(const QString &, const NxAny &data)
{
    // Such a request starts on the main line; the backup line comes in through
    // handleDownloadFailure or switchDownloadLine.
    loadMaterial(nxAnyValue<OrvelMaterialBaseInfo>(data), true);
}

void OrvelLiveCoursewareController::onSwitchDownloadLine(const QString &, const NxAny &data)
{
    switchDownloadLine(nxAnyValue<bool>(data));
}

void OrvelLiveCoursewareController::setupView(IOrvelView *view)
{
    OrvelController::setupView(view);
    // A view of another type leaves the widget null, and the controller then works on the model
    // alone.
    widget = dynamic_cast<OrvelLiveCoursewareWidget *>(view);
}

void OrvelLiveCoursewareController::releaseView()
{
    OrvelController::releaseView();
    // The line choice and the retry flag belong to one stay in the class, so both go back to their
    // starting values for the next one.
    OrvelSessionData::instance().setMainDownloadLine(true);
    backupTried = false;
    // Cleared before the downloads are quit, so that a signal raised while they stop finds no view
    // to update.
    widget = nullptr;
    quitAllDownloads();
}

// Empties the drawn pages and the view but leaves downloads running and the widget bound;
// releaseView is what ends those.
void OrvelLiveCoursewareController::disponse()
{
    if (model)
        model->resetPages();
    if (widget)
        widget->resetView();
}

// ---- sending ----------------------------------------------------------------------------------

void OrvelLiveCoursewareController::sendPaintShape(OrvelPaintShape shape)
{
    // The shape is taken by value so the author can be stamped on the copy. The same id goes into
    // the model, and cancelPagePaint and clearPagePaint later find the user's own shapes by it.
    shape.userId = selfId();
    if (shape.type == kTextShape)
        sendPaintText(shape);
    else
        sendPaintLine(shape);
}

// Builds the inner JSON text that parseLine reads back. The type is written as 1 for whatever
// shape comes in, and a filled shape is told apart by isfill alone: type 9 leaves as isfill 1 with
// type 1, and parseLine turns it back into 9. The page goes out counting from 1, so page 0 is
// written as 1.
QString OrvelLiveCoursewareController::lineDetail(const OrvelPaintShape &shape)
{
    QJsonArray points;
    for (const QPoint &p : shape.points)
        points.append(packPoint(p.x(), p.y()));
    const QJsonObject element{{QStringLiteral("color"), colorToValue(shape.color)},
                              {QStringLiteral("isfill"), shape.type == kWhiteBoardShape ? 1 : 0},
                              {QStringLiteral("page"), shape.page + 1},
                              {QStringLiteral("ptArray"), points},
                              {QStringLiteral("size"), shape.size},
                              {QStringLiteral("type"), 1}};
    // QJsonObject keeps its keys sorted, so the text comes out in ascending key order.
    const QJsonObject detail{{QStringLiteral("element"), element}, {QStringLiteral("version"), 1}};
    return QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact));
}

// The detail travels as a string inside the message, so the receiver has to parse JSON a second
// time to reach it. The page is in both layers, and parseLine reads the inner one.
QVariantMap OrvelLiveCoursewareController::lineMessage(const OrvelPaintShape &shape)
{
    return {{QStringLiteral("atPage"), shape.page + 1},
            {QStringLiteral("classid"), store().getClassId()},
            {QStringLiteral("mtlid"), materialId()},
            {QStringLiteral("objecttype"), 1},
            {QStringLiteral("objectdetail"), lineDetail(shape)}};
}

// A text has no nested detail: its fields sit directly in the message, and the corner points go in
// rect as packed numbers.
QVariantMap OrvelLiveCoursewareController::textMessage(const OrvelPaintShape &shape)
{
    return {{QStringLiteral("classid"), store().getClassId()},
            {QStringLiteral("page"), shape.page + 1},
            {QStringLiteral("color"), colorToValue(shape.color)},
            {QStringLiteral("fontName"), QString()},
            {QStringLiteral("fontSize"), shape.size},
            {QStringLiteral("text"), shape.text},
            {QStringLiteral("rect"), packPoints(shape.points)}};
}

void OrvelLiveCoursewareController::sendPaintLine(const OrvelPaintShape &shape)
{
    // The message goes out even without a model; keeping the shape locally is a separate step.
    // Nothing is redrawn here.
    sendMessage(IM_PAINT_LINE, lineMessage(shape), QString());
    if (model)
        model->addShape(shape);
}

void OrvelLiveCoursewareController::sendPaintText(const OrvelPaintShape &shape)
{
    sendMessage(IM_PAINT_TEXT, textMessage(shape), QString());
    if (model)
        model->addShape(shape);
}

void OrvelLiveCoursewareController::cancelPagePaint()
{
    if (!model)
        return;
    const int page = model->getCurCoursewarePage();
    const QString self = selfId();
    // With nothing of the user's own on the page there is nothing to take back, so no message is
    // sent either.
    if (!model->hasUserShapes(self, page))
        return;
    // Here the page goes out counting from 0, unlike the line, text and clear messages.
    // onRcvPaintUndo reads it without subtracting 1, so both ends must change together.
    const QVariantMap data{{QStringLiteral("classid"), store().getClassId()}, {QStringLiteral("page"), page}};
    model->cancelPagePaint(self, page);
    redrawCurPage();
    sendMessage(IM_PAINT_UNDO, data, QString());
}

void OrvelLiveCoursewareController::clearPagePaint()
{
    if (!model)
        return;
    const int page = model->getCurCoursewarePage();
    const QString self = selfId();
    const bool teacher = OrvelHelper::getRoleType() == OrvelRole::TEACHER;
    // A teacher's clear covers everyone's shapes, so it goes ahead even when none of them are the
    // teacher's own. Other roles need a shape of their own on the page.
    if (!teacher && !model->hasUserShapes(self, page))
        return;
    sendMessage(IM_PAINT_CLEAR,
                {{QStringLiteral("classid"), store().getClassId()},
                 {QStringLiteral("mtlid"), materialId()},
                 {QStringLiteral("rect"), QVariantList()},
                 {QStringLiteral("toPage"), page + 1}},
                QString());
    // Mirrors the choice in onRcvPaintClear, so the sender's model and those of the receivers end
    // up with the same shapes.
    if (teacher)
        model->clearPage(page);
    else
        model->clearUserShapes(self, page);
    redrawCurPage();
}

QVariantMap OrvelLiveCoursewareController::pageMessage(int page)
{
    // For page 4 this gives prePage 4 and toPage 5. onRcvCoursewarePage reads toPage and subtracts
    // 1, arriving at 4 again.
    return {{QStringLiteral("classid"), store().getClassId()},
            {QStringLiteral("mtlid"), materialId()},
            {QStringLiteral("prePage"), page},
            {QStringLiteral("toPage"), page + 1}};
}

// Called with the new page counting from 0. A student's turn stays local, while other roles also
// tell the class.
void OrvelLiveCoursewareController::onCoursewarePageChange(int page)
{
    const int role = OrvelHelper::getRoleType();
    if (role == OrvelRole::ADMIN) {
        const OrvelUserInfo *teacher = store().getTeacherUser();
        // While the teacher is in the channel an admin's turn ends here: it is not sent, and the
        // model's current page stays as it was.
        if (teacher && teacher->inChannel) {
            qInfo() << "teahcer is in class";
            return;
        }
    }
    if (role != OrvelRole::STUDENT)
        sendMessage(IM_PAGE_CHANGE, pageMessage(page), QString());
    if (model)
        model->setCurCoursewarePage(page);
    redrawCurPage();
}

void OrvelLiveCoursewareController::sendPaintMask(const OrvelMaskData &mask, int page)
{
    sendMessage(IM_TEACH_MASK,
                {{QStringLiteral("x"), mask.x},
                 {QStringLiteral("y"), mask.y},
                 {QStringLiteral("width"), mask.width},
                 {QStringLiteral("height"), mask.height},
                 {QStringLiteral("isEndPoint"), mask.isEndPoint},
                 {QStringLiteral("isOn"), mask.isOn}},
                QString());
    // The page follows the mask, so the receivers are brought to the page the mask was set on.
    sendMessage(IM_PAGE_CHANGE, pageMessage(page), QString());
}

void OrvelLiveCoursewareController::sendCountDownStart(int seconds)
{
    sendMessage(IM_COUNTDOWN_START,
                {{QStringLiteral("classid"), store().getClassId()}, {QStringLiteral("seconds"), seconds}}, QString());
}

void OrvelLiveCoursewareController::sendCountDownStop()
{
    sendMessage(IM_COUNTDOWN_STOP, {{QStringLiteral("classid"), store().getClassId()}}, QString());
}

void OrvelLiveCoursewareController::sendMaterialType(bool isPdf)
{
    const int type = isPdf ? MATERIAL_PDF : MATERIAL_ANIMATION;
    // The model takes the type before the message leaves, and it does so even when no view is
    // bound.
    if (model)
        model->setCurMaterialType(type);
    sendMessage(IM_MATERIAL_TYPE, {{QStringLiteral("type"), type}}, QString());
}

void OrvelLiveCoursewareController::onWebTrigger(const QString &json, int page)
{
    // Text that is not a JSON object gives an empty map, and the message then carries just the
    // three fields added below. Those are inserted last, so they replace fields of the same name
    // coming from the web page.
    QVariantMap data = QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap();
    data.insert(QStringLiteral("classid"), store().getClassId());
    data.insert(QStringLiteral("prePage"), page);
    data.insert(QStringLiteral("toPage"), page + 1);
    sendMessage(IM_H5_SYNC, data, QString());
}

// ---- receiving --------------------------------------------------------------------------------

bool OrvelLiveCoursewareController::isHandleMessage(int type)
{
    // This list and the second switch in onRcvMessage belong together: a new type needs an entry
    // in both, or it is never offered or is silently ignored.
    switch (type) {
    case IM_PAINT_LINE:
    case IM_PAGE_CHANGE:
    case IM_PAINT_CLEAR:
    case IM_PAINT_TEXT:
    case IM_PAINT_UNDO:
    case IM_DEVICE_STATE:
    case IM_COUNTDOWN_START:
    case IM_COUNTDOWN_STOP:
    case IM_TEACH_MASK:
    case IM_MEDIA_CONTROL:
    case IM_MATERIAL_TYPE:
    case IM_H5_SYNC:
        return true;
    default:
        return false;
    }
}

void OrvelLiveCoursewareController::onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender)
{
    const QString senderId = sender.value(QStringLiteral("userId")).toString();
    // This first switch only filters. Drawing messages pass it for any member, since students draw
    // too; their handlers limit what a sender can change by its id.
    switch (type) {
    case IM_PAGE_CHANGE:
    case IM_DEVICE_STATE:
    case IM_COUNTDOWN_START:
    case IM_COUNTDOWN_STOP:
    case IM_TEACH_MASK:
    case IM_MATERIAL_TYPE:
        // Page turns, permissions, the count-down, the mask and the material are the teacher's.
        if (!OrvelTeacherCheck::admits(senderId, sender.value(QStringLiteral("userType")).toInt())) {
            qWarning() << "courseware message" << type << "from a member who is not the teacher dropped:" << senderId;
            return;
        }
        break;
    default:
        break;
    }
    // The handlers called below use the model without testing it, so this check is their
    // precondition. The widget may still be null, and they test for that themselves.
    if (!model)
        return;
    switch (type) {
    case IM_PAINT_LINE: {
        OrvelPaintShape shape;
        if (parseLine(data, senderId, &shape))
            onRcvPaintShape(shape, senderId);
        return;
    }
    case IM_PAINT_TEXT: {
        OrvelPaintShape shape;
        if (parseText(data, senderId, &shape))
            onRcvPaintShape(shape, senderId);
        return;
    }
    case IM_PAINT_UNDO:
        onRcvPaintUndo(data, senderId);
        return;
    case IM_PAINT_CLEAR:
        onRcvPaintClear(data, senderId);
        return;
    case IM_PAGE_CHANGE:
        onRcvCoursewarePage(data);
        return;
    case IM_DEVICE_STATE:
        onRcvControl(data, sender);
        return;
    case IM_COUNTDOWN_START: {
        // Read as a double and tested with a negated range, so NaN fails along with 0 and 3601. A
        // value of 90.7 passes and starts a count-down of 90.
        const double seconds = data.value(QStringLiteral("seconds")).toDouble();
        if (!(seconds >= 1 && seconds <= kMaxCountDownSeconds)) {
            qWarning() << "count-down of" << data.value(QStringLiteral("seconds")) << "seconds dropped";
            return;
        }
        if (widget)
            widget->startCountDown(int(seconds));
        return;
    }
    case IM_COUNTDOWN_STOP:
        if (widget)
            widget->stopCountDown();
        return;
    case IM_TEACH_MASK:
        onRcvPaintMask(data);
        return;
    case IM_MATERIAL_TYPE:
        onRcvMaterialType(data);
        return;
    case IM_H5_SYNC:
        if (widget)
            widget->onRcvH5Sync(data);
        return;
    default:
        return; // 503 is the media player's
    }
}

// Until a view reports its page count, the fixed limit of 2000 stands in, so early messages are
// still bounded.
int OrvelLiveCoursewareController::pageLimit() const
{
    const int count = widget ? widget->pageCount() : 0;
    return count > 0 ? count : kMaxPages;
}

bool OrvelLiveCoursewareController::acceptPage(int type, double page) const
{
    // Takes a double so that the range is settled before callers cast to int. With 10 pages, 0 to
    // 9 pass. A missing field counted from 1 reads as 0, becomes -1 after the subtraction and is
    // dropped.
    if (std::isfinite(page) && page >= 0 && page < pageLimit())
        return true;
    qWarning() << "courseware message" << type << "for page" << page << "outside the material dropped";
    return false;
}

bool OrvelLiveCoursewareController::finishShape(OrvelPaintShape *shape) const
{
    // Runs after unpackPoints, so it counts the points that survived: a filled shape sent with
    // four entries of which two are unusable has two left and is dropped.
    if (shape->points.size() < minimumPoints(shape->type)) {
        qWarning() << "shape of type" << shape->type << "with" << shape->points.size() << "points dropped";
        return false;
    }
    return true;
}

bool OrvelLiveCoursewareController::parseLine(const QVariantMap &data, const QString &senderId,
                                              OrvelPaintShape *shape) const
{
    // The detail is a JSON text inside the message, as lineDetail writes it. A missing or broken
    // one gives no object and ends here.
    const QJsonDocument doc = QJsonDocument::fromJson(data.value(QStringLiteral("objectdetail")).toString().toUtf8());
    if (!doc.isObject()) {
        qWarning() << "paint line without a readable detail dropped";
        return false;
    }
    const QVariantMap element = doc.object().value(QStringLiteral("element")).toObject().toVariantMap();
    const double page = element.value(QStringLiteral("page")).toDouble() - 1;
    if (!acceptPage(IM_PAINT_LINE, page))
        return false;
    // The author is the sender of the message, never a field of the drawing. Undo and clear depend
    // on this to find the right shapes.
    shape->userId = senderId;
    shape->page = int(page);
    shape->size = qBound(1, element.value(QStringLiteral("size")).toInt(), kMaxPenWidth);
    // A nonzero isfill wins over the type field, because lineDetail writes type 1 for filled
    // shapes too.
    shape->type = element.value(QStringLiteral("isfill")).toInt() != 0 ? int(kWhiteBoardShape)
                                                                       : element.value(QStringLiteral("type")).toInt();
    if (shape->type == kTextShape)
        shape->type = 1; // a text travels as 304 only
    shape->color = valueToColor(element.value(QStringLiteral("color")).toDouble());
    shape->points = unpackPoints(element.value(QStringLiteral("ptArray")).toList());
    return finishShape(shape);
}

bool OrvelLiveCoursewareController::parseText(const QVariantMap &data, const QString &senderId,
                                              OrvelPaintShape *shape) const
{
    const double page = data.value(QStringLiteral("page")).toDouble() - 1;
    if (!acceptPage(IM_PAINT_TEXT, page))
        return false;
    shape->userId = senderId;
    shape->type = kTextShape;
    shape->page = int(page);
    shape->size = qBound(1, data.value(QStringLiteral("fontSize")).toInt(), kMaxTextSize);
    shape->color = valueToColor(data.value(QStringLiteral("color")).toDouble());
    // Name and text are cut to their limits rather than refused, so an overlong text still
    // appears, shortened to 2000 characters.
    shape->fontName = data.value(QStringLiteral("fontName")).toString().left(kMaxFontName);
    shape->text = data.value(QStringLiteral("text")).toString().left(kMaxTextLength);
    shape->points = unpackPoints(data.value(QStringLiteral("rect")).toList());
    return finishShape(shape);
}

void OrvelLiveCoursewareController::onRcvPaintShape(const OrvelPaintShape &shape, const QString &senderId)
{
    // The page is remembered before anything moves, because the end of the method needs to know
    // whether this shape caused a page turn.
    const int before = model->getCurCoursewarePage();
    // A shape the model does not take in has no further effect: it neither turns the page nor gets
    // drawn.
    if (!model->addShape(shape))
        return;
    if (shape.page != before && !isStudentSender(senderId))
        gotoPage(shape.page);
    // The current page is read again because gotoPage may have changed it. A student's shape for
    // another page stops here, stored in the model but not shown.
    if (!widget || shape.page != model->getCurCoursewarePage())
        return;
    if (shape.page == before)
        widget->addShape(shape);
    else
        redrawCurPage(); // the page was turned to: draw it whole, the new shape included
}

// Lets a drawing action of a non-student bring this view to the page it concerns. Undo and clear
// call it before they change the model, and afterwards redraw only if that page is the current
// one.
void OrvelLiveCoursewareController::followPage(int page, const QString &senderId)
{
    if (page != model->getCurCoursewarePage() && !isStudentSender(senderId))
        gotoPage(page);
}

void OrvelLiveCoursewareController::onRcvPaintUndo(const QVariantMap &data, const QString &senderId)
{
    // Counts from 0 on the wire, so nothing is subtracted here.
    const double page = data.value(QStringLiteral("page")).toDouble();
    if (!acceptPage(IM_PAINT_UNDO, page))
        return;
    const int q = int(page);
    followPage(q, senderId);
    model->cancelPagePaint(senderId, q);
    if (q == model->getCurCoursewarePage())
        redrawCurPage();
}

void OrvelLiveCoursewareController::onRcvPaintClear(const QVariantMap &data, const QString &senderId)
{
    const double page = data.value(QStringLiteral("toPage")).toDouble() - 1;
    if (!acceptPage(IM_PAINT_CLEAR, page))
        return;
    const int q = int(page);
    followPage(q, senderId);
    const OrvelUserInfo *teacher = store().getTeacherUser();
    // Only the member the session knows as the teacher clears the whole page; anyone else removes
    // just their own shapes. The test for an empty id keeps a message without a sender from
    // matching a teacher record that has no uid.
    if (teacher && !senderId.isEmpty() && senderId == teacher->uid)
        model->clearPage(q);
    else
        model->clearUserShapes(senderId, q);
    if (q == model->getCurCoursewarePage())
        redrawCurPage();
}

void OrvelLiveCoursewareController::onRcvCoursewarePage(const QVariantMap &data)
{
    const double toPage = data.value(QStringLiteral("toPage")).toDouble();
    if (!acceptPage(IM_PAGE_CHANGE, toPage - 1))
        return;
    const int q = int(toPage) - 1;
    // The view is moved only when the page differs, but the model is set and the page redrawn in
    // either case. Setting the model here also covers the time when no view is bound and gotoPage
    // does nothing.
    if (q != model->getCurCoursewarePage())
        gotoPage(q);
    model->setCurCoursewarePage(q);
    redrawCurPage();
}

void OrvelLiveCoursewareController::onRcvControl(const QVariantMap &data, const QVariantMap &sender)
{
    const int type = data.value(QStringLiteral("type")).toInt();
    if (type == kPaintPermission) {
        // A paint permission message from an admin leaves the pen as it is.
        if (sender.value(QStringLiteral("userType")).toInt() != OrvelRole::ADMIN && widget)
            widget->setPenMode(-1);
    } else if (type == kHandControl) {
        // Hand control names one member: another member's grant is not ours.
        const QString uid = data.value(QStringLiteral("uid")).toString();
        // The empty test matters because selfId is empty without an own user, and two empty ids
        // would otherwise match.
        if (uid.isEmpty() || uid != selfId())
            return;
        if (widget)
            widget->setHandControl(data.value(QStringLiteral("enabled")).toInt() == 1);
    }
}

void OrvelLiveCoursewareController::onRcvPaintMask(const QVariantMap &data)
{
    OrvelMaskData mask;
    mask.isOn = data.value(QStringLiteral("isOn")).toBool();
    // Switching the mask off needs no geometry, so the fractions are neither read nor required
    // then.
    if (mask.isOn) {
        bool ok[4] = {false, false, false, false};
        const double x = data.value(QStringLiteral("x")).toDouble(&ok[0]);
        const double y = data.value(QStringLiteral("y")).toDouble(&ok[1]);
        const double w = data.value(QStringLiteral("width")).toDouble(&ok[2]);
        const double h = data.value(QStringLiteral("height")).toDouble(&ok[3]);
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w)
            || !std::isfinite(h)) {
            qWarning() << "teaching mask without four finite fractions dropped";
            return;
        }
        // Kept on the page: the window fits in it and starts inside it.
        mask.width = float(qBound(0.0, w, 1.0));
        mask.height = float(qBound(0.0, h, 1.0));
        // The size is bounded first because the start depends on it: x 0.9 with width 0.3 is
        // pulled back to about 0.7, so the window ends at the page's edge. A width of 1 leaves 0
        // as the only start.
        mask.x = float(qBound(0.0, x, 1.0 - double(mask.width)));
        mask.y = float(qBound(0.0, y, 1.0 - double(mask.height)));
    }
    if (widget)
        widget->applyMaskMessage(mask);
}

void OrvelLiveCoursewareController::onRcvMaterialType(const QVariantMap &data)
{
    // Zero means the PDF and any other number the lesson. A missing or unreadable type also
    // converts to 0 and so shows the PDF.
    const bool pdf = data.value(QStringLiteral("type")).toInt() == 0;
    if (widget)
        widget->showMaterialView(pdf);
    model->setCurMaterialType(pdf ? MATERIAL_PDF : MATERIAL_ANIMATION);
}

// Moves the view only; callers that need the model's page changed for certain set it themselves,
// as onRcvCoursewarePage does.
void OrvelLiveCoursewareController::gotoPage(int page)
{
    if (widget)
        widget->gotoPage(page);
}

void OrvelLiveCoursewareController::redrawCurPage()
{
    // Hands over the full set of the current page's shapes, so call it after the model has been
    // changed, not before.
    if (widget && model)
        widget->setPageShapes(model->getCurPageShapes());
}
