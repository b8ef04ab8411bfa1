/*
 * Holds a sticker's bundle type and item as two independent values. The setters only store,
 * without a signal or a check, so a caller changing both must call both.
 */
#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

// The own camera sticker: none at start.
class OrvelStickerNamaModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelStickerNamaModel(const QString &name = OrvelViewIds::STICKER);
    ~OrvelStickerNamaModel() override;

    int getBundleType() const { return bundleType; }
    void setBundleType(int type) { bundleType = type; }
    const QString &getBundleItem() const { return bundleItem; }
    void setBundleItem(const QString &item) { bundleItem = item; }

private:
    // The type starts at -1, together with the item "none_filter".
    int bundleType = -1;
    QString bundleItem = QStringLiteral("none_filter");
};
