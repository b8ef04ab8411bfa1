#include "OrvelWebView.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QtDebug>

namespace {

bool insideFolder(const QString &path, const QString &folder)
{
    const QString clean = QDir::cleanPath(path);
    const QString root = QDir::cleanPath(folder) + QLatin1Char('/');
    return !folder.isEmpty() && clean.startsWith(root);
}

} // namespace

// Lets the page load nothing but local files below the allowed folder, the channel's script and
// inline data: a lesson can name no address on the network.
class OrvelWebRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setRoot(const QString &root)
    {
        QMutexLocker lock(&m_mutex);
        m_root = root;
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        bool allowed = scheme == QLatin1String("qrc") || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
        if (scheme == QLatin1String("file")) {
            QMutexLocker lock(&m_mutex);
            allowed = insideFolder(url.toLocalFile(), m_root);
        }
        if (!allowed) {
            qWarning().noquote() << "web view: blocked" << url.toDisplayString().left(256);
            info.block(true);
        }
    }

private:
    QMutex m_mutex; // requests are filtered on the browser's IO thread
    QString m_root;
};

// The page of a lesson: stays on the player page, opens no window, and logs its console.
class OrvelWebPage : public QWebEnginePage
{
public:
    OrvelWebPage(QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent)
    {
    }

    void setAllowedUrl(const QUrl &url) { m_allowed = url.adjusted(QUrl::RemoveFragment); }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        const bool allowed = isMainFrame && url.adjusted(QUrl::RemoveFragment) == m_allowed;
        if (!allowed)
            qWarning().noquote() << "web view: navigation refused" << url.toDisplayString().left(256);
        return allowed;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                  const QString &) override
    {
        qInfo().noquote() << "web console:" << line << message.left(1024);
    }

private:
    QUrl m_allowed;
};

OrvelWebView::OrvelWebView(QWidget *parent)
    : QWebEngineView(parent)
    , m_profile(new QWebEngineProfile(this)) // no storage name: nothing is kept on disk
    , m_filter(new OrvelWebRequestFilter(this))
    , m_page(new OrvelWebPage(m_profile, this))
    , m_channel(new QWebChannel(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(m_filter);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    m_page->setWebChannel(m_channel);
    setPage(m_page);
}

OrvelWebView::~OrvelWebView()
{
    // The page goes before the profile it was made with.
    delete m_page;
}

void OrvelWebView::setChannelObject(const QString &name, QObject *object)
{
    m_channel->registerObject(name, object);
}

void OrvelWebView::load(const QUrl &url)
{
    // The player page sits in .../animation/dist/; its lessons in .../animation/class/.
    m_filter->setRoot(QDir::cleanPath(QFileInfo(url.toLocalFile()).absolutePath() + QStringLiteral("/..")));
    m_page->setAllowedUrl(url);
    QWebEngineView::load(url);
}

void OrvelWebView::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (done)
        m_page->runJavaScript(script, [done](const QVariant &result) { done(result); });
    else
        m_page->runJavaScript(script);
}
