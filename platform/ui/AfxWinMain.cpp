#include "platform/ui/AfxWinMain.h"

#include "platform/text/RuntimeFolder.h"
#include "platform/text/TerminalText.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <X11/Xlib.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kNoSession = "the window needs a graphical session and none can be reached (DISPLAY or "
                                   "WAYLAND_DISPLAY)";

// The connection that found the X server answering, kept open until Qt has its own: a server
// resets when its last client leaves, and Qt's connection could fall into that reset.
std::unique_ptr<Display, int (*)(Display*)>& AnsweringDisplay()
{
    static std::unique_ptr<Display, int (*)(Display*)> display(nullptr, XCloseDisplay);
    return display;
}

// Qt ends the process when the X server does not answer: ask it first.
bool XServerAnswers(const std::optional<std::string>& name)
{
    AnsweringDisplay().reset(XOpenDisplay(name ? name->c_str() : nullptr));
    return AnsweringDisplay() != nullptr;
}

char** OptionsEnd(int argc, char* argv[])
{
    // Without a "--" this is argv + argc, so callers can treat the result as the end of the
    // options either way.
    return std::find_if(argv, argv + argc, [](const char* argument) { return std::string_view(argument) == "--"; });
}

struct QtOptionName {
    std::string_view name;
    bool takesValue = false;  // the next argument
    bool joinedValue = false; // or -name=value
    bool x11Only = false;     // taken out only on the X11 platform
};

// The options Qt takes out of the arguments as it starts.
constexpr QtOptionName kQtOptions[] = {
    { .name = "platform", .takesValue = true },
    { .name = "platformpluginpath", .takesValue = true },
    { .name = "platformtheme", .takesValue = true },
    { .name = "plugin", .takesValue = true },
    { .name = "qwindowgeometry", .takesValue = true },
    { .name = "qwindowtitle", .takesValue = true },
    { .name = "qwindowicon", .takesValue = true },
    { .name = "session", .takesValue = true },
    { .name = "style", .takesValue = true, .joinedValue = true },
    { .name = "stylesheet", .takesValue = true, .joinedValue = true },
    { .name = "qmljsdebugger", .takesValue = true, .joinedValue = true },
    { .name = "reverse" },
    { .name = "widgetcount" },
    { .name = "testability" },
    { .name = "qdevel" },
    { .name = "display", .takesValue = true, .x11Only = true },
    { .name = "name", .takesValue = true, .x11Only = true },
    { .name = "geometry", .takesValue = true, .x11Only = true },
    { .name = "title", .takesValue = true, .x11Only = true },
    { .name = "icon", .takesValue = true, .x11Only = true },
    { .name = "visual", .takesValue = true, .x11Only = true },
    { .name = "nograb", .x11Only = true },
    { .name = "dograb", .x11Only = true },
};

// Qt's option that the argument is, as -name, --name or, where Qt takes it so, -name=value.
const QtOptionName* QtOptionAt(std::string_view argument)
{
    // "--style" and "-style" both end up as "style". A plain word such as "file" has no dash and
    // is no option.
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    if (!argument.starts_with('-'))
        return nullptr;
    argument.remove_prefix(1);
    const auto found = std::ranges::find_if(kQtOptions, [argument](const QtOptionName& option) {
        // The character after the name must be "=": "stylesheet=a" starts with "style" too, but an
        // "s" follows there, so it matches only the longer name.
        return argument == option.name
            || (option.joinedValue && argument.starts_with(option.name)
                && argument.substr(option.name.size(), 1) == "=");
    });
    return found == std::ranges::end(kQtOptions) ? nullptr : found;
}

// The arguments before "--" without those of Qt's options that `leftToQt` does not keep, then the
// rest as they are.
std::vector<char*> WithoutQtOptions(int argc, char* argv[], bool (*leftToQt)(const QtOptionName&))
{
    char** const end = OptionsEnd(argc, argv);
    std::vector<char*> kept;
    // Starts after the program's name, which is therefore not in the result. "-style fusion" drops
    // two arguments, "-style=fusion" one; an option standing last before "--" has no value to
    // skip.
    for (char** argument = argv + 1; argument != end; ++argument) {
        const QtOptionName* option = QtOptionAt(*argument);
        if (!option || leftToQt(*option))
            kept.push_back(*argument);
        else if (option->takesValue && std::string_view(*argument).find('=') == std::string_view::npos
            && argument + 1 != end)
            ++argument;
    }
    kept.insert(kept.end(), end, argv + argc);
    return kept;
}

// The value of Qt's option, as Qt reads it: the last one before "--".
std::optional<std::string> QtOption(int argc, char* argv[], std::string_view name)
{
    std::optional<std::string> value;
    char** const end = OptionsEnd(argc, argv);
    // An option counts only if a value follows it before "--". The value is stepped over, so it is
    // not read as an option itself; with "-platform xcb -platform offscreen" the result is
    // "offscreen".
    for (char** argument = argv + 1; argument + 1 < end; ++argument)
        if (const QtOptionName* option = QtOptionAt(*argument); option && option->name == name)
            value = *++argument;
    return value;
}

// The platforms the installed Qt plugins provide, by the names QT_QPA_PLATFORM takes.
QStringList InstalledPlatforms()
{
    // The order of the folders does not matter, as their keys are merged into one list.
    // QT_QPA_PLATFORM_PLUGIN_PATH names the plugin folder itself, while entries of QT_PLUGIN_PATH
    // hold it as "platforms".
    QStringList folders { QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms" };
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders.prepend(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"));
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.prepend(path + "/platforms");
    QStringList platforms;
    // Reads the plugins' metadata without creating a platform. A missing folder or a file that is
    // no plugin adds nothing. Keys are lower-cased because ChosenPlatform looks up lower-case
    // names.
    for (const QString& folder : folders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
            for (const QJsonValue key :
                QPluginLoader(file.filePath()).metaData().value("MetaData").toObject().value("Keys").toArray())
                platforms << key.toString().toLower();
    platforms.removeDuplicates();
    return platforms;
}

// The platform Qt would start on: the first of those asked for that is installed (none: Qt's
// default), or why none can be used.
Result<std::optional<QString>, std::string> ChosenPlatform(int argc, char* argv[])
{
    // The command line wins over the environment variable, even when its value is empty.
    const std::optional<std::string> option = QtOption(argc, argv, "platform");
    const QString asked = option ? QString::fromLocal8Bit(*option) : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (asked.isEmpty())
        return std::optional<QString>();
    const QStringList installed = InstalledPlatforms();
    // The list is tried in order, and what follows a colon is the platform's own parameters: for
    // "foo;XCB:a=1" without a "foo" plugin, the result is "xcb".
    for (const QString& platform : asked.split(u';', Qt::SkipEmptyParts)) {
        const QString name = platform.section(u':', 0, 0).toLower();
        if (installed.contains(name))
            return std::optional(name);
    }
    return Result<std::optional<QString>, std::string>::Failure("the window needs Qt's platform " + TerminalLine(asked)
        + ", which is not installed (installed: " + TerminalLine(installed.join(", ")) + ")");
}

// On these platforms no window is ever seen, so no message box can be answered.
bool NobodyCanAnswer()
{
    // Needs a constructed QApplication, since the platform's name is known only then.
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

} // namespace

Result<void, std::string> WindowCanBeShown(int argc, char* argv[])
{
    using Shown = Result<void, std::string>;
    const std::optional<QString> platform = TRY(ChosenPlatform(argc, argv));
    if (platform == "offscreen" || platform == "minimal")
        return Shown::Failure(
            "the window needs a graphical session and Qt's platform " + platform->toStdString() + " shows none");
    if (const std::optional<std::string> display = QtOption(argc, argv, "display"))
        return XServerAnswers(display) ? Shown()
                                       : Shown::Failure("the window needs a graphical session and the X display "
                                           + QuotedArgument(*display) + " does not answer");
    if (platform == "xcb")
        return XServerAnswers(std::nullopt) ? Shown() : Shown::Failure(kNoSession);
    if (platform && !platform->startsWith("wayland"))
        return {};
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || XServerAnswers(std::nullopt))
        return {};
    return Shown::Failure(kNoSession);
}

std::vector<std::string> ProgramArguments(int argc, char* argv[])
{
    // The predicate keeps none of Qt's options; the strings are copied, so the result does not
    // depend on argv.
    const std::vector<char*> kept = WithoutQtOptions(argc, argv, [](const QtOptionName&) { return false; });
    return { kept.begin(), kept.end() };
}

void RunWithoutWindow(int& argc, char* argv[])
{
    // The offscreen platform takes out Qt's other options itself, but not X11's.
    const std::vector<char*> kept = WithoutQtOptions(
        argc, argv, [](const QtOptionName& option) { return !option.x11Only && option.name != "platform"; });
    // The kept pointers are at most as many as the old arguments, so they fit in argv. "prog
    // -platform xcb -display :0 a" becomes "prog a" with argc 2. A remaining -platform would
    // override the variable set below.
    std::ranges::copy(kept, argv + 1);
    argc = static_cast<int>(kept.size()) + 1;
    argv[argc] = nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void SettleSettingsFolders()
{
    // HOME may be set but empty, hence the overwrite flag in setenv. Without a usable passwd entry
    // it stays as it was.
    if (qEnvironmentVariableIsEmpty("HOME")) {
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
            setenv("HOME", user->pw_dir, 1);
    }
    // A relative path is dropped, and so is an empty value, which does not start with "/" either.
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME") && !qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(u'/'))
        unsetenv("XDG_CONFIG_HOME");
}

void ClampFontResolution()
{
    constexpr int kLowestFontDpi = 72;
    bool isNumber = false;
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &isNumber);
    // 48 is raised to 72 and 96 stays; an unset variable or one that is no number is left alone.
    if (isNumber && dpi < kLowestFontDpi)
        qputenv("QT_FONT_DPI", QByteArray::number(kLowestFontDpi));
}

int AfxWinMain(int argc, char* argv[])
{
    SettleSettingsFolders();
    ClampFontResolution();
    // Qt takes its own options (-style, -reverse, ...) out of the arguments, but only before "--":
    // after it every argument is the program's, as written.
    char** const optionsEnd
        = std::find_if(argv, argv + argc, [](const char* argument) { return std::string_view(argument) == "--"; });
    QStringList afterOptions;
    for (char** argument = optionsEnd; argument != argv + argc; ++argument)
        afterOptions << QFile::decodeName(*argument);
    int qtArgc = static_cast<int>(optionsEnd - argv);
    SettleTheRuntimeFolder();
    QApplication application(qtArgc, argv);
    AnsweringDisplay().reset();
    Translations::Install(application);
    if (NobodyCanAnswer())
        ReportToStandardError(TRUE);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->SetCommandLine(QApplication::arguments() + afterOptions);
    const int status = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->CloseAllDocuments();
    return status;
}
