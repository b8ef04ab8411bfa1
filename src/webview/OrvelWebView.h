#pragma once

#include "view/class/normal/courseware/IOrvelWebView.h"

#include <QUrl>
#include <QWebEngineView>

class QWebChannel;
class QWebEngineProfile;
class OrvelWebPage;
class OrvelWebRequestFilter;

// The browser of an animated lesson: a private profile that keeps nothing on disk, a page that
// shows only the lesson player, and a request filter that lets through only local files under
// the player's parent folder, Qt's own resources and inline data.
class OrvelWebView : public QWebEngineView, public IOrvelWebView
{
    Q_OBJECT

public:
    explicit OrvelWebView(QWidget *parent = nullptr);
    ~OrvelWebView() override;

    QWidget *widget() override { return this; }
    void setChannelObject(const QString &name, QObject *object) override;
    void load(const QUrl &url) override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override;

private:
    QWebEngineProfile *m_profile;
    OrvelWebRequestFilter *m_filter;
    OrvelWebPage *m_page;
    QWebChannel *m_channel;
};
