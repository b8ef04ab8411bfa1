#pragma once

#include <QString>

// Opens a web address in the default browser. Addresses come from the service (banner links, exit
// tests) or are built from its answers, so only http and https addresses with a host are opened.
class OrvelWebOpener
{
public:
    OrvelWebOpener() = delete;

    static bool isWebUrl(const QString &text);
    // False, and nothing opened, when the address is empty or not http/https.
    static bool open(const QString &text);
};
