#pragma once

#include <string>

// Reading of the system ping tool's output lines (run with LC_ALL=C, -n and -O).
struct PingToolLine
{
    enum Kind { Other, Reply, NoAnswer, Error };
    Kind kind = Other;
    int sequence = 0;      // icmp_seq of the line
    double timeMs = 0.0;   // round-trip time of a reply
};

PingToolLine pingParseToolLine(const std::string &line);
