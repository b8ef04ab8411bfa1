// GetPdfInstance and DestoryPdfInstance of the program: the engine is made by the plugin, loaded
// on first use.
#include "PdfPlugin.h"
#include "PdfPluginEntry.h"
#include "pagora.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>

#include <memory>

namespace {

struct Engine
{
    QMutex mutex;
    QString path; // set by setPath; empty: beside the program
    QLibrary *library = nullptr;
    PagoraCreateFn create = nullptr;
    PagoraDestroyFn destroy = nullptr;
};

Engine &engine()
{
    static Engine e;
    return e;
}

QString pathLocked(const Engine &e)
{
    if (!e.path.isEmpty())
        return e.path;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + PdfPlugin::fileName();
}

// Loads the plugin unless it is loaded; false, with a log line, when it cannot be used.
bool loadLocked(Engine &e)
{
    if (e.create)
        return true;
    const QString file = pathLocked(e);
    auto library = std::make_unique<QLibrary>(file);
    // Never unloaded: instances may live until the program ends.
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load()) {
        qWarning().noquote() << "PDF engine plugin not loaded:" << file << library->errorString();
        return false;
    }
    const auto version = reinterpret_cast<PagoraInterfaceVersionFn>(library->resolve(PAGORA_INTERFACE_VERSION_SYMBOL));
    const auto create = reinterpret_cast<PagoraCreateFn>(library->resolve(PAGORA_CREATE_SYMBOL));
    const auto destroy = reinterpret_cast<PagoraDestroyFn>(library->resolve(PAGORA_DESTROY_SYMBOL));
    if (!version || !create || !destroy) {
        qWarning().noquote() << "PDF engine plugin not usable:" << file << "lacks its entry points";
        return false;
    }
    if (version() != PAGORA_PLUGIN_INTERFACE_VERSION) {
        qWarning().noquote() << "PDF engine plugin not usable:" << file << "speaks interface" << version() << "not"
                             << PAGORA_PLUGIN_INTERFACE_VERSION;
        return false;
    }
    e.library = library.release();
    e.create = create;
    e.destroy = destroy;
    return true;
}

} // namespace

namespace PdfPlugin {

QString fileName()
{
    return QStringLiteral("libtarvo_pdf.so");
}

void setPath(const QString &path)
{
    Engine &e = engine();
    QMutexLocker lock(&e.mutex);
    e.path = path;
}

QString path()
{
    Engine &e = engine();
    QMutexLocker lock(&e.mutex);
    return pathLocked(e);
}

bool isLoaded()
{
    Engine &e = engine();
    QMutexLocker lock(&e.mutex);
    return e.create != nullptr;
}

} // namespace PdfPlugin

IPdfInstance *GetPdfInstance()
{
    Engine &e = engine();
    QMutexLocker lock(&e.mutex);
    return loadLocked(e) ? e.create() : nullptr;
}

void DestoryPdfInstance(IPdfInstance *instance)
{
    if (!instance)
        return;
    Engine &e = engine();
    PagoraDestroyFn destroy = nullptr;
    {
        QMutexLocker lock(&e.mutex);
        destroy = e.destroy;
    }
    // An instance exists only when the plugin is loaded, and it is never unloaded.
    if (destroy)
        destroy(instance);
}
