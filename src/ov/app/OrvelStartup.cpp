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

// PNG pictures without loading every image-format plugin (see OrvelPngImagePlugin).
Q_IMPORT_PLUGIN(OrvelPngImagePlugin)

namespace OrvelStartup {

void setApplicationAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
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
