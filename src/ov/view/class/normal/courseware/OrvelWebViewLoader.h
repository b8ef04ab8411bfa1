#pragma once

#include <QString>

class IOrvelWebView;
class QWidget;

// Loads the browser plugin (libtarvo_webview.so beside the program) on first use and makes web
// views with it. Null, with a log line, when the plugin is missing or broken.
class OrvelWebViewLoader
{
public:
    OrvelWebViewLoader() = delete;

    static IOrvelWebView *createWebView(QWidget *parent);
    // Tests run from their own folders: they name the plugin's file.
    static void setPluginPathForTesting(const QString &path);
    static QString pluginPath();
};
