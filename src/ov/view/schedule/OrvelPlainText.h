#pragma once

#include <QString>

// Texts from the service shown where Qt would guess rich text (tool tips): markup stays visible
// as typed instead of being interpreted.
class OrvelPlainText
{
public:
    OrvelPlainText() = delete;

    static QString toolTip(const QString &text);
};
