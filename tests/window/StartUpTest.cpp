// Start-up by command line, for the lines that open the window: nothing, the automation marks and
// "/dde" give the first empty document; a file name opens that file; a file that cannot be opened
// ends start-up. Printing from the command line runs here too, to see that no window is ever shown.
#include "tests/support/CaseName.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/RunningApp.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using testing::HasSubstr;
using testing::Not;

// Written to the test's file by SetUp and compared again afterwards, so a start that opens or
// prints the file is also shown to leave it unchanged.
const QByteArray kContents = "a file the program opens but never reads\n";

// GoogleTest wants names that are unique within a suite, so "/Embedding" and "-embedding" must
// come out of CommandLineName as different names.
std::string NameAfterTheArguments(const testing::TestParamInfo<QStringList>& info)
{
    std::vector<std::string> arguments;
    for (const QString& argument : info.param)
        arguments.push_back(argument.toStdString());
    return CommandLineName(arguments);
}

// Counts every top-level window that is shown.
class ShowCounter : public QObject {
public:
    // Installed on qApp, this sees the events of every object in the main thread, so a window that
    // is shown and hidden again before Start returns still counts.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The isWidgetType test has to come before the cast, because objects that are not widgets
        // pass through here too; isWindow then leaves out child widgets.
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            ++shown;
        // False lets the event go on to its receiver, so counting does not change what the program
        // does.
        return false;
    }
    int shown = 0;
};

class StartUp : public RunningApp {
protected:
    void SetUp() override
    {
        RunningApp::SetUp();
        // The local QFile is flushed and closed when SetUp returns, so the contents are on disk
        // before a test calls Start.
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kContents);
    }

    QString FilePath() const { return folder.filePath("notes.txt"); }
    QByteArray FileContents() const
    {
        QFile file(FilePath());
        // A file that cannot be opened gives an empty array, which differs from kContents and so
        // fails the comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Each test has its own folder, removed with the fixture, so a PDF printed by one test cannot
    // be found by the next.
    QTemporaryDir folder;
};

// WithParamInterface is used rather than TestWithParam, which would bring in a second
// testing::Test beside the one StartUp already has through RunningApp.
class StartsWithTheFirstEmptyDocument : public StartUp, public testing::WithParamInterface<QStringList> {};

TEST_P(StartsWithTheFirstEmptyDocument, ShownWithItsFrameAndUntitled)
{
    const QStringList arguments = GetParam();
    BOOL started = FALSE;
    const std::string said = StandardErrorOf([&] { started = Start(arguments); });
    ASSERT_TRUE(started);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Untitled - Dapplix");
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->Mode(), MODE_NONE);
    EXPECT_EQ(Document()->Caption(), CString(u"请在任务菜单中选择演示"));
    EXPECT_TRUE(Document()->GetPathName().IsEmpty());
    // mid(1) drops the leading "/" or "-" and toLower evens out the case, so "/dde" and "-DDE"
    // both become "dde".
    const bool dde = std::ranges::any_of(arguments, [](const QString& a) { return a.mid(1).toLower() == "dde"; });
    const std::string notice = "dapplix: /dde: there is no DDE service here; starting without it\n";
    // Checks both directions: the notice must be there when a dde switch was given and must be
    // missing when none was.
    EXPECT_EQ(said.find(notice) != std::string::npos, dde) << said;
    // With a dde switch the search starts just behind the notice, otherwise at 0, so no further
    // message of the program may follow.
    EXPECT_THAT(said.substr(dde ? said.find(notice) + notice.size() : 0), Not(HasSubstr("dapplix: ")));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StartsWithTheFirstEmptyDocument,
    testing::Values(QStringList {}, QStringList { "/Embedding" }, QStringList { "/Automation" },
        QStringList { "-embedding" }, QStringList { "/dde" }, QStringList { "-DDE", "/Automation" }),
    NameAfterTheArguments);

class StartsWithAFile : public StartUp, public testing::WithParamInterface<QStringList> {};

TEST_P(StartsWithAFile, OpensItIntoTheDocumentWithoutReadingIt)
{
    QStringList arguments = GetParam();
    // The parameters are built before any fixture and its folder exist, so they carry the mark
    // FILE, and the real path is put in here.
    arguments.replaceInStrings("FILE", FilePath());
    ASSERT_TRUE(Start(arguments));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "notes.txt - Dapplix");
    EXPECT_EQ(ToQString(Document()->GetPathName()), FilePath());
    EXPECT_EQ(Document()->Mode(), MODE_NONE);
    EXPECT_EQ(FileContents(), kContents);
    // Never made new and never read: the gradient alone, without a caption.
    CDapplixDoc opened;
    const QImage shown = Picture();
    EXPECT_EQ(shown, PictureOf(opened, shown.size()));
}

// In the last row "second" is a further file name; the title and path expected above are still
// those of notes.txt, the first one.
INSTANTIATE_TEST_SUITE_P(CommandLines, StartsWithAFile,
    testing::Values(QStringList { "FILE" }, QStringList { "/Embedding", "FILE" }, QStringList { "FILE", "-automation" },
        QStringList { "FILE", "second" }),
    NameAfterTheArguments);

struct Unopenable {
    const char* name; // under the test's folder
    const char* message;
    // Without this GoogleTest would print the struct as raw bytes, pointers included, in place of
    // a readable name.
    friend void PrintTo(const Unopenable& c, std::ostream* out) { *out << c.name; }
};

class StartsWithAFileThatCannotBeOpened : public StartUp, public testing::WithParamInterface<Unopenable> {};

TEST_P(StartsWithAFileThatCannotBeOpened, EndsStartUpWithThePlatformsMessageAndAFailingStatus)
{
    const QString path = folder.filePath(GetParam().name);
    // Made for every row, though only the row named "a folder" opens it.
    QDir(folder.path()).mkdir("a folder");
    BOOL started = TRUE;
    const std::string said = StandardErrorOf([&] { started = Start({ path }); });
    EXPECT_FALSE(started);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // Widgets may still exist after the failed start; they only have to be hidden.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
    EXPECT_THAT(said, HasSubstr("dapplix: "));
    EXPECT_THAT(said, HasSubstr(path.toStdString()));
    EXPECT_THAT(said, HasSubstr(GetParam().message));
    EXPECT_NE(theApp.ExitInstance(), 0);
}

// SetUp creates only notes.txt, so "gone.txt" does not exist, while "notes.txt/inside" treats that
// regular file as a folder.
INSTANTIATE_TEST_SUITE_P(Files, StartsWithAFileThatCannotBeOpened,
    testing::Values(Unopenable { "gone.txt", " was not found." },
        Unopenable { "a folder", " is a folder, not a file." },
        Unopenable { "notes.txt/inside", " contains an invalid path." }),
    [](const testing::TestParamInfo<Unopenable>& testCase) { return CaseName(testCase.param.name); });

// A name that looks like a switch is most likely a file meant to be opened: start-up ends with how
// to open it, instead of opening something else.
struct UnknownSwitch {
    QStringList arguments; // FILE is the test's file
    // The argument the message must quote, which need not be the first: for FILE followed by "-x"
    // it is "-x".
    const char* named;
    friend void PrintTo(const UnknownSwitch& c, std::ostream* out) { *out << c.arguments.join(' ').toStdString(); }
};

class StartsWithAnUnknownSwitch : public StartUp, public testing::WithParamInterface<UnknownSwitch> {};

TEST_P(StartsWithAnUnknownSwitch, SaysHowToOpenSuchAFileAndShowsNoWindow)
{
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("FILE", FilePath());
    ShowCounter counter;
    qApp->installEventFilter(&counter);
    BOOL started = TRUE;
    const std::string said = StandardErrorOf([&] { started = Start(arguments); });
    qApp->removeEventFilter(&counter);
    EXPECT_FALSE(started);
    EXPECT_EQ(counter.shown, 0);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // The whole output is compared, not a part of it, so for "/dde" with "-Untitled" the notice
    // about DDE must not appear either.
    EXPECT_EQ(said,
        std::string("dapplix: ") + GetParam().named
            + " is not a switch this program knows; to open a file whose name begins with \"-\", put -- before it.\n");
    EXPECT_NE(theApp.ExitInstance(), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, StartsWithAnUnknownSwitch,
    testing::Values(UnknownSwitch { { "-dash.txt" }, "-dash.txt" }, UnknownSwitch { { "FILE", "-x" }, "-x" },
        UnknownSwitch { { "/dde", "-Untitled" }, "-Untitled" }),
    [](const testing::TestParamInfo<UnknownSwitch>& testCase) { return CaseName(testCase.param.named); });

class PrintsFromTheCommandLine : public StartUp, public testing::WithParamInterface<const char*> {};

TEST_P(PrintsFromTheCommandLine, NeverShowsTheWindowAndEndsWithSuccess)
{
    ShowCounter counter;
    qApp->installEventFilter(&counter);
    BOOL started = TRUE;
    const std::string said = StandardErrorOf([&] { started = Start({ GetParam(), FilePath() }); });
    qApp->removeEventFilter(&counter);
    // Start returns FALSE here as it does after an error; the exit status of 0 below is what tells
    // a finished print from a failed start.
    EXPECT_FALSE(started);
    EXPECT_EQ(counter.shown, 0);
    EXPECT_EQ(theApp.ExitInstance(), 0);
    // The ending is added to the full name, giving notes.txt.pdf, and the fresh folder held no
    // such file before Start.
    EXPECT_TRUE(QFile::exists(FilePath() + ".pdf"));
    EXPECT_THAT(said, HasSubstr(QDir::toNativeSeparators(FilePath() + ".pdf").toStdString()));
    EXPECT_EQ(FileContents(), kContents);
}

INSTANTIATE_TEST_SUITE_P(Switches, PrintsFromTheCommandLine, testing::Values("/p", "-p", "/P"),
    [](const testing::TestParamInfo<const char*>& testCase) { return CommandLineName({ testCase.param }); });

} // namespace
