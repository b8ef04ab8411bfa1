#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class OrvelLiveChatController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveChatController(const QString &name = OrvelViewIds::LIVE_CHAT);
    ~OrvelLiveChatController() override;

private slots:
    void onImageDownload(const QString &url, const QString &filePath);

private:
    IOrvelModel *model = nullptr;
};
