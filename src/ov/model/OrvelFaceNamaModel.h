#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

#include "OvLiveBeautyParams.h"

#include <QStringList>

// Beauty filters of the own camera: an empty filter list and default parameters at start.
class OrvelFaceNamaModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelFaceNamaModel(const QString &name = OrvelViewIds::BEAUTY);
    ~OrvelFaceNamaModel() override;

    const QStringList &getFilters() const { return filters; }
    void setFilterList(const QStringList &names) { filters = names; }

    OvLiveBeautyParams getBeautyParams() const { return params; }
    // Replaces the whole record, its enabled flag and filter index included.
    void setBeautyParams(OvLiveBeautyParams value);
    void setBeautyEnabled(bool enabled);
    bool isBeautyEnabled() const { return enabled; }
    // Stores the name and the matching filter index; an unknown name selects no filter.
    void setFilter(const QString &name);
    const QString &getFilter() const { return filterName; }

    // The filter index of a name ("NoFilter", "Natural", "Bright", "Peach", "Cool"), -1 when unknown.
    static int filterIndexOf(const QString &name);

private:
    QStringList filters;
    OvLiveBeautyParams params;
    bool enabled = false;
    QString filterName;
};
