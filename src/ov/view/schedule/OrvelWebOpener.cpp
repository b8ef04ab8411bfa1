/*
 * Checks an address for scheme and host before handing it to the desktop.
 */
#include "view/schedule/OrvelWebOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtDebug>

bool OrvelWebOpener::isWebUrl(const QString &text)
{
    // open trims and parses in the same way, so the address checked is the address opened. Text
    // without a scheme has no host and is refused.
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool OrvelWebOpener::open(const QString &text)
{
    if (!isWebUrl(text)) {
        if (!text.isEmpty())
            qWarning() << "web address refused: not http or https";
        return false;
    }
    return QDesktopServices::openUrl(QUrl(text.trimmed(), QUrl::TolerantMode));
}
