#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

#include <QStringList>

// Beauty filters of the own camera: an empty filter list and default parameters at start.
class OrvelFaceNamaModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelFaceNamaModel(const QString &name = OrvelViewIds::BEAUTY);
    ~OrvelFaceNamaModel() override;

    const QStringList &getFilters() const { return filters; }

private:
    QStringList filters;
};
