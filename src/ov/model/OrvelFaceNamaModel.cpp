/*
 * Keeps a beauty record and a separate enabled flag in step, and turns filter names into the index
 * stored in that record.
 */
#include "model/OrvelFaceNamaModel.h"

OrvelFaceNamaModel::OrvelFaceNamaModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelFaceNamaModel::~OrvelFaceNamaModel() = default;

void OrvelFaceNamaModel::setBeautyParams(OvLiveBeautyParams value)
{
    params = std::move(value);
    // Read from the member, because value has already been moved from.
    enabled = params.enabled;
}

void OrvelFaceNamaModel::setBeautyEnabled(bool on)
{
    params.enabled = on;
    enabled = on;
}

int OrvelFaceNamaModel::filterIndexOf(const QString &name)
{
    // The position is the index, so "Peach" gives 3; the comparison is case-sensitive.
    static const char *const names[] = {"NoFilter", "Natural", "Bright", "Peach", "Cool"};
    for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i) {
        if (name == QLatin1String(names[i]))
            return i;
    }
    return -1;
}

void OrvelFaceNamaModel::setFilter(const QString &name)
{
    filterName = name;
    const int index = filterIndexOf(name);
    params.filterIndex = index < 0 ? OV_BEAUTY_NO_FILTER : index;
}
