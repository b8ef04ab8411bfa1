#pragma once

#include "controller/OrvelController.h"

class NxAny;

class OrvelMediaPlayController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelMediaPlayController(const QString &name = QStringLiteral("orvel_media"));
    ~OrvelMediaPlayController() override;

private:
    void onShowMedia(const QString &event, const NxAny &data);
};
