/*
 * Makes each web view as a child of the given widget.
 */
#include "OrvelWebViewPlugin.h"

#include "OrvelWebView.h"

IOrvelWebView *OrvelWebViewPlugin::createWebView(QWidget *parent)
{
    return new OrvelWebView(parent);
}
