#include "app/OrvelStartup.h"

#include "app/OrvelApp.h"
#include "app/OrvelEvents.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelViewIds.h"

#include "OvLiveEngineManager.h"
#include "OvFrameEffects.h"
#include "OvTestCamera.h"

#include <QApplication>
#include <QFont>
#include <QProcess>
#include <QtPlugin>

#include <malloc.h>

// PNG pictures without loading every image-format plugin (see OrvelPngImagePlugin).
Q_IMPORT_PLUGIN(OrvelPngImagePlugin)

namespace OrvelStartup {

void setApplicationAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
}

void setAllocatorOptions()
{
    // Free memory at the top of a heap is returned only beyond this much: a few MiB covers what a
    // download has in flight between its threads, and stays small beside the program's size.
    constexpr int kTrimThresholdBytes = 4 * 1024 * 1024;
    // Setting any threshold stops glibc from raising its mmap threshold as large blocks are freed,
    // which left at 128 KiB would give every larger block a mapping of its own, fresh from the
    // system each time: a PDF page picture (8 MB at zoom 200, drawn anew for each page) would cost
    // a page fault every 4 KiB on every page. Blocks up to 32 MiB (glibc's own upper bound for
    // the raised threshold) come from the heap and use its memory again.
    constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    if (!qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_") && !tunables.contains("mmap_threshold"))
        mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    if (qEnvironmentVariableIsSet("MALLOC_TRIM_THRESHOLD_") || tunables.contains("trim_threshold"))
        return;
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}

void setApplicationFont()
{
    const QString family = QStringLiteral("Microsoft YaHei");
    QFont::insertSubstitutions(family, {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                        QStringLiteral("Noto Sans SC"), QStringLiteral("DejaVu Sans")});
    QFont font(family, 9);
    font.setItalic(false);
    QApplication::setFont(font);
}

void applyEffectSettings()
{
    const OrvelDeployConfig &config = OrvelDeployConfig::instance();
    if (config.testFace())
        OvTestCamera::setFaceShown(true);
    if (!config.faceCascade().isEmpty())
        OvFrameEffects::setCascadeFile(config.faceCascade());
}

void start(OrvelApp &app)
{
    // Only ever plugged here: a test hook may have plugged it already.
    if (OrvelDeployConfig::instance().testCamera())
        OvTestCamera::setPlugged(true);
    applyEffectSettings();
    // Controllers take the current engine in their constructors, so the type comes first.
    OvLiveEngineManager::instance().setLiveEngineType(2);
    app.registerModels();
    app.registerControllers();
    OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, OrvelViewIds::LOGIN);
}

namespace {
QString &pendingLauncher()
{
    static QString path;
    return path;
}
} // namespace

void requestLauncherStart(const QString &launcherPath)
{
    pendingLauncher() = launcherPath;
}

QString requestedLauncher()
{
    return pendingLauncher();
}

bool startRequestedLauncher()
{
    const QString launcher = pendingLauncher();
    if (launcher.isEmpty())
        return true;
    pendingLauncher().clear();
    // No arguments and no shell: the launcher starts whatever version is current.
    return QProcess::startDetached(launcher, {});
}

} // namespace OrvelStartup
