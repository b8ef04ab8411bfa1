/*
 * Rewrites received HTML into reduced rich text in one left-to-right pass. sanitize walks the
 * input by index and builds a separate output string, so input reaches the result only through a
 * branch that emits it. Where a '<' begins a tag, readTag splits it into a Tag, whose name decides
 * whether the element goes with its content, a bare tag is written anew, a colour span replaces
 * it, or the tag alone goes. attributeValue and colourOfStyle extract a colour, which
 * isPlainColour must accept before it is written.
 */
#include "utils/OrvelRichTextFilter.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Formatting tags kept as they are (without attributes).
const QSet<QString> &plainTags()
{
    static const QSet<QString> tags{QStringLiteral("p"),  QStringLiteral("br"), QStringLiteral("b"),
                                    QStringLiteral("strong"), QStringLiteral("i"), QStringLiteral("em"),
                                    QStringLiteral("u"),  QStringLiteral("ul"), QStringLiteral("ol"),
                                    QStringLiteral("li")};
    return tags;
}

// Elements whose content is no text for the reader: dropped whole.
const QSet<QString> &droppedWithContent()
{
    static const QSet<QString> tags{
        QStringLiteral("script"),   QStringLiteral("style"),  QStringLiteral("iframe"), QStringLiteral("frame"),
        QStringLiteral("frameset"), QStringLiteral("object"), QStringLiteral("embed"),  QStringLiteral("applet"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("textarea"), QStringLiteral("title"),
        QStringLiteral("head"),     QStringLiteral("svg"),    QStringLiteral("math"),   QStringLiteral("xmp"),
        QStringLiteral("select"),   QStringLiteral("audio"),  QStringLiteral("video")};
    return tags;
}

struct Tag
{
    QString name; // lower case
    bool closing = false;
    // The raw text between name and '>', including the slash of a self-closing form, which
    // sanitize tests for.
    QString attributes;
};

// Reads the tag that starts at s[i] == '<'; returns the index after its '>' or -1 when the text
// ends first. Quotes in attributes may hold '>'.
int readTag(const QString &s, int i, Tag *tag)
{
    int j = i + 1;
    if (j < s.size() && s.at(j) == QLatin1Char('/')) {
        tag->closing = true;
        ++j;
    }
    const int nameStart = j;
    // '-' and ':' belong to the name, so a tag named p:x is not taken for p. A slash ends the name
    // and goes to the attributes.
    while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char(':')))
        ++j;
    tag->name = s.mid(nameStart, j - nameStart).toLower();
    const int attributesStart = j;
    // Null while outside a quoted value, otherwise the character that must close it. In
    // title="x>y" the inner '>' therefore does not end the tag.
    QChar quote;
    for (; j < s.size(); ++j) {
        const QChar c = s.at(j);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            tag->attributes = s.mid(attributesStart, j - attributesStart);
            return j + 1;
        }
    }
    return -1;
}

// The value of one attribute (the first of that name), or a null string.
QString attributeValue(const QString &attributes, const QString &wanted)
{
    // Group 1 is the attribute name. Groups 2, 3 and 4 are the double-quoted, single-quoted and
    // unquoted value, of which at most one takes part in a match.
    static const QRegularExpression attribute(QString::fromLatin1(R"re(([^\s"'>/=]+)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))?)re"));
    auto it = attribute.globalMatch(attributes);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // capturedStart is -1 for a group that took no part, so color="" is found as an empty
        // value; a test for empty text could not tell the two apart.
        for (int group = 2; group <= 4; ++group)
            if (m.capturedStart(group) >= 0)
                return m.captured(group);
        // Present but without a value: empty, yet not null, because null means the attribute was
        // not found.
        return QString(QLatin1String(""));
    }
    return QString();
}

// The colour of a style attribute, when it names one of a plain form; nothing else of it is kept.
QString colourOfStyle(const QString &style)
{
    QString colour;
    for (const QString &declaration : style.split(QLatin1Char(';'))) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        // The whole property name must match, so background-color does not count as color.
        if (declaration.left(colon).trimmed().compare(QLatin1String("color"), Qt::CaseInsensitive) != 0)
            continue;
        const QString value = declaration.mid(colon + 1).trimmed();
        // A later plain colour replaces an earlier one, but one that is not plain leaves it:
        // "color:red;color:var(--x)" gives red.
        if (OrvelRichTextFilter::isPlainColour(value))
            colour = value;
    }
    return colour;
}

// '&' has no case here because sanitize consumes it, as entity or as plain text, before a
// character can get this far.
QString escaped(QChar c)
{
    switch (c.unicode()) {
    case '<': return QStringLiteral("&lt;");
    case '>': return QStringLiteral("&gt;");
    case '"': return QStringLiteral("&quot;");
    default: return QString(c);
    }
}

} // namespace

bool OrvelRichTextFilter::isPlainColour(const QString &value)
{
    // Anchored at both ends, so an accepted value holds no quote, semicolon or angle bracket, and
    // sanitize can place it in a style attribute without escaping. Loosening the pattern would
    // break that. A colour name is checked by its form alone: 3 to 20 letters.
    static const QRegularExpression plain(QString::fromLatin1(R"(^(#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|rgb\(\s*\d{1,3}\s*,\s*\d{1,3}\s*,\s*\d{1,3}\s*\)|[A-Za-z]{3,20})$)"));
    return plain.match(value.trimmed()).hasMatch();
}

QString OrvelRichTextFilter::sanitize(const QString &html)
{
    // Checks the form of an entity, not whether its name exists. The semicolon is required, so
    // "&lt" without one becomes "&amp;lt".
    static const QRegularExpression entity(QString::fromLatin1(R"(&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});)"));
    QString out;
    out.reserve(html.size());
    int i = 0;
    const int n = html.size();
    while (i < n) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('&')) {
            // Anchored at i: only an entity that begins at this '&' may match, not one further on.
            const QRegularExpressionMatch m = entity.match(html, i, QRegularExpression::NormalMatch,
                                                           QRegularExpression::AnchoredMatchOption);
            if (m.hasMatch()) {
                out += m.captured(0);
                i += m.capturedLength(0);
            } else {
                out += QStringLiteral("&amp;");
                ++i;
            }
            continue;
        }
        if (c != QLatin1Char('<')) {
            out += escaped(c);
            ++i;
            continue;
        }
        // Comments, declarations and processing instructions are dropped.
        if (html.midRef(i, 4) == QLatin1String("<!--")) {
            const int end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const QChar next = i + 1 < n ? html.at(i + 1) : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const int end = html.indexOf(QLatin1Char('>'), i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // In "a < b" the '<' is followed by a space and is written as text. At the end of the
        // input next is null, which takes this branch too.
        if (!next.isLetter() && next != QLatin1Char('/')) {
            out += QStringLiteral("&lt;"); // a lone "<" in the text
            ++i;
            continue;
        }
        Tag tag;
        const int after = readTag(html, i, &tag);
        if (after < 0)
            break; // an unfinished tag: nothing after it can be trusted to be text
        i = after;
        if (tag.name.isEmpty())
            continue;
        if (droppedWithContent().contains(tag.name)) {
            // A stray closing tag or a self-closed element has no content to skip. Searching for
            // an end tag from here would swallow unrelated text.
            if (tag.closing || tag.attributes.trimmed().endsWith(QLatin1Char('/')))
                continue;
            // The content is skipped by a search, not parsed, so tags inside it have no effect.
            // When no end tag follows, the rest of the input is dropped.
            const int end = html.indexOf(QStringLiteral("</") + tag.name, i, Qt::CaseInsensitive);
            if (end < 0)
                break;
            const int close = html.indexOf(QLatin1Char('>'), end);
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (plainTags().contains(tag.name)) {
            if (tag.name == QLatin1String("br")) {
                if (!tag.closing)
                    out += QStringLiteral("<br>");
            } else {
                // Built from the name alone, which is how the attributes get lost.
                out += (tag.closing ? QStringLiteral("</") : QStringLiteral("<")) + tag.name + QLatin1Char('>');
            }
            continue;
        }
        if (tag.name == QLatin1String("font") || tag.name == QLatin1String("span")) {
            // Kept as a colour span, or as a span without effect, so that opening and closing tags pair up.
            if (tag.closing) {
                out += QStringLiteral("</span>");
                continue;
            }
            // A font with color="red" and a span with style="color:red" give the same output span.
            // Without such a colour the result is null or fails the check below, and a bare span
            // is written.
            const QString colour = tag.name == QLatin1String("font")
                                       ? attributeValue(tag.attributes, QStringLiteral("color"))
                                       : colourOfStyle(attributeValue(tag.attributes, QStringLiteral("style")));
            if (!colour.isNull() && isPlainColour(colour))
                out += QStringLiteral("<span style=\"color:%1\">").arg(colour.trimmed());
            else
                out += QStringLiteral("<span>");
        }
        // Any other tag goes; its text stays.
    }
    return out;
}
