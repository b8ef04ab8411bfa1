#pragma once

#include <string>
#include <utility>
#include <vector>

// Decoding of form-encoded text the way the service's own web stack reads it:
// '+' is a blank, %XX is one byte, the bytes are UTF-8.
namespace FormCodec {

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string percentDecode(const std::string& text, bool plusIsSpace);

// "a=1&b=2" into its name/value pairs, in the order they appear. Empty pieces are skipped;
// a piece without '=' is a name with an empty value.
Fields parse(const std::string& text);

// First value of a name, or the fallback when it is absent.
std::string value(const Fields& fields, const std::string& name, const std::string& fallback = std::string());
bool has(const Fields& fields, const std::string& name);

} // namespace FormCodec
