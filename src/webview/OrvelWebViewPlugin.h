#pragma once

#include "view/class/normal/courseware/IOrvelWebView.h"

#include <QObject>

// Entry of the browser plugin: makes the web views of animated lessons.
class OrvelWebViewPlugin : public QObject, public IOrvelWebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IOrvelWebViewFactory_iid)
    Q_INTERFACES(IOrvelWebViewFactory)

public:
    IOrvelWebView *createWebView(QWidget *parent) override;
};
