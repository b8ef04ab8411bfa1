#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QObject;
class QWidget;

// The embedded browser as the animated courseware sees it. It lives in a plugin of its own
// (libtarvo_webview.so beside the program), so that the browser engine is loaded only when a
// lesson is first shown. widget() is the browser widget itself; it has the signals
// loadFinished(bool) and loadProgress(int).
class IOrvelWebView
{
public:
    virtual ~IOrvelWebView() = default;

    virtual QWidget *widget() = 0;
    // Publishes the object to the page's script channel under the name.
    virtual void setChannelObject(const QString &name, QObject *object) = 0;
    // Loads the page; the browser navigates nowhere else, opens no windows and fetches nothing but
    // local files in the folder above the page's own (and the channel's script).
    virtual void load(const QUrl &url) = 0;
    // Runs the script in the page; done, when given, gets the script's result.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {}) = 0;
};

class IOrvelWebViewFactory
{
public:
    virtual ~IOrvelWebViewFactory() = default;
    // A new browser, child of parent.
    virtual IOrvelWebView *createWebView(QWidget *parent) = 0;
};

#define IOrvelWebViewFactory_iid "org.tarvo.IOrvelWebViewFactory/1.0"
Q_DECLARE_INTERFACE(IOrvelWebViewFactory, IOrvelWebViewFactory_iid)
