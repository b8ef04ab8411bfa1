#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class NxAny;

class OrvelMaterialVideoController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelMaterialVideoController(const QString &name = OrvelViewIds::MATERIAL_VIDEO);
    ~OrvelMaterialVideoController() override;

private:
    void onVideoControl(const QString &event, const NxAny &data);
    void onSwitchDownloadLine(const QString &event, const NxAny &data);
};
