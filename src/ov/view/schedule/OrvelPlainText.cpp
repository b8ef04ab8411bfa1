/*
 * Escapes only text that Qt would take for rich text, keeping its spaces and line breaks.
 */
#include "view/schedule/OrvelPlainText.h"

#include <QTextDocument>

QString OrvelPlainText::toolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
