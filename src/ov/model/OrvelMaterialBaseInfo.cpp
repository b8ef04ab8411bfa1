/*
 * Registers the material types with Qt and builds the path of a material's zip archive from its
 * id.
 */
#include "model/OrvelMaterialBaseInfo.h"

#include "utils/OrvelHelper.h"

#include <QRegularExpression>

void OrvelMaterialBaseInfo::registerMetaTypes()
{
    qRegisterMetaType<OrvelMaterialType>("OrvelMaterialType");
    qRegisterMetaType<OrvelDownloadStatus>("OrvelDownloadStatus");
    qRegisterMetaType<OrvelMaterialBaseInfo>("OrvelMaterialBaseInfo");
}

QString OrvelMaterialBaseInfo::archivePathFor(const QString &materialId)
{
    // "lesson_12" matches and becomes "lesson_12.zip"; an id with a slash or dot goes through
    // cacheFileName. An empty id is kept as it is.
    static const QRegularExpression plainId(QStringLiteral("^[0-9A-Za-z_-]+$"));
    const QString archive = materialId.isEmpty() || plainId.match(materialId).hasMatch()
        ? materialId
        : OrvelHelper::cacheFileName(materialId, QString());
    return OrvelHelper::getMaterialsPath() + archive + QStringLiteral(".zip");
}
