#pragma once

#include "model/OrvelModel.h"

class OrvelLiveVideoModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLiveVideoModel(const QString &name = QStringLiteral("orvel_live_video"));
    ~OrvelLiveVideoModel() override;
};
