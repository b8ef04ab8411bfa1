#pragma once

#include <QString>

// Makes a text from the service safe to show as rich text: keeps the harmless formatting
// (paragraphs, line breaks, bold, italic, underline, colour, lists) and drops everything else.
// Tags outside that list go with their attributes, their text stays; elements whose content is
// code or hidden (scripts, styles, frames, objects, ...) go with their content; the only attribute
// kept is a colour (`<font color>` or a `color` in a span's style) of a plain form (#rgb, #rrggbb,
// rgb(r, g, b) or a colour name). Text is escaped where it is not a well-formed entity, so nothing
// outside the list can be rebuilt from what is left.
class OrvelRichTextFilter
{
public:
    OrvelRichTextFilter() = delete;

    static QString sanitize(const QString &html);
    // A colour value the filter keeps.
    static bool isPlainColour(const QString &value);
};
