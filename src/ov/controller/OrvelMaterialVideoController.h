#pragma once

#include "controller/OrvelController.h"

class NxAny;

class OrvelMaterialVideoController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelMaterialVideoController(const QString &name = QStringLiteral("orvel_material_video"));
    ~OrvelMaterialVideoController() override;

private:
    void onVideoControl(const QString &event, const NxAny &data);
    void onSwitchDownloadLine(const QString &event, const NxAny &data);
};
