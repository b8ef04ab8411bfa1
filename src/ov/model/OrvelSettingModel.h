#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

// Whether the program starts at login. The state lives only in the desktop's autostart entry
// named OrvelHelper::getAutoRunName().
class OrvelSettingModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelSettingModel(const QString &name = OrvelViewIds::SETTING);
    ~OrvelSettingModel() override;

    bool isAutoRun() const;
    void setAutoRun(bool on);

    // What the entry starts: the launcher in an installed layout, so the entry starts whatever
    // version is current and survives updates; the program itself elsewhere.
    static QString autoRunProgram();
};
