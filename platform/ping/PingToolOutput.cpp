/*
 * Reads a line of ping output by searching for fixed markers, so the text between them may vary. A
 * line without a readable icmp_seq= value, such as the closing summary, stays Other.
 */
#include "PingToolOutput.h"

#include <cstdlib>

namespace {

bool readNumberAfter(const std::string &line, const char *key, double &value)
{
    size_t at = line.find(key);
    if (at == std::string::npos)
        return false;
    const char *begin = line.c_str() + at + std::char_traits<char>::length(key);
    char *end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin;
}

} // namespace

PingToolLine pingParseToolLine(const std::string &line)
{
    PingToolLine result;
    double seq = 0;
    if (!readNumberAfter(line, "icmp_seq=", seq))
        return result;
    result.sequence = int(seq);
    double ms = 0;
    // Both marks are needed for a reply: icmp_seq=2 with time=12.3 gives sequence 2 and 12.3 ms.
    if (line.find(" bytes from ") != std::string::npos && readNumberAfter(line, "time=", ms)) {
        result.kind = PingToolLine::Reply;
        result.timeMs = ms;
    } else if (line.compare(0, 14, "no answer yet ") == 0) {
        result.kind = PingToolLine::NoAnswer;
    } else if (line.compare(0, 5, "From ") == 0) {
        result.kind = PingToolLine::Error;
    }
    return result;
}
