#pragma once

#include <QMetaType>
#include <QString>

enum OrvelMaterialType
{
    MATERIAL_PDF = 0,
    MATERIAL_ANIMATION = 1,
};

// A fixed underlying type: the status travels in variants and queued signals as a plain int.
enum OrvelDownloadStatus : int
{
    DOWNLOAD_STATUS_NONE = 0,        // not downloaded, or the download failed
    DOWNLOAD_STATUS_DOWNLOADING = 1,
    DOWNLOAD_STATUS_DOWNLOADED = 2,
};

// One courseware file (a PDF document or a zipped animated lesson). A plain value, copied freely.
struct OrvelMaterialBaseInfo
{
    QString mainUrl;
    QString backupUrl;
    QString md5;       // 32 lower-case hex digits, compared exactly
    QString localPath;
    QString name;
    OrvelMaterialType type = MATERIAL_PDF;
    OrvelDownloadStatus status = DOWNLOAD_STATUS_NONE;

    // Registers the record and its two enumerations with Qt under their own names, so they
    // travel in queued signals and variants. Safe to call any number of times.
    static void registerMetaTypes();

    // Where the animated lesson of a material is kept: the materials folder plus the material id
    // and ".zip". An id that is not a plain name (letters, digits, "_", "-") is replaced by its
    // hash, so that no answer of the service can lead outside the materials folder.
    static QString archivePathFor(const QString &materialId);
};

Q_DECLARE_METATYPE(OrvelMaterialType)
Q_DECLARE_METATYPE(OrvelDownloadStatus)
Q_DECLARE_METATYPE(OrvelMaterialBaseInfo)
