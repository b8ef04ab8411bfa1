#include "controller/OrvelLiveChatController.h"

#include "http/OrvelImageUtils.h"

OrvelLiveChatController::OrvelLiveChatController(const QString &name)
    : OrvelController(name)
{
    model = getModel();
    connect(&OrvelImageUtils::instance(), &OrvelImageUtils::onImageDownload, this, &OrvelLiveChatController::onImageDownload);
}

OrvelLiveChatController::~OrvelLiveChatController()
{
}

void OrvelLiveChatController::onImageDownload(const QString &, const QString &)
{
    // Picture messages of the chat pick their downloaded files up here.
}
