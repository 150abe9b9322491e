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

// As the C library decides the language of messages: the first of LC_ALL, LC_MESSAGES and LANG
// that is set, none meaning C.
bool MessagesInTheCLocale()
{
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value == u"C" || value == u"POSIX" || value.startsWith(u"C.");
    }
    return true;
}

} // namespace

void Translations::Install(QCoreApplication& application)
{
    // Under C every program speaks English, whatever LANGUAGE asks for, as gettext's do.
    if (MessagesInTheCLocale())
        return;
    InstallIfFound(application, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    InstallIfFound(application, QStringLiteral("platform"), QStringLiteral(":/translations"));
}
