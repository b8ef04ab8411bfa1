#include "app/OrvelStartup.h"

#include "app/OrvelApp.h"
#include "app/OrvelEvents.h"
#include "utils/OrvelTranslator.h"

#include "OvLiveEngineManager.h"
#include "utils/OrvelViewIds.h"

#include <QApplication>
#include <QFont>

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

void start(OrvelApp &app)
{
    // Controllers take the current engine in their constructors, so the type comes first.
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelTranslator::installConfigured();
    app.registerModels();
    app.registerControllers();
    OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, OrvelViewIds::LOGIN);
}

} // namespace OrvelStartup
