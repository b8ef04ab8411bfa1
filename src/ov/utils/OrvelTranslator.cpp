/*
 * Swaps the application's translators for those of one language. install drops the previous set,
 * loads the matching embedded files and, for Chinese, adds Qt's own texts. The static list owns
 * the translators, because QCoreApplication only keeps pointers to them.
 */
#include "utils/OrvelTranslator.h"

#include "utils/OrvelHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}
} // namespace

QString OrvelTranslator::localeSuffix(const QString &language)
{
    // The comparison ignores case, so "zh_cn" selects Chinese too.
    return language.compare(QLatin1String("ZH_CN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("zh_CN")
                                                                                : QStringLiteral("en_US");
}

QStringList OrvelTranslator::install(const QString &language)
{
    // clear destroys the translators, so the application must let go of them first.
    for (auto &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();

    QStringList files;
    // "*_<locale>.qm", matched by hand: a name filter would compile a regular expression (and
    // load its compiler) at every start.
    const QString suffix = QStringLiteral("_%1.qm").arg(localeSuffix(language));
    const QDir dir(QStringLiteral(":/translations"));
    // Sorting fixes the install order. Qt asks the translator installed last first, so a text
    // found in two files comes from the later name.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        auto translator = std::make_unique<QTranslator>();
        // A file that does not load is freed here and left out of the returned list.
        if (!translator->load(dir.filePath(name)))
            continue;
        QCoreApplication::installTranslator(translator.get());
        // Moving the unique_ptr leaves the object in place, so the pointer just installed stays
        // valid.
        installed().push_back(std::move(translator));
        files << name;
    }
    // Qt's own texts (the standard boxes' Yes and No) follow the language too; English is built in.
    if (localeSuffix(language) != QLatin1String("en_US")) {
        auto translator = std::make_unique<QTranslator>();
        const QString name = QStringLiteral("qtbase_%1").arg(localeSuffix(language));
        if (translator->load(name, QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            installed().push_back(std::move(translator));
            files << name + QStringLiteral(".qm");
        }
    }
    return files;
}

QStringList OrvelTranslator::installConfigured()
{
    return install(OrvelHelper::getLanguage());
}
