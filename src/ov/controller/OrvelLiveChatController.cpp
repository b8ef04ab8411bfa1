/*
 * Moves chat lines between the chat view, the class's message channel and the service. An own text
 * is sent, recorded and then shown through the same function that shows received text, with isSelf
 * telling the two apart. An own picture is shown at once from its local file, but is sent and
 * recorded only after the upload has answered with a web address. Text and picture lines pass
 * fillSender first, so a line whose user the session does not know is not shown. View and model
 * may be null, and the code tests them before use.
 */
#include "controller/OrvelLiveChatController.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelImageUtils.h"
#include "http/OrvelRequest.h"
#include "model/OrvelLiveChatModel.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/chat/OrvelLiveChatView.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QtDebug>

namespace {

// Accepts an address that parses, names a host and uses http or https; a file: address or a bare
// path such as "pic/a.png" gives false. It judges both the address in an upload answer and the
// pictures received from others.
bool isWebUrl(const QString &url)
{
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Looks at the file name alone, so dots in folder names do not count: "/a.b/photo.tar.gz" gives
// "gz", while "/a.b/photo" gives an empty string.
QString fileSuffix(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

OrvelLiveChatController::OrvelLiveChatController(const QString &name)
    : OrvelController(name)
    , clock([] { return QDateTime::currentDateTime(); })
{
    // Null when the model is of another type; onImageDownloaded then does nothing.
    model = dynamic_cast<OrvelLiveChatModel *>(getModel());
    // The signal carries just an address and a file, so the handler has to work out whether an
    // avatar or a chat picture has arrived.
    connect(&OrvelImageUtils::instance(), &OrvelImageUtils::onImageDownload, this,
            &OrvelLiveChatController::onImageDownloaded);
}

OrvelLiveChatController::~OrvelLiveChatController() = default;

void OrvelLiveChatController::onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender)
{
    // The sender's id comes from the envelope, not from the message data, and is what fillSender
    // looks up.
    const QString userId = sender.value(QStringLiteral("userId")).toString();
    if (type == OrvelMessageType::IM_TEXT_CHAT)
        onRcvTextChatInfo(data, userId, false);
    else if (type == OrvelMessageType::IM_IMAGE_CHAT)
        onRcvImageChatInfo(data, userId, QString(), false);
}

bool OrvelLiveChatController::isHandleMessage(int type)
{
    // Keep in step with the branches of onRcvMessage: a type listed here without a branch there
    // has no effect.
    return type == OrvelMessageType::IM_TEXT_CHAT || type == OrvelMessageType::IM_IMAGE_CHAT;
}

void OrvelLiveChatController::setupView(IOrvelView *view)
{
    OrvelController::setupView(view);
    // Null when the view is of another type; lines are then not shown, though sending and
    // recording still work.
    chatView = dynamic_cast<OrvelLiveChatView *>(view);
}

void OrvelLiveChatController::releaseView()
{
    OrvelController::releaseView();
    // A plain pointer does not clear itself, so without this a line arriving later would go to a
    // view that has been released.
    chatView = nullptr;
}

void OrvelLiveChatController::setClockForTesting(std::function<QDateTime()> testClock)
{
    // nowText calls the clock without testing it, so the function passed here must not be empty.
    clock = std::move(testClock);
}

void OrvelLiveChatController::setUploadTimeoutForTesting(int ms)
{
    // Takes effect with the next sendImage; an upload already running keeps the time it was
    // started with.
    uploadTimeoutMs = ms;
}

QString OrvelLiveChatController::nowText() const
{
    return clock().toString(QStringLiteral("HH:mm"));
}

// One data map serves both the sent message and the local echo. The echo does not wait for the
// send or the save, so their outcome does not change what the user sees.
void OrvelLiveChatController::sendTextMessage(const QString &text)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    OrvelUserInfo *self = session.getSelfUser();
    QVariantMap data;
    data.insert(QStringLiteral("classid"), session.getClassId());
    data.insert(QStringLiteral("content"), text);
    data.insert(QStringLiteral("nickname"), self ? self->nickname : QString());
    sendMessage(OrvelMessageType::IM_TEXT_CHAT, data, QString());
    saveChatContents(text, QStringLiteral("1"));
    onRcvTextChatInfo(data, self ? self->uid : QString(), true);
}

// The shown name is the member record's, so nobody can post under another member's name; the
// message's own name only stands in when the record has none.
bool OrvelLiveChatController::fillSender(OrvelChatInfo *info, const QVariantMap &data, const QString &userId,
                                         bool isSelf) const
{
    OrvelUserInfo *user = OrvelSessionData::instance().getUser(userId);
    if (!user) {
        qInfo().noquote() << "user not found " + userId;
        return false;
    }
    info->nickname = user->nickname.isEmpty() ? data.value(QStringLiteral("nickname")).toString() : user->nickname;
    // The local path is taken only together with the address; without an avatar address both
    // fields keep their defaults.
    if (!user->avatarUrl.isEmpty()) {
        info->avatar = user->avatarUrl;
        info->avatarLocalPath = user->avatarLocalPath;
    }
    // This is the local clock at the moment of showing, not a time carried by the message.
    info->time = nowText();
    info->isSelf = isSelf;
    return true;
}

void OrvelLiveChatController::onRcvTextChatInfo(const QVariantMap &data, const QString &userId, bool isSelf)
{
    OrvelChatInfo info;
    if (!fillSender(&info, data, userId, isSelf))
        return;
    info.chatContent = data.value(QStringLiteral("content")).toString();
    // A received text of 4001 characters becomes 4000 plus the ellipsis, while one of exactly 4000
    // stays whole. The size counts UTF-16 units, so an emoji may count as two. Own lines are shown
    // uncut.
    if (!isSelf && info.chatContent.size() > kMaxTextLength)
        info.chatContent = info.chatContent.left(kMaxTextLength) + QChar(0x2026);
    info.chatType = OrvelChatInfo::Text;
    if (!chatView)
        return;
    if (isSelf)
        chatView->addRightMessage(info);
    else
        chatView->addLeftMessage(info, QString());
}

void OrvelLiveChatController::sendImage(const QString &filePath)
{
    // A file that is no readable picture, or too large to show, is refused before any upload.
    if (OrvelImageUtils::readImage(filePath, kMaxSendPixels).isNull()) {
        qInfo().noquote() << "picture not sent, unreadable or too large: " + filePath;
        showSysMessage(tr("Picture send fail"));
        return;
    }
    OrvelHttpFileRequest *request = OrvelHttpApi::uploadChatPic(filePath, uploadTimeoutMs);

    OrvelSessionData &session = OrvelSessionData::instance();
    OrvelUserInfo *self = session.getSelfUser();
    QVariantMap data;
    data.insert(QStringLiteral("backurl"), QString());
    data.insert(QStringLiteral("classid"), session.getClassId());
    data.insert(QStringLiteral("md5"), QString());
    data.insert(QStringLiteral("nickname"), self ? self->nickname : QString());
    data.insert(QStringLiteral("to"), QString());
    data.insert(QStringLiteral("type"), fileSuffix(filePath));
    data.insert(QStringLiteral("url"), QString());
    // The echo shows the local file while the upload runs. Its url is still empty, which passes
    // because the address check applies to the lines of others.
    onRcvImageChatInfo(data, self ? self->uid : QString(), filePath, true);

    // Without a request no signal will follow, so there is nothing to connect.
    if (!request)
        return;
    connect(request, &OrvelHttpFileRequest::onSuccess, this, &OrvelLiveChatController::onImageUploadSuccess);
    connect(request, &OrvelHttpFileRequest::onFail, this, &OrvelLiveChatController::onImageUploadFail);
}

void OrvelLiveChatController::onImageUploadSuccess(const QString &response)
{
    qInfo().noquote() << "onImageUploadSuccess response: " + response;
    // sender() is valid only while a signal is calling this slot. Each request holds its own path,
    // so several uploads can run at once without mixing up their files.
    auto *request = qobject_cast<OrvelHttpFileRequest *>(sender());
    const QString filePath = request ? request->getFilePath() : QString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(response.toUtf8(), &error);
    const QJsonObject answer = doc.object();
    const QString url = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("url")).toString();
    // Only a confirmed upload with a fetchable address is announced: a failed one must not go out
    // as a picture nobody can open.
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || answer.value(QStringLiteral("errorCode")).toInt() != 200 || !isWebUrl(url)) {
        showSysMessage(tr("Picture send fail"));
        return;
    }
    if (!OrvelSessionData::instance().isInClass())
        return; // the class ended while the picture was uploading
    sendImageMessage(url, filePath);
    saveChatContents(url, QStringLiteral("2"));
}

void OrvelLiveChatController::onImageUploadFail(int, int, const QString &)
{
    showSysMessage(tr("Picture send fail"));
    qInfo().noquote() << QStringLiteral("图片上传失败!");
}

// Sends the same fields as the echo in sendImage, now with the uploaded address. The local path
// serves only to fill the type field and is not itself sent.
void OrvelLiveChatController::sendImageMessage(const QString &url, const QString &filePath)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    OrvelUserInfo *self = session.getSelfUser();
    QVariantMap data;
    data.insert(QStringLiteral("backurl"), QString());
    data.insert(QStringLiteral("classid"), session.getClassId());
    data.insert(QStringLiteral("md5"), QString());
    data.insert(QStringLiteral("nickname"), self ? self->nickname : QString());
    data.insert(QStringLiteral("to"), QString());
    data.insert(QStringLiteral("type"), fileSuffix(filePath));
    data.insert(QStringLiteral("url"), url);
    sendMessage(OrvelMessageType::IM_IMAGE_CHAT, data, QString());
}

void OrvelLiveChatController::onRcvImageChatInfo(const QVariantMap &data, const QString &userId,
                                                 const QString &filePath, bool isSelf)
{
    OrvelChatInfo info;
    if (!fillSender(&info, data, userId, isSelf))
        return;
    info.chatContent = data.value(QStringLiteral("url")).toString();
    info.filePath = filePath;
    info.chatType = OrvelChatInfo::Image;
    qInfo().noquote() << "OrvelLiveChatController::onRcvImageChatInfo chatContent: " + info.chatContent
                             + ", filePath: " + filePath;
    // The line is dropped before a cache path is derived from the address or the view sees it.
    if (!isSelf && !isWebUrl(info.chatContent)) {
        qInfo().noquote() << "picture line dropped, not an http(s) address: " + info.chatContent;
        return;
    }
    if (!chatView)
        return;
    if (isSelf) {
        chatView->addRightMessage(info);
        return;
    }
    // The cache name is derived from the whole address, never chosen by the message.
    chatView->addLeftMessage(info, OrvelImageUtils::localPathFor(info.chatContent));
}

void OrvelLiveChatController::saveChatContents(const QString &content, const QString &msgType)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    OrvelUserInfo *self = session.getSelfUser();
    // A student gives "2"; another role, or a missing own record, gives "1".
    const QString userType = self && self->role == OrvelRole::STUDENT ? QStringLiteral("2") : QStringLiteral("1");
    OrvelHttpApi::requestSaveChatContents(session.getClassId(), content, msgType, self, userType);
}

// Goes to the view without fillSender, so a notice carries no name, avatar or time.
void OrvelLiveChatController::showSysMessage(const QString &text)
{
    if (!chatView)
        return;
    OrvelChatInfo info;
    info.chatContent = text;
    info.chatType = OrvelChatInfo::System;
    chatView->addSysMessage(info);
}

void OrvelLiveChatController::translate(const QString &text)
{
    // One translation runs at a time, and a call made meanwhile is ignored. The QPointer becomes
    // null if the request object is destroyed, so a vanished request does not block later ones.
    if (pendingTranslation)
        return;
    OrvelRequest *request = OrvelHttpApi::requestTranslate(text);
    if (!request)
        return;
    pendingTranslation = request;
    connect(request, &OrvelRequest::onSuccess, this, &OrvelLiveChatController::onTranslateSuccess);
    connect(request, &OrvelRequest::onFail, this, &OrvelLiveChatController::onTranslateFail);
}

void OrvelLiveChatController::onTranslateSuccess(const QString &response)
{
    // Cleared before the answer is judged, so the next translation can start even after an error.
    pendingTranslation = nullptr;
    const QJsonObject answer = QJsonDocument::fromJson(response.toUtf8()).object();
    // The translated text arrives in errorMsg. A reply that is not JSON gives an empty object,
    // whose errorCode reads as 0 and so ends in the error notice.
    if (answer.value(QStringLiteral("errorCode")).toInt() == 200 && chatView) {
        chatView->appendTranslateText(answer.value(QStringLiteral("errorMsg")).toString());
        return;
    }
    showSysMessage(tr("translate error"));
}

void OrvelLiveChatController::onTranslateFail(int, int, const QString &)
{
    pendingTranslation = nullptr;
    showSysMessage(tr("translate error"));
}

void OrvelLiveChatController::onImageDownloaded(const QString &url, const QString &filePath)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    if (!session.isInClass() || !model)
        return;
    const OrvelUserInfo *teacher = session.getTeacherUser();
    const OrvelUserInfo *student = session.getStudentUser();
    // An avatar can stand beside many lines, so a match refreshes the whole model; another address
    // is treated as a chat picture, and only its path is updated.
    if ((teacher && url == teacher->avatarUrl) || (student && url == student->avatarUrl)) {
        model->refreshAll();
        return;
    }
    model->updateImagePath(url, filePath);
}
