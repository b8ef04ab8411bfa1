#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class NxAny;

class OrvelLiveCoursewareController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveCoursewareController(const QString &name = OrvelViewIds::LIVE_COURSEWARE);
    ~OrvelLiveCoursewareController() override;

private:
    void onDownloadAnimationMaterial(const QString &event, const NxAny &data);
    void onSwitchDownloadLine(const QString &event, const NxAny &data);
    IOrvelModel *model = nullptr;
};
