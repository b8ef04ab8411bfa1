#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class NxAny;

class OrvelMediaPlayController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelMediaPlayController(const QString &name = OrvelViewIds::MEDIA);
    ~OrvelMediaPlayController() override;

private:
    void onShowMedia(const QString &event, const NxAny &data);
};
