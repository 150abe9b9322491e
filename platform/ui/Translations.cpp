/*
 * Loads one translator per catalogue for the default locale and installs those that were found.
 */
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void InstallIfFound(QCoreApplication& application, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&application);
    // The locale's UI languages are tried from specific to general, such as qtbase_de_DE before
    // qtbase_de; the application owns a translator that loads.
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        application.installTranslator(translator);
    else
        delete translator;
}

} // namespace

void Translations::Install(QCoreApplication& application)
{
    InstallIfFound(application, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    InstallIfFound(application, QStringLiteral("platform"), QStringLiteral(":/translations"));
}
