// The File menu of the running program: the recent-file entries as the menu shows them, their
// life through the settings file, and File › New after a demonstration.
#include "tests/support/CaseName.h"
#include "tests/support/RunningApp.h"

#include "cli/Resource.h"
#include "tests/support/PrintQtValues.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kPlaceholder = "最近的文件";

// Setting up does not start the program: a test calls Start() itself, so it can first prepare what
// start-up will read, as the damaged settings file needs. The helpers below use the window and the
// document, so they belong after Start().
class FileMenu : public RunningApp {
protected:
    void SetUp() override
    {
        RunningApp::SetUp();
        // A short folder, so that its files' paths fit the menu unshortened.
        ASSERT_TRUE(folder.isValid());
        // The template gives 14 characters, "/tmp/dx-" and six random ones, so the limit of 20
        // leaves a little slack. The tests compare menu texts with whole paths, which a shortened
        // entry would not match.
        ASSERT_LE(folder.path().size(), 20);
        ASSERT_NE(QDir::currentPath(), folder.path());
    }

    // Returns the full path, the form the menu entries are compared with. The file is closed when
    // the local QFile goes out of scope. The check is an EXPECT because an ASSERT cannot stand in
    // a function that returns a value.
    QString MakeFile(const QString& name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("contents\n");
        return file.fileName();
    }

    // File › Open by its key, the file chosen in the platform's open dialog.
    void OpenThroughTheDialog(const QString& path)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Shared with the callback, which also copies the path, so neither depends on this
        // function's locals still existing when the timer fires.
        auto answered = std::make_shared<bool>(false);
        // The timer has to be set before the key: the key click returns after the dialog has
        // closed, so the answer must come from the dialog's own event loop. Waiting for the window
        // beforehand matters too, since that wait handles events and would fire the timer early.
        QTimer::singleShot(0, [answered, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT in here leaves just the lambda, so the flag stays false and the
            // check after the key click reports it as well.
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(path);
            // QFileDialog declares accept() protected while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
            *answered = true;
        });
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(*answered);
        EXPECT_EQ(ToQString(Document()->GetPathName()), path);
    }

    // The File menu's items between Print Setup and Exit, as shown: a greyed one marked "grey:".
    QStringList RecentItems()
    {
        QMenu* file = OpenMenu(Qt::Key_F);
        EXPECT_NE(file, nullptr);
        if (!file)
            return {};
        QStringList texts;
        QList<QAction*> actions = file->actions();
        // Hidden actions go first, because the offsets below count positions among the items the
        // user sees.
        actions.removeIf([](const QAction* action) { return !action->isVisible(); });
        // Steps over Print Setup and the separator after it, and in the next line back over Exit
        // and the separator before it. With one entry Print Setup is at 7 and Exit at 11, so first
        // and last are both 9; with four files Exit is at 14 and the range is 9 to 12.
        const qsizetype first = actions.indexOf(MenuAction(file, ID_FILE_PRINT_SETUP)) + 2;
        const qsizetype last = actions.indexOf(MenuAction(file, ID_APP_EXIT)) - 2;
        EXPECT_TRUE(actions[first - 1]->isSeparator());
        EXPECT_TRUE(actions[last + 1]->isSeparator());
        for (qsizetype i = first; i <= last; ++i)
            texts << (actions[i]->isEnabled() ? "" : "grey:") + actions[i]->text();
        CloseMenus();
        return texts;
    }

    // Takes the number the menu shows, counted from 1, and relies on the recent-file commands
    // having consecutive ids: entry 2 is ID_FILE_MRU_FILE1 + 1. The entry must be in the menu, or
    // the test fails here.
    void ChooseRecentEntry(int number)
    {
        QMenu* file = OpenMenu(Qt::Key_F);
        ASSERT_NE(file, nullptr);
        QAction* entry = MenuAction(file, ID_FILE_MRU_FILE1 + static_cast<UINT>(number - 1));
        ASSERT_NE(entry, nullptr);
        file->setActiveAction(entry);
        QTest::keyClick(file, Qt::Key_Return);
        // Return closes the menu; waiting for that keeps a popup from taking the keys a test sends
        // next.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    QTemporaryDir folder { "/tmp/dx-XXXXXX" };
};

// After Save As wrote a file, another program changes it: Save asks the save dialog's question,
// and replaces the file only when the user agrees.
TEST_F(FileMenu, SaveAsksBeforeReplacingAFileAnotherProgramChanged)
{
    ASSERT_TRUE(Start());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QString path = folder.filePath("C.txt");
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier); // untitled: Save asks for a name
    ASSERT_TRUE(QFileInfo::exists(path));
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::Append));
    other.write("another program's words\n");
    other.close();

    ReportToStandardError(FALSE); // the question is a box the user answers
    // No has to come first: it leaves the other program's change in place, so the next Save must
    // ask again. After Yes the file would be the program's own once more and there would be
    // nothing to ask about.
    for (const QMessageBox::StandardButton answer : { QMessageBox::No, QMessageBox::Yes }) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QString asked;
        QTimer::singleShot(0, [&asked, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            box->button(answer)->click();
        });
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        // The text stays empty if no box opened, so this also fails when Save replaces the file
        // without asking.
        EXPECT_EQ(asked,
            "C.txt has been changed by another program since it was opened or saved here.\nDo you want to replace "
            "it?");
        // The untitled document saves as an empty file and the other program's line is 24 bytes
        // long. So 24 means its words are still there, and 0 means the empty document has replaced
        // them.
        EXPECT_EQ(QFileInfo(path).size(), answer == QMessageBox::No ? 24 : 0);
    }
}

TEST_F(FileMenu, BeforeAnyFileTheRecentFilePlaceholderIsGrey)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(RecentItems(), QStringList { QString("grey:") + kPlaceholder });
}

TEST_F(FileMenu, OneOpenedFileReplacesThePlaceholder)
{
    ASSERT_TRUE(Start());
    const QString path = MakeFile("a.txt");
    OpenThroughTheDialog(path);
    EXPECT_EQ(RecentItems(), QStringList { "&1 " + path });
}

TEST_F(FileMenu, FiveOpenedFilesLeaveTheFourNewestNewestFirst)
{
    ASSERT_TRUE(Start());
    QStringList paths;
    for (const char* name : { "1.txt", "2.txt", "3.txt", "4.txt", "5.txt" }) {
        paths << MakeFile(name);
        OpenThroughTheDialog(paths.back());
    }
    // The first file opened has dropped off the end. The index runs from 0, so paths[4] is 5.txt.
    EXPECT_EQ(RecentItems(), (QStringList { "&1 " + paths[4], "&2 " + paths[3], "&3 " + paths[2], "&4 " + paths[1] }));

    // 3.txt is already third in the list 5, 4, 3, 2. Opening it again moves it to the front
    // without a second entry and without pushing another out: 3, 5, 4, 2.
    OpenThroughTheDialog(paths[2]);
    EXPECT_EQ(RecentItems(), (QStringList { "&1 " + paths[2], "&2 " + paths[4], "&3 " + paths[3], "&4 " + paths[1] }));
}

TEST_F(FileMenu, AnEntryChosenFromTheMenuOpensItsFile)
{
    ASSERT_TRUE(Start());
    const QString first = MakeFile("first");
    const QString second = MakeFile("second");
    OpenThroughTheDialog(first);
    OpenThroughTheDialog(second);
    // The newest file comes first, so entry 2 is the one opened earlier. Choosing it swaps the two
    // entries.
    ChooseRecentEntry(2);
    EXPECT_EQ(ToQString(Document()->GetPathName()), first);
    EXPECT_EQ(window->windowTitle(), "first - Dapplix");
    EXPECT_EQ(RecentItems(), (QStringList { "&1 " + first, "&2 " + second }));
}

TEST_F(FileMenu, AVanishedFileGetsThePlatformsMessageAndLeavesTheList)
{
    ASSERT_TRUE(Start());
    const QString gone = MakeFile("gone");
    const QString kept = MakeFile("kept");
    OpenThroughTheDialog(gone);
    OpenThroughTheDialog(kept);
    ASSERT_TRUE(QFile::remove(gone));

    // The removed file was opened first and is therefore entry 2. The message is read from
    // standard error, where the program reports instead of showing a box.
    const std::string said = StandardErrorOf([&] { ChooseRecentEntry(2); });
    EXPECT_THAT(said, HasSubstr("dapplix: " + gone.toStdString() + " was not found."));
    EXPECT_EQ(RecentItems(), QStringList { "&1 " + kept });
    // The failed opening must leave the current document and its title as they were.
    EXPECT_EQ(ToQString(Document()->GetPathName()), kept);
    EXPECT_EQ(window->windowTitle(), "kept - Dapplix");

    // The last entry goes too, although its file is the open document's, and the emptied list
    // shows the placeholder again.
    ASSERT_TRUE(QFile::remove(kept));
    StandardErrorOf([&] { ChooseRecentEntry(1); });
    EXPECT_EQ(RecentItems(), QStringList { QString("grey:") + kPlaceholder });
}

TEST_F(FileMenu, TheListSurvivesARestartThroughTheSettingsFile)
{
    ASSERT_TRUE(Start());
    const QString older = MakeFile("older");
    const QString newer = MakeFile("newer");
    OpenThroughTheDialog(older);
    OpenThroughTheDialog(newer);

    ASSERT_TRUE(Restart());
    QSettings settings(SettingsFile(), QSettings::NativeFormat);
    // The numbering starts at File1 with the newest, the same order as in the menu.
    EXPECT_EQ(settings.value("Recent File List/File1").toString(), newer);
    EXPECT_EQ(settings.value("Recent File List/File2").toString(), older);
    EXPECT_EQ(RecentItems(), (QStringList { "&1 " + newer, "&2 " + older }));
    // The list comes back but no file is reopened.
    EXPECT_EQ(window->windowTitle(), "Untitled - Dapplix");
}

TEST_F(FileMenu, ADamagedSettingsFileStartsSilentlyWithAnEmptyListThatThenSurvives)
{
    // The program has not run yet in this test, so the folder of its settings file may not exist.
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    QFile damaged(SettingsFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The first two lines are a well-formed section with one entry, %20 standing for a space in
    // the settings format. An empty menu afterwards thus shows that nothing was salvaged from the
    // damaged file. The last two bytes cannot occur in UTF-8.
    damaged.write("[Recent%20File%20List]\nFile1=/tmp/was-here\n\x01\x02\x03 no section [ ] = =\n\xff\xfe");
    damaged.close();

    BOOL started = FALSE;
    const std::string said = StandardErrorOf([&] { started = Start(); });
    ASSERT_TRUE(started);
    // The program's one line is the note that the file was moved aside; no message box.
    std::istringstream lines(said);
    // Counts just the lines with the program's own prefix, since libraries may write to standard
    // error too.
    int programLines = 0;
    for (std::string line; std::getline(lines, line);)
        programLines += line.starts_with("dapplix: ");
    EXPECT_EQ(programLines, 1) << said;
    EXPECT_THAT(said, testing::StartsWith("dapplix: the settings file "));
    EXPECT_THAT(said, HasSubstr("moved it to"));
    EXPECT_EQ(RecentItems(), QStringList { QString("grey:") + kPlaceholder });

    const QString path = MakeFile("after");
    OpenThroughTheDialog(path);
    // A silent second start with the entry kept shows that the settings written after the damage
    // can be read back.
    const std::string saidAgain = StandardErrorOf([&] { started = Restart(); });
    ASSERT_TRUE(started);
    EXPECT_THAT(saidAgain, Not(HasSubstr("dapplix: ")));
    EXPECT_EQ(RecentItems(), QStringList { "&1 " + path });
}

enum class NewBy { Menu, Key };

struct NewAfter {
    UINT demonstration;
    NewBy by;
    // googletest finds this by argument lookup, and the instantiation below builds each case's
    // name from it. Names must differ from case to case, so a further demonstration needs its own
    // word here.
    friend void PrintTo(const NewAfter& c, std::ostream* out)
    {
        *out << (c.demonstration == ID_TASK_RANDOM_TEST ? "random" : "lasvegas")
             << (c.by == NewBy::Menu ? " menu" : " key");
    }
};

class NewAfterADemonstration : public FileMenu, public testing::WithParamInterface<NewAfter> {};

TEST_P(NewAfterADemonstration, KeepsDocumentAndFrameAndBringsBackTheGradient)
{
    ASSERT_TRUE(Start());
    const QImage reset = Picture();
    // Kept to check that New empties this same document in this same frame instead of making new
    // ones.
    CDapplixDoc* document = Document();
    CFrameWnd* mainFrame = theApp.m_pMainWnd;
    const QString path = MakeFile("opened");
    // Gives the document a path and the window a title, so that the checks for an empty path and
    // "Untitled" have something to undo.
    OpenThroughTheDialog(path);

    QMenu* tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    tasks->setActiveAction(MenuAction(tasks, GetParam().demonstration));
    QTest::keyClick(tasks, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Document()->Mode() != MODE_NONE; }));
    ASSERT_NE(Picture(), reset);

    if (GetParam().by == NewBy::Menu) {
        QMenu* file = OpenMenu(Qt::Key_F);
        ASSERT_NE(file, nullptr);
        // N is the mnemonic of the New item and works without Ctrl while the menu is open.
        QTest::keyClick(file, Qt::Key_N);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    } else {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    }

    EXPECT_EQ(theApp.m_pMainWnd, mainFrame);
    EXPECT_EQ(frame->GetWindow(), window);
    EXPECT_EQ(Document(), document);
    EXPECT_EQ(Document()->Mode(), MODE_NONE);
    EXPECT_EQ(Document()->Caption(), CString(u"请在任务菜单中选择演示"));
    EXPECT_EQ(Document()->MaxCount(), 1);
    EXPECT_TRUE(std::ranges::all_of(Document()->Data(), [](int value) { return value == 0; }));
    EXPECT_TRUE(Document()->GetPathName().IsEmpty());
    EXPECT_EQ(window->windowTitle(), "Untitled - Dapplix");
    // A document that has seen neither a file nor a demonstration, drawn at the same size, is the
    // reference: any leftover state that shows would differ in a pixel.
    CDapplixDoc fresh;
    fresh.OnNewDocument();
    const QImage shown = Picture();
    EXPECT_EQ(shown, PictureOf(fresh, shown.size()));
}

INSTANTIATE_TEST_SUITE_P(Demonstrations, NewAfterADemonstration,
    testing::Values(NewAfter { ID_TASK_RANDOM_TEST, NewBy::Menu }, NewAfter { ID_TASK_LASVEGAS, NewBy::Menu },
        NewAfter { ID_TASK_RANDOM_TEST, NewBy::Key }, NewAfter { ID_TASK_LASVEGAS, NewBy::Key }),
    [](const testing::TestParamInfo<NewAfter>& testCase) { return CaseName(testing::PrintToString(testCase.param)); });

} // namespace

namespace {

// The open dialog's size, type and date columns read whole beside the names.
TEST_F(FileMenu, TheOpenDialogsColumnsReadWhole)
{
    ASSERT_TRUE(Start());
    MakeFile("a file with a name.txt");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QStringList cut;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder.path());
        auto* details = dialog->findChild<QTreeView*>();
        ASSERT_NE(details, nullptr);
        // The dialog's model fills in the folder's rows while events run, so the wait is needed
        // before row 0 can be read.
        shown = QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) > 0; });
        QApplication::processEvents();
        const QModelIndex file = details->model()->index(0, 0, details->rootIndex());
        // Starts after the name column. A text is recorded when its column is narrower than the
        // text drawn in the view's font: 80 pixels of text in a section of 79 counts as cut.
        for (int column = 1; column < details->header()->count(); ++column) {
            const QString text = file.siblingAtColumn(column).data().toString();
            if (details->header()->sectionSize(column) < details->fontMetrics().horizontalAdvance(text))
                cut << text;
        }
        dialog->reject();
    });
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    // Without this an empty listing would pass, as there would be no text to find cut.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
}

} // namespace
