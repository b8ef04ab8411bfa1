/*
 * Splits the text at '&' and at the first '=' before decoding, so an escaped %26 or %3D stays
 * inside its name or value. Broken escapes are kept as plain text, so no input is refused. Lookups
 * go through the pairs in order and compare decoded names exactly, including case.
 */
#include "FormCodec.h"

namespace FormCodec {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentDecode(const std::string& text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Two characters must follow: "%41" gives 'A' and skips both digits, while "%4" at the end
        // and "%zz" stay as they are.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

Fields parse(const std::string& text)
{
    Fields fields;
    size_t start = 0;
    // After the last piece start is size() + 1, which ends the loop. Empty text runs once with an
    // empty piece and gives no fields.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            // Only the first '=' separates, so "a=b=c" is the name "a" with the value "b=c".
            const size_t eq = piece.find('=');
            if (eq == std::string::npos)
                fields.emplace_back(percentDecode(piece, true), std::string());
            else
                fields.emplace_back(percentDecode(piece.substr(0, eq), true), percentDecode(piece.substr(eq + 1), true));
        }
        start = end + 1;
    }
    return fields;
}

std::string value(const Fields& fields, const std::string& name, const std::string& fallback)
{
    for (const auto& field : fields) {
        if (field.first == name)
            return field.second;
    }
    return fallback;
}

bool has(const Fields& fields, const std::string& name)
{
    for (const auto& field : fields) {
        if (field.first == name)
            return true;
    }
    return false;
}

} // namespace FormCodec
