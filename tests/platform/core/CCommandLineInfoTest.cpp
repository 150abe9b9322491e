/*
 * Feeds argument lists to ParseArguments and compares the fields it leaves in a CCommandLineInfo.
 * The table suite checks the command, the names and the run flags; two plain tests look at the
 * first unknown switch and the first surplus argument, which the table leaves out. Each row is
 * parsed into a fresh object, so no result depends on the order of the rows.
 */
#include "platform/core/CCommandLineInfo.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrintCString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

namespace {

// One argument list with the fields expected after parsing it. An empty string means that the
// field must stay empty, as for /p --seed=3, which prints but names no file. The splash flag has
// no column because the test derives it from embedded and automated.
struct Row {
    std::vector<CString> args;
    CCommandLineInfo::ShellCommand command;
    const char16_t* file;
    const char16_t* printer;
    const char16_t* driver;
    const char16_t* port;
    BOOL embedded;
    BOOL automated;
};

// Turns the UTF-16 arguments into narrow strings by way of a filesystem path. PrintTo and the test
// name generator both use it, so a failure message and the name of the test show the same text.
std::vector<std::string> Arguments(const Row& row)
{
    std::vector<std::string> arguments;
    for (const CString& arg : row.args)
        arguments.push_back(std::filesystem::path(arg.str()).string());
    return arguments;
}

// gtest finds this function by argument-dependent lookup, so it has to stay in the namespace of
// Row. Without it a failure would print the row as raw bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    for (const std::string& argument : Arguments(row))
        *os << argument << ' ';
}

class CommandLine : public testing::TestWithParam<Row> {};

TEST_P(CommandLine, ParsesLikeThePlatform)
{
    const Row& row = GetParam();
    CCommandLineInfo info;
    info.ParseArguments(row.args);
    EXPECT_EQ(info.m_nShellCommand, row.command);
    EXPECT_EQ(info.m_strFileName, CString(row.file));
    EXPECT_EQ(info.m_strPrinterName, CString(row.printer));
    EXPECT_EQ(info.m_strDriverName, CString(row.driver));
    EXPECT_EQ(info.m_strPortName, CString(row.port));
    EXPECT_EQ(info.m_bRunEmbedded, row.embedded);
    EXPECT_EQ(info.m_bRunAutomated, row.automated);
    // Either flag alone hides the splash screen: -Embedding x.txt still opens x.txt, but expects
    // FALSE here.
    EXPECT_EQ(info.m_bShowSplash, !row.embedded && !row.automated);
}

using C = CCommandLineInfo;
// Switches work with / or - and in either case. Names fill file, printer, driver and port in that
// order, but a name before -pt counts as the file alone: a.txt Laser -pt leaves the printer empty.
// An unknown word with a slash is a file name (/pdf), since paths begin that way, while one with a
// dash is skipped. After -- even -p is a name. gtest needs the generated test names to differ, so
// a new row must not yield the name of an existing one.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLine,
    testing::Values(Row { {}, C::FileNew, u"", u"", u"", u"", FALSE, FALSE },
        Row { { u"notes.txt" }, C::FileOpen, u"notes.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"first", u"second" }, C::FileOpen, u"first", u"", u"", u"", FALSE, FALSE },
        Row { { u"/p", u"a b.txt" }, C::FilePrint, u"a b.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"a.txt", u"-P" }, C::FilePrint, u"a.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"/pt", u"a.txt", u"Laser", u"drv", u"lpt1", u"extra" }, C::FilePrintTo, u"a.txt", u"Laser", u"drv",
            u"lpt1", FALSE, FALSE },
        Row { { u"a.txt", u"Laser", u"-pt" }, C::FilePrintTo, u"a.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"/dde" }, C::FileDDE, u"", u"", u"", u"", FALSE, FALSE },
        Row { { u"/Register" }, C::AppRegister, u"", u"", u"", u"", FALSE, FALSE },
        Row { { u"-regserver" }, C::AppRegister, u"", u"", u"", u"", FALSE, FALSE },
        Row { { u"/Unregister" }, C::AppUnregister, u"", u"", u"", u"", FALSE, FALSE },
        Row { { u"/UNREGSERVER", u"/Embedding" }, C::AppUnregister, u"", u"", u"", u"", TRUE, FALSE },
        Row { { u"-Embedding", u"x.txt" }, C::FileOpen, u"x.txt", u"", u"", u"", TRUE, FALSE },
        Row { { u"/Automation" }, C::FileNew, u"", u"", u"", u"", FALSE, TRUE },
        Row { { u"-unknown", u"x.txt" }, C::FileOpen, u"x.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"/notes.txt" }, C::FileOpen, u"/notes.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"/pdf", u"/P" }, C::FilePrint, u"/pdf", u"", u"", u"", FALSE, FALSE },
        Row { { u"x.txt", u"--json" }, C::FileOpen, u"x.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"/p", u"--seed=3" }, C::FilePrint, u"", u"", u"", u"", FALSE, FALSE },
        Row { { u"--help" }, C::FileNew, u"", u"", u"", u"", FALSE, FALSE },
        Row { { u"文件.txt" }, C::FileOpen, u"文件.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"/home/li/notes.txt" }, C::FileOpen, u"/home/li/notes.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"/p", u"/tmp/a b.txt" }, C::FilePrint, u"/tmp/a b.txt", u"", u"", u"", FALSE, FALSE },
        Row { { u"-pt", u"/tmp/a.txt", u"Laser", u"drv", u"/dev/lp0" }, C::FilePrintTo, u"/tmp/a.txt", u"Laser", u"drv",
            u"/dev/lp0", FALSE, FALSE },
        Row { { u"/Embedding", u"/srv/x" }, C::FileOpen, u"/srv/x", u"", u"", u"", TRUE, FALSE },
        Row { { u"--", u"-p" }, C::FileOpen, u"-p", u"", u"", u"", FALSE, FALSE },
        Row { { u"--", u"/Unregister", u"/p" }, C::FileOpen, u"/Unregister", u"", u"", u"", FALSE, FALSE },
        Row { { u"/p", u"--", u"--json" }, C::FilePrint, u"--json", u"", u"", u"", FALSE, FALSE },
        Row { { u"-pt", u"a.txt", u"--", u"-Laser", u"/drv", u"--port" }, C::FilePrintTo, u"a.txt", u"-Laser", u"/drv",
            u"--port", FALSE, FALSE },
        Row { { u"--" }, C::FileNew, u"", u"", u"", u"", FALSE, FALSE }),
    [](const testing::TestParamInfo<Row>& testCase) { return CommandLineName(Arguments(testCase.param)); });

// Later unknown switches do not overwrite the first: with -x.txt and -y, -x.txt stays. Words after
// -- are names, /notes.txt is a file, and --json with its two dashes is not reported here either.
TEST(CommandLineSwitches, TheFirstUnknownSwitchIsKeptAsWritten)
{
    const struct {
        std::vector<CString> args;
        const char16_t* unknown;
    } rows[] = {
        { { u"-unknown", u"x.txt" }, u"-unknown" },
        { { u"/p", u"-x.txt", u"-y" }, u"-x.txt" },
        { { u"/p", u"--", u"-x.txt" }, u"" },
        { { u"/notes.txt", u"-P", u"--json" }, u"" },
    };
    for (const auto& row : rows) {
        CCommandLineInfo info;
        info.ParseArguments(row.args);
        EXPECT_EQ(info.m_strUnknownSwitch, CString(row.unknown)) << row.args.size();
    }
}

// What no command takes is kept, so that the program can refuse the line rather than drop it.
TEST(CommandLineSwitches, TheFirstArgumentTooManyIsKept)
{
    // /p and a plain open take one name, /pt takes four. Empty arguments fill a place too: a.txt,
    // Laser and two empty strings make four, so nothing is left over. An unknown switch such as -x
    // is not a surplus argument.
    const struct {
        std::vector<CString> args;
        const char16_t* extra;
    } rows[] = {
        { { u"/p", u"d.txt", u"extra", u"more" }, u"extra" },
        { { u"first", u"second" }, u"second" },
        { { u"/pt", u"a.txt", u"Laser", u"drv", u"lpt1", u"extra" }, u"extra" },
        { { u"/pt", u"a.txt", u"Laser", u"", u"" }, u"" },
        { { u"/p", u"--", u"-a", u"-b" }, u"-b" },
        { { u"/p", u"d.txt", u"-x" }, u"" },
        { { u"d.txt" }, u"" },
    };
    for (const auto& row : rows) {
        CCommandLineInfo info;
        info.ParseArguments(row.args);
        EXPECT_EQ(info.m_strExtraArgument, CString(row.extra)) << testing::PrintToString(row.args);
    }
}

} // namespace
