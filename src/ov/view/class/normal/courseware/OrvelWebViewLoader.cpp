/*
 * Finds the web view plugin beside the program or at a path set for tests, loads it when a view is
 * first wanted, and asks its factory for the view.
 */
#include "view/class/normal/courseware/OrvelWebViewLoader.h"

#include "view/class/normal/courseware/IOrvelWebView.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QtDebug>

namespace {

QString &testPath()
{
    static QString path;
    return path;
}

} // namespace

void OrvelWebViewLoader::setPluginPathForTesting(const QString &path)
{
    testPath() = path;
}

QString OrvelWebViewLoader::pluginPath()
{
    if (!testPath().isEmpty())
        return testPath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libtarvo_webview.so");
}

IOrvelWebView *OrvelWebViewLoader::createWebView(QWidget *parent)
{
    // The loader stays for the whole run: the plugin is never unloaded while views may exist.
    static QPluginLoader *loader = nullptr;
    if (!loader || loader->fileName() != pluginPath()) {
        // A test path set after an earlier load gets its own loader; the earlier one lives on
        // under qApp.
        loader = new QPluginLoader(pluginPath(), qApp);
        loader->setLoadHints(QLibrary::PreventUnloadHint);
    }
    // instance() loads the library; a failed load and a wrong interface both end as null here.
    auto *factory = qobject_cast<IOrvelWebViewFactory *>(loader->instance());
    if (!factory) {
        qWarning().noquote() << "web view plugin not loaded:" << loader->fileName() << loader->errorString();
        return nullptr;
    }
    return factory->createWebView(parent);
}
