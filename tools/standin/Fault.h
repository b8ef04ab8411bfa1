#pragma once

#include <string>

// One fault knob: how the answers of one path (or every path under a prefix) go wrong.
// Several effects may be combined; a delay comes first, then the replacement answer,
// then the way the body is sent.
struct Fault
{
    int id = 0;
    std::string path;
    bool prefix = false;
    std::string scheme; // "http" or "https": only that listener; empty: both
    int remaining = 0; // answers it still applies to; 0 = until reset

    int delayMs = 0;
    bool hang = false;          // keep the request waiting until reset or shutdown
    int status = 0;             // answer with this HTTP status instead
    bool hasBody = false;       // answer with this raw body instead (not JSON, ...)
    std::string body;
    std::string contentType;
    bool hasErrorCode = false;  // answer with the envelope carrying this code
    int errorCode = 0;
    std::string errorMsg;
    std::string redirect;       // answer 302 (or `status`) with this Location
    long long closeAfterBytes = -1; // announce the full length, drop the connection after this many body bytes
    long long throttleBytesPerSecond = 0;
};
