#pragma once

#include "controller/OrvelController.h"

class OrvelLiveChatController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveChatController(const QString &name = QStringLiteral("orvel_live_chat"));
    ~OrvelLiveChatController() override;

private slots:
    void onImageDownload(const QString &url, const QString &filePath);

private:
    IOrvelModel *model = nullptr;
};
