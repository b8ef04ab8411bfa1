#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the addresses the program opens in the browser (QDesktopServices::setUrlHandler).
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls.append(url); }

public:
    QList<QUrl> urls;
};
