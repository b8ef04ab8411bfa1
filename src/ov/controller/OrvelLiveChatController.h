#pragma once

#include "controller/OrvelController.h"
#include "model/OrvelChatInfo.h"
#include "utils/OrvelViewIds.h"

#include <QDateTime>
#include <QPointer>

#include <functional>

class OrvelLiveChatModel;
class OrvelLiveChatView;
class OrvelRequest;

// The in-class chat: sends own lines (type 1 text, type 2 picture) to the whole class and echoes
// them at once, shows the lines of other members, records sent lines at the service, uploads
// pictures before announcing them and runs the translate box's translations.
class OrvelLiveChatController : public OrvelController
{
    Q_OBJECT
public:
    // Received text beyond this is cut with an ellipsis.
    static constexpr int kMaxTextLength = 4000;
    // An own picture beyond this many pixels is not sent.
    static constexpr qint64 kMaxSendPixels = qint64(50) * 1000 * 1000;
    static constexpr int kUploadTimeoutMs = 60000;

    explicit OrvelLiveChatController(const QString &name = OrvelViewIds::LIVE_CHAT);
    ~OrvelLiveChatController() override;

    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    bool isHandleMessage(int type) override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;

    void sendTextMessage(const QString &text);
    void sendImage(const QString &filePath);
    void translate(const QString &text);

    void setClockForTesting(std::function<QDateTime()> clock);
    void setUploadTimeoutForTesting(int ms);

private slots:
    void onImageUploadSuccess(const QString &response);
    void onImageUploadFail(int errType, int errCode, const QString &err);
    void onTranslateSuccess(const QString &response);
    void onTranslateFail(int errType, int errCode, const QString &err);
    void onImageDownloaded(const QString &url, const QString &filePath);

private:
    void onRcvTextChatInfo(const QVariantMap &data, const QString &userId, bool isSelf);
    void onRcvImageChatInfo(const QVariantMap &data, const QString &userId, const QString &filePath, bool isSelf);
    bool fillSender(OrvelChatInfo *info, const QVariantMap &data, const QString &userId, bool isSelf) const;
    void sendImageMessage(const QString &url, const QString &filePath);
    void saveChatContents(const QString &content, const QString &msgType);
    void showSysMessage(const QString &text);
    QString nowText() const;

    OrvelLiveChatView *chatView = nullptr;
    OrvelLiveChatModel *model = nullptr;
    QPointer<OrvelRequest> pendingTranslation;
    std::function<QDateTime()> clock;
    int uploadTimeoutMs = kUploadTimeoutMs;
};
