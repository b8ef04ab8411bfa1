#pragma once

#include "controller/OrvelController.h"

class NxAny;

class OrvelLiveCoursewareController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveCoursewareController(const QString &name = QStringLiteral("orvel_live_courseware"));
    ~OrvelLiveCoursewareController() override;

private:
    void onDownloadAnimationMaterial(const QString &event, const NxAny &data);
    void onSwitchDownloadLine(const QString &event, const NxAny &data);
    IOrvelModel *model = nullptr;
};
