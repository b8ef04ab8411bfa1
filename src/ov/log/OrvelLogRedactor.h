#pragma once

#include <QString>

// Masks secrets in a log text: the values of passwords, tokens, session ids, keys and signatures
// in "name=value" pairs and JSON members, and whole Cookie, Set-Cookie and Authorization headers.
// The logger runs every line through it, so that no caller can put a secret into a log file.
class OrvelLogRedactor
{
public:
    OrvelLogRedactor() = delete;

    static QString redact(const QString &text);
};
