/*
 * Drives a document through opening, saving and renaming real files in a temporary folder, and
 * checks both the disk and what the document asked of its host. The fixture wires a
 * StatefulDocument to a RecordingHost, which answers the dialogs from preset fields and logs the
 * calls. Tests set the answers first, then act, then compare logs, counters and file bytes. As the
 * document stores nothing, a real save leaves an empty file, which is how the tests tell a write
 * from a save that left the file alone.
 */
#include "platform/core/CArchive.h"
#include "platform/core/CDocument.h"
#include "platform/core/CDocumentHost.h"
#include "platform/core/FileName.h"
#include "platform/core/StandardIds.h"
#include "platform/core/WholeFile.h"
#include "tests/support/FileAttributes.h"
#include "tests/support/PrintCString.h"
#include "tests/support/PrintFileStamp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Stands in for the user interface. A test sets answer and replace before it acts and reads the
// four logs afterwards. The logs grow until a test clears them, so the counts cover the calls
// since the last clear.
class RecordingHost : public CDocumentHost {
public:
    BOOL DoPromptFileName(CString& fileName, BOOL) override
    {
        // Logged before the answer overwrites it, so prompts holds the name that the document
        // suggested.
        prompts.push_back(fileName);
        if (!answer)
            return FALSE;
        fileName = StringFromPath(*answer);
        return TRUE;
    }
    BOOL ConfirmReplace(const CString& pathName) override
    {
        confirms.push_back(pathName);
        return replace;
    }
    void ReportError(const CString& message) override { errors.push_back(message); }
    void AddToRecentFileList(const CString& pathName) override { recent.push_back(pathName); }

    std::optional<fs::path> answer; // what the save dialog returns; none: the user cancels
    bool replace = false;           // the answer to the question whether to replace a file
    std::vector<CString> prompts;
    std::vector<CString> confirms;
    std::vector<CString> errors;
    std::vector<CString> recent;
};

// A document with state of its own that, like the program's, stores nothing in its files.
class StatefulDocument : public CDocument {
public:
    void DeleteContents() override { ++deletes; }
    // Counts the direction without touching the archive, so a test can see that a load or store
    // took place although no byte was read or written.
    void Serialize(CArchive& ar) override { ar.IsStoring() ? ++stores : ++loads; }
    int deletes = 0;
    int stores = 0;
    int loads = 0;
};

CString Text(const fs::path& path)
{
    return StringFromPath(path);
}

// A file that cannot be opened also gives an empty string, so tests that must tell a missing file
// from an empty one check fs::exists as well.
std::string Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), {} };
}

// Opening the stream this way truncates, so an existing file loses its old contents but stays the
// same file.
void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// While it lives, the test acts as the unprivileged user nobody when it runs as the superuser (as
// under CI, where permissions would stop no one); another user's test acts as that user.
class ActingAsUser {
public:
    ActingAsUser()
    {
        if (geteuid() != 0)
            return;
        // The groups must go while the process is still the superuser; after seteuid it would no
        // longer have the right to change them.
        EXPECT_EQ(setgroups(0, nullptr), 0);
        EXPECT_EQ(setegid(Nobody), 0);
        EXPECT_EQ(seteuid(Nobody), 0);
    }
    ~ActingAsUser()
    {
        // Asks for the real user id, which seteuid leaves at 0. The effective id is that of nobody
        // by now and would not tell that there is something to undo.
        if (getuid() != 0)
            return;
        const gid_t root = 0;
        // The user comes first on the way back, because the two calls after it need the
        // superuser's rights.
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
        EXPECT_EQ(setgroups(1, &root), 0);
    }
    ActingAsUser(const ActingAsUser&) = delete;
    ActingAsUser& operator=(const ActingAsUser&) = delete;

    static constexpr uid_t Nobody = 65534;
};

class DocumentFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path()
            / ("dapplix-doc-" + std::to_string(getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        document.SetHost(&host);
        // This first reset already counts in document.deletes, so tests see 1 there before they
        // have done anything.
        document.OnNewDocument();
        document.SetTitle(u"Untitled");
    }
    void TearDown() override
    {
        // Gives the owner back the rights needed to empty the folder. This reaches the folder
        // itself but nothing inside, so a test that locks a subfolder has to unlock it again.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    std::vector<fs::path> FolderEntries() const
    {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(folder))
            entries.push_back(entry.path().filename());
        return entries;
    }

    fs::path folder;
    // Declared before the document, which holds its address: members are destroyed in reverse
    // order, so the host outlives the document.
    RecordingHost host;
    StatefulDocument document;
};

TEST_F(DocumentFiles, OpenReadsNothingAndLeavesTheFileAlone)
{
    // An empty file and one with bytes that are not text must both open, as the contents are not
    // interpreted.
    for (const std::string bytes : { "", "\x01 anything at all \xff" }) {
        const fs::path file = folder / "测试 data.bin";
        Write(file, bytes);
        const int loadsBefore = document.loads;
        const std::uint64_t changesBefore = document.ChangeCount();
        ASSERT_TRUE(document.OnOpenDocument(Text(file)));
        EXPECT_EQ(document.loads, loadsBefore + 1);
        EXPECT_NE(document.ChangeCount(), changesBefore);
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(Bytes(file), bytes);
        document.SetPathName(Text(file));
        EXPECT_EQ(document.GetTitle(), CString(u"测试 data.bin"));
        EXPECT_EQ(document.GetPathName(), Text(file));
    }
    // Two rounds with the same file give two entries, since the recording host does not merge
    // duplicates.
    EXPECT_EQ(host.recent.size(), 2u);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(DocumentFiles, OpenOfAFileThatCannotBeReadChangesNothing)
{
    // The messages are fragments, because the folder's own path differs from run to run. They are
    // compared as narrow strings, which HasSubstr can search.
    const struct {
        fs::path path;
        const char16_t* message;
    } cases[] = {
        { folder / "gone.txt", u"gone.txt was not found." },
        { folder, u" is a folder, not a file." },
        { folder / "gone" / "x.txt", u"was not found." },
        { folder / "pipe", u"pipe is not a regular file." },
        { "/dev/null", u"/dev/null is not a regular file." },
    };
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0); // opening it to read would wait for a writer
    const std::uint64_t changes = document.ChangeCount();
    for (const auto& c : cases) {
        host.errors.clear();
        EXPECT_FALSE(document.OnOpenDocument(Text(c.path)));
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_THAT(PathFromString(host.errors[0]).native(), testing::HasSubstr(PathFromString(c.message).native()))
            << c.path;
    }
    EXPECT_EQ(document.deletes, 1); // the reset of File › New only
    EXPECT_EQ(document.loads, 0);
    EXPECT_EQ(document.ChangeCount(), changes);
    EXPECT_EQ(document.GetTitle(), CString(u"Untitled"));
    EXPECT_TRUE(document.GetPathName().IsEmpty());
}

// Goes through the command, as a menu would. The dialog is offered the title, as there is no path
// yet.
TEST_F(DocumentFiles, SaveOfAnUntitledDocumentAsksAndWritesAnEmptyFile)
{
    host.answer = folder / "saved.dpx";
    const std::uint64_t changes = document.ChangeCount();
    EXPECT_TRUE(document.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(document.ChangeCount(), changes); // the contents stay what they were
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0], CString(u"Untitled"));
    ASSERT_TRUE(fs::exists(*host.answer));
    EXPECT_EQ(fs::file_size(*host.answer), 0u);
    EXPECT_EQ(document.GetPathName(), Text(*host.answer));
    EXPECT_EQ(document.GetTitle(), CString(u"saved.dpx"));
    EXPECT_EQ(host.recent, std::vector<CString> { Text(*host.answer) });
    EXPECT_EQ(FolderEntries(), std::vector<fs::path> { "saved.dpx" }); // no temporary file left behind
}

TEST_F(DocumentFiles, SaveAsAlwaysAsksAndReplacesWhatTheUserAgreedToReplace)
{
    const fs::path target = folder / "other.txt";
    Write(target, "old contents");
    // A mode that a newly created file would not normally get, 0640, so the check below shows that
    // the replaced file's permissions were carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    host.answer = target;
    document.SetPathName(Text(folder / "first.dpx"));
    EXPECT_TRUE(document.OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr));
    // The suggestion is the document's full path, although no file was ever written there.
    EXPECT_EQ(host.prompts, std::vector<CString> { Text(folder / "first.dpx") });
    EXPECT_EQ(Bytes(target), "");
    EXPECT_EQ(FileMode(fs::status(target).permissions()),
        FileMode(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read));
    EXPECT_EQ(document.GetTitle(), CString(u"other.txt"));
}

TEST_F(DocumentFiles, CancellingTheSaveDialogWritesNothing)
{
    host.answer.reset();
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_TRUE(document.GetPathName().IsEmpty());
}

// The document was not changed after opening, so both saves report success without writing. A
// write would have emptied the file, and stores would no longer be 0.
TEST_F(DocumentFiles, SaveAfterOpenKeepsTheOpenedFileWhole)
{
    const fs::path file = folder / "precious.txt";
    Write(file, "a letter the program did not write");
    ASSERT_TRUE(document.OnOpenDocument(Text(file)));
    document.SetPathName(Text(file));

    EXPECT_TRUE(document.DoFileSave());
    EXPECT_TRUE(document.DoSave(Text(file))); // Save As onto the same file
    EXPECT_EQ(Bytes(file), "a letter the program did not write");
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_EQ(document.stores, 0);
    EXPECT_EQ(FolderEntries(), std::vector<fs::path> { "precious.txt" });
}

// After a change the contents can no longer be kept by doing nothing, and writing would destroy a
// file the program did not make. Save therefore asks for a name, and cancelling leaves all as it
// was.
TEST_F(DocumentFiles, AChangedDocumentAsksForANameInsteadOfOverwritingTheOpenedFile)
{
    const fs::path file = folder / "precious.txt";
    Write(file, "keep me");
    ASSERT_TRUE(document.OnOpenDocument(Text(file)));
    document.SetPathName(Text(file));
    document.SetModifiedFlag();

    host.answer.reset();
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(Bytes(file), "keep me");

    host.answer = folder / "copy.txt";
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(Bytes(file), "keep me");
    EXPECT_EQ(Bytes(folder / "copy.txt"), "");
    // The copy is now the document's own file, so the change counts as saved.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.GetPathName(), Text(folder / "copy.txt"));
}

TEST_F(DocumentFiles, SaveIntoTheProgramsOwnFileRewritesIt)
{
    host.answer = folder / "mine.dpx";
    ASSERT_TRUE(document.DoFileSave());
    document.SetModifiedFlag();
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(host.prompts.size(), 1u); // only the first save asked
    // One store for the first save and one for the changed document. Unlike an opened file, a file
    // the program wrote itself is rewritten without asking.
    EXPECT_EQ(document.stores, 2);

    fs::remove(*host.answer); // gone meanwhile: an unchanged document writes it again
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_TRUE(fs::exists(*host.answer));
}

TEST_F(DocumentFiles, SaveIntoAFolderThatCannotBeWrittenChangesNothing)
{
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    Write(locked / "existing.txt", "untouched");
    Write(folder / "read-only.txt", "untouched");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Anyone may now create files in the outer folder, so the refusal for read-only.txt has to
    // come from the mode of the file itself. Replacing it through a new file and a rename would
    // otherwise succeed.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // FALSE keeps the name out of the recent-file list, which must still be empty at the end.
    document.SetPathName(Text(folder / "before.dpx"), FALSE);
    {
        // Covers just the saves: the checks and the chmod further down need the rights of the user
        // who made the files.
        const ActingAsUser user;
        for (const fs::path& target : { locked / "new.dpx", locked / "existing.txt", folder / "read-only.txt" }) {
            host.errors.clear();
            EXPECT_FALSE(document.DoSave(Text(target)));
            ASSERT_EQ(host.errors.size(), 1u);
            EXPECT_EQ(host.errors[0], CString(u"Access to " + target.u16string() + u" was denied."));
        }
    }
    EXPECT_EQ(Bytes(locked / "existing.txt"), "untouched");
    EXPECT_EQ(Bytes(folder / "read-only.txt"), "untouched");
    EXPECT_EQ(FileMode(fs::status(folder / "read-only.txt").permissions()),
        FileMode(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read));
    fs::permissions(locked, fs::perms::owner_all);
    // One entry, existing.txt: neither new.dpx nor a temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), {}), 1);
    EXPECT_EQ(document.GetPathName(), Text(folder / "before.dpx"));
    EXPECT_TRUE(host.recent.empty());
}

TEST_F(DocumentFiles, SaveIntoAPlaceNoOneCanWriteChangesNothing)
{
    const fs::path file = folder / "plain";
    Write(file, "x");
    document.SetPathName(Text(folder / "before.dpx"), FALSE);
    // These fail even for the superuser, so no change of user is needed: a regular file used as a
    // folder, a place in /proc where no file can be created, and a folder that does not exist.
    for (const fs::path& target : { file / "below-a-file.dpx", fs::path("/proc/dapplix-cannot-be-here.dpx"),
             folder / "no such folder" / "x.dpx" }) {
        host.errors.clear();
        EXPECT_FALSE(document.DoSave(Text(target))) << target;
        EXPECT_EQ(host.errors.size(), 1u) << target;
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(Bytes(file), "x");
    EXPECT_EQ(document.GetPathName(), Text(folder / "before.dpx"));
    EXPECT_EQ(document.GetTitle(), CString(u"before.dpx"));
}

TEST_F(DocumentFiles, NewForgetsTheOpenedFile)
{
    const fs::path file = folder / "opened.txt";
    Write(file, "text");
    ASSERT_TRUE(document.OnOpenDocument(Text(file)));
    document.SetPathName(Text(file));
    document.OnNewDocument();
    host.answer = file;
    EXPECT_TRUE(document.DoFileSave()); // untitled again: asks, and the user chose to replace it
    // Had the document still remembered opening this file, an unchanged save would have left
    // "text" in place. The empty file shows that the reset took effect.
    EXPECT_EQ(Bytes(file), "");
}

// With hop -> x/y, the kernel opens hop/../F.txt as x/F.txt: that is the document's file, for
// Save and the recent-file list alike, never the F.txt that the path seems to name.
TEST_F(DocumentFiles, TheDocumentNamesTheFileTheKernelOpened)
{
    fs::create_directories(folder / "x" / "y");
    fs::create_directory_symlink("x/y", folder / "hop");
    // A link's target is read relative to the folder that holds the link, so this leads to
    // folder/x/F.txt.
    fs::create_symlink("x/F.txt", folder / "link.txt");
    Write(folder / "x" / "F.txt", "opened");
    Write(folder / "F.txt", "unrelated");
    for (const fs::path& given : { folder / "hop" / ".." / "F.txt", folder / "link.txt" }) {
        host.recent.clear();
        ASSERT_TRUE(document.OnOpenDocument(Text(given))) << given;
        // Passes the path as it was given, not the resolved one, so the document has to put the
        // real name in its place.
        document.SetPathName(Text(given));
        EXPECT_EQ(document.GetPathName(), Text(folder / "x" / "F.txt"));
        EXPECT_EQ(document.GetTitle(), CString(u"F.txt"));
        EXPECT_EQ(host.recent, std::vector<CString> { Text(folder / "x" / "F.txt") });
        EXPECT_TRUE(document.DoFileSave());
    }
    EXPECT_EQ(Bytes(folder / "F.txt"), "unrelated");
    EXPECT_EQ(Bytes(folder / "x" / "F.txt"), "opened");
    // Save must not put a regular file where the link was.
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_TRUE(host.prompts.empty());
}

TEST_F(DocumentFiles, ANameThatIsNotUtf8IsKeptAsItsBytes)
{
    const fs::path opened = folder / "bad\xff.txt";
    Write(opened, "x");
    ASSERT_TRUE(document.OnOpenDocument(Text(opened)));
    document.SetPathName(Text(opened));
    // Compared as bytes, since \xff is not valid UTF-8 and has to survive the way into a CString
    // and back.
    EXPECT_EQ(PathFromString(document.GetPathName()), opened);
    EXPECT_EQ(PathFromString(document.GetTitle()), "bad\xff.txt");

    host.answer = folder / "\xfe\xff.dpx";
    EXPECT_TRUE(document.OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(FolderEntries().size(), 2u);
    EXPECT_TRUE(fs::exists(*host.answer));
    EXPECT_EQ(PathFromString(document.GetPathName()), *host.answer);
}

// After the program wrote its file, another program changes it; Save asks before replacing it,
// whether the size, the time or the file itself changed.
TEST_F(DocumentFiles, SaveAsksBeforeReplacingAFileAnotherProgramChanged)
{
    const fs::path file = folder / "C.txt";
    // Changes the size, from 0 to 6 bytes.
    const auto appendBytes = [&] { std::ofstream(file, std::ios::app) << "theirs"; };
    const auto touch = [&] {
        // UTIME_OMIT leaves the access time alone. The size stays 0, so the modification time is
        // what gives this change away.
        const timespec later[2] = { { 0, UTIME_OMIT }, { 2000000000, 0 } };
        utimensat(AT_FDCWD, file.c_str(), later, 0);
    };
    // Both files exist at once before the rename, so they cannot share an inode number. With size
    // and times equal, the identity of the file is what remains to tell them apart.
    const auto replaceWithSameSizeAndTime = [&] { // an editor that saves through a new file
        struct stat before {};
        stat(file.c_str(), &before);
        Write(folder / "new", "");
        const timespec times[2] = { before.st_atim, before.st_mtim };
        utimensat(AT_FDCWD, (folder / "new").c_str(), times, 0);
        fs::rename(folder / "new", file);
    };
    // The lambdas have different types, and a braced list needs a single one, hence std::function.
    for (const auto& change : { std::function<void()>(appendBytes), std::function<void()>(touch),
             std::function<void()>(replaceWithSameSizeAndTime) }) {
        host.answer = file;
        // Makes the file the program's own again in each round. The choice in the dialog is enough
        // to replace what is there, so confirms stays empty.
        ASSERT_TRUE(document.OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr));
        EXPECT_TRUE(document.DoFileSave()); // unchanged since written: no question
        EXPECT_TRUE(host.confirms.empty());

        change();
        const std::string theirs = Bytes(file);
        const std::optional<FileStamp> changed = StampOf(file);
        host.replace = false;
        EXPECT_FALSE(document.DoFileSave());
        EXPECT_EQ(host.confirms, std::vector<CString> { Text(file) });
        EXPECT_EQ(Bytes(file), theirs);
        // Equal bytes alone would not do: a rewrite with the same contents would still alter the
        // stamp.
        EXPECT_EQ(StampOf(file), changed);

        host.replace = true;
        EXPECT_TRUE(document.DoFileSave());
        // One question from the refused save and one from this save.
        EXPECT_EQ(host.confirms.size(), 2u);
        EXPECT_EQ(Bytes(file), "");
        host.confirms.clear();
    }
}

TEST_F(DocumentFiles, PathNamesAreMadeAbsolute)
{
    // The test creates neither the folder nor the file, so making a path absolute must not depend
    // on their being there.
    const fs::path relative = "some/../name.txt";
    document.SetPathName(Text(relative), FALSE);
    EXPECT_EQ(document.GetPathName(), Text((fs::current_path() / "name.txt")));
    EXPECT_EQ(document.GetTitle(), CString(u"name.txt"));
}

} // namespace
