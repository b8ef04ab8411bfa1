#pragma once

// The current class with its videos on the stand-in service: three videos whose main address is
// /files/<name> and backup /backup/<name> on the plain-HTTP listener, each with its cache file in
// the video folder (absent at start), a teacher (9101) and a student (30002) in the member list.

#include "app/OrvelAppFacade.h"
#include "model/OrvelClassMaterial.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelSessionData.h"

#include "StandInService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

class MediaFixture
{
public:
    static constexpr const char *kClassId = "c1";
    StandInService standin;

    bool start(QString *error)
    {
        if (!standin.start()) {
            *error = standin.errorString();
            return false;
        }
        return true;
    }

    QString mainUrl(const QString &file) const { return standin.httpBase() + QStringLiteral("/files/") + file; }
    QString backupUrl(const QString &file) const { return standin.httpBase() + QStringLiteral("/backup/") + file; }
    static QString cachePathOf(const QString &url)
    {
        return OrvelHelper::getVideoPath() + OrvelHelper::cacheFileName(url, QStringLiteral("mp4"));
    }
    // The size of the sample video as the stand-in serves it.
    qint64 servedSize() const { return QFileInfo(standin.filesDir() + QStringLiteral("/video-7001-1.mp4")).size(); }

    OrvelMaterialVideoInfo video(const QString &file, const QString &id, const QString &name) const
    {
        OrvelMaterialVideoInfo v;
        v.name = name;
        v.id = id;
        v.url = mainUrl(file);
        v.backupUrl = backupUrl(file);
        v.localPath = cachePathOf(v.url);
        v.downloaded = QFileInfo::exists(v.localPath);
        return v;
    }
    QVector<OrvelMaterialVideoInfo> sampleVideos() const
    {
        return {video(QStringLiteral("video-7001-1.mp4"), QStringLiteral("v1"), QStringLiteral("Market song")),
                video(QStringLiteral("video-7001-2.mp4"), QStringLiteral("v2"), QStringLiteral("<b>Counting</b>")),
                video(QStringLiteral("video-7002-1.mp4"), QStringLiteral("v3"), QStringLiteral("家庭"))};
    }
    // Puts the served file into the cache, as an earlier download would have.
    bool cache(const OrvelMaterialVideoInfo &v) const
    {
        QDir().mkpath(QFileInfo(v.localPath).absolutePath());
        QFile::remove(v.localPath);
        return QFile::copy(standin.filesDir() + QStringLiteral("/video-7001-1.mp4"), v.localPath);
    }

    void setClass(const QVector<OrvelMaterialVideoInfo> &videos)
    {
        OrvelSessionData &session = OrvelSessionData::instance();
        session.setClassId(QString::fromLatin1(kClassId));
        OrvelClassMaterial material;
        material.mid = QStringLiteral("7001");
        material.videos = videos;
        session.setClassMaterial(QString::fromLatin1(kClassId), material);
        for (const auto &member : {qMakePair(QStringLiteral("9101"), 0), qMakePair(QStringLiteral("30002"), 1)}) {
            OrvelUserInfo user;
            user.uid = member.first;
            user.role = member.second;
            session.addUser(user);
        }
    }

    void tearDown()
    {
        OrvelAppFacade::instance().destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrvelSessionData &session = OrvelSessionData::instance();
        session.setClassId(QString());
        session.removeOtherUsers();
        session.setMainDownloadLine(true);
        standin.reset();
        QDir(OrvelHelper::getVideoPath()).removeRecursively();
    }
};
