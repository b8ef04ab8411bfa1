#pragma once

#include <QString>
#include <QStringList>

// Installs the interface language: every embedded ":/translations/<area>_<lang>.qm" of the chosen
// language ("ZH_CN" -> zh_CN, "EN_US" -> en_US), replacing the files installed before. Windows
// re-translate themselves on the language-change event that follows.
class OrvelTranslator
{
public:
    OrvelTranslator() = delete;

    // Returns the files installed. An unknown language installs the English files.
    static QStringList install(const QString &language);
    // The language of the "app/language" option.
    static QStringList installConfigured();
    static QString localeSuffix(const QString &language);
};
