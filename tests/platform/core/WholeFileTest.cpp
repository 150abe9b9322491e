/*
 * Tests WriteWholeFile against a real file system: what the file holds afterwards, who owns it,
 * which error comes back, and whether a temporary file stays behind. Each fixture test works in a
 * folder of its own, which is emptied before and removed after it. Steps that would change the
 * whole process, such as giving up privileges, entering a namespace or lowering a limit, run in a
 * forked child, which reports only through its exit status. Some tests need the superuser or a
 * mount and skip themselves without it. The last test checks the sentences made from the error
 * numbers.
 */
#include "platform/core/WholeFile.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/FileAttributes.h"
#include "tests/support/PrintCString.h"
#include "tests/support/PrintFileStamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), {} };
}

// Writes in place and follows links, unlike the function under test. The temporary stream closes
// at the end of the statement, so the bytes are in the file when this returns.
void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Uses lstat, so a link is described itself and not the file it points to.
FileMode ModeOf(const fs::path& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return FileMode(info.st_mode);
}

struct stat InfoOf(const fs::path& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

// Gives the raw attribute bytes, good only for comparing. A file without an access ACL makes
// getxattr return -1, which becomes an empty string; so does an ACL of more than 1024 bytes.
std::string AclOf(const fs::path& path)
{
    std::string acl(1024, '\0');
    const ssize_t size = getxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size());
    acl.resize(size_t(std::max<ssize_t>(size, 0)));
    return acl;
}

// Serves as the user id and as the group id alike.
constexpr uid_t Nobody = 65534;

// The unprivileged user the permission tests write as: nobody when the tests run as the superuser
// (as under CI, where permissions would stop no one), else the user running them.
uid_t User()
{
    return geteuid() == 0 ? Nobody : geteuid();
}

// Runs work in a child process as User() and gives its result (an error number).
int AsUser(const std::function<int()>& work)
{
    // The work runs on a copy of this process's memory, so its return value is all that comes
    // back: a variable it sets or an expectation that fails inside it is lost to the parent.
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: groups can be changed only while the process is still privileged, so
        // the user id goes last.
        if (geteuid() == 0
            && (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0
                || setresuid(Nobody, Nobody, Nobody) != 0))
            _exit(255);
        // _exit skips destructors and exit handlers, so the child never runs TearDown on the
        // folder the parent still uses. An exit status keeps only eight bits, so the work must
        // return less than 255, the number used above for a failed change of user.
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 256 can be no exit status, so a child killed by a signal is not mistaken for one that
    // returned an error.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256;
}

// Gives a test an empty folder and clears it away, with whatever the test mounted on it.
class WholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders.
        folder = fs::temp_directory_path()
            / ("dapplix-whole-" + std::to_string(getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed may have left a folder of this name behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The unmounting comes first, since a folder that is a mount point cannot be removed.
        // MNT_DETACH takes it out of the tree even while something still uses it.
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
        fs::remove_all(folder);
    }
    // Lists hidden names too, so a forgotten temporary file shows up whatever it is called.
    // Sorted, because a directory is read in no fixed order.
    std::vector<std::string> Entries(const fs::path& in) const
    {
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(in))
            entries.push_back(entry.path().filename());
        std::ranges::sort(entries);
        return entries;
    }

    fs::path folder;
    // A test sets this once it has mounted something on the folder; TearDown then unmounts it.
    bool mounted = false;
};

TEST_F(WholeFile, ANewFileGetsTheUsualModeAndItsStamp)
{
    // An unusual mask shows that it is honoured: 0666 without the bits of 027 is 0640.
    const mode_t mask = umask(027);
    const Result<FileStamp> result = WriteWholeFile(folder / "new.txt", "contents");
    // The mask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    umask(mask);
    ASSERT_EQ(ErrorOrNone(result), 0);
    EXPECT_EQ(Bytes(folder / "new.txt"), "contents");
    EXPECT_EQ(ModeOf(folder / "new.txt"), FileMode(0640u));
    EXPECT_EQ(StampOf(folder / "new.txt"), result.Value());
    EXPECT_EQ(Entries(folder), std::vector<std::string> { "new.txt" });
}

TEST_F(WholeFile, AReplacedFileKeepsItsModeAndGetsANewStamp)
{
    // With the common mask 022 a new file would get 0644, which is none of these, so a mode that
    // was not carried over shows.
    for (const mode_t mode : { 0600, 0640, 0604 }) {
        const fs::path file = folder / "private.txt";
        // Longer than the new contents, so that overwriting without truncating would leave a tail.
        Write(file, "old contents, longer than the new");
        chmod(file.c_str(), mode);
        // Taken after the chmod, so only the write can account for a different stamp.
        const std::optional<FileStamp> before = StampOf(file);
        const Result<FileStamp> result = WriteWholeFile(file, "new");
        ASSERT_EQ(ErrorOrNone(result), 0);
        EXPECT_EQ(Bytes(file), "new");
        EXPECT_EQ(ModeOf(file), FileMode(mode));
        EXPECT_NE(StampOf(file), before);
        EXPECT_EQ(StampOf(file), result.Value());
    }
}

// A link at the name is replaced by the file; the file it pointed to stays as it was.
TEST_F(WholeFile, ALinkIsReplacedNeverWrittenThrough)
{
    Write(folder / "other.txt", "someone else's");
    chmod((folder / "other.txt").c_str(), 0600);
    fs::create_symlink("other.txt", folder / "doc.pdf");
    // Writing through this link would create "nowhere", which the test looks for at the end.
    fs::create_symlink("nowhere", folder / "dangling.pdf");
    for (const char* name : { "doc.pdf", "dangling.pdf" }) {
        ASSERT_EQ(ErrorOrNone(WriteWholeFile(folder / name, "mine")), 0) << name;
        // symlink_status does not follow a link, so a link to a regular file would not pass here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
        EXPECT_EQ(Bytes(folder / name), "mine");
    }
    EXPECT_EQ(Bytes(folder / "other.txt"), "someone else's");
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(Entries(folder), (std::vector<std::string> { "dangling.pdf", "doc.pdf", "other.txt" }));
}

// With hop -> x/y, hop/../F names x/F for the kernel: that file is written, and the temporary file
// is made in x, not in the folder the path seems to name.
TEST_F(WholeFile, DotDotAfterALinkWritesWhereTheKernelResolvesIt)
{
    fs::create_directories(folder / "x" / "y");
    fs::create_directory_symlink("x/y", folder / "hop");
    // The decoy: dropping "hop/.." from the path as mere text would lead to this file.
    Write(folder / "F.txt", "unrelated");
    ASSERT_EQ(ErrorOrNone(WriteWholeFile(folder / "hop" / ".." / "F.txt", "written")), 0);
    EXPECT_EQ(Bytes(folder / "x" / "F.txt"), "written");
    EXPECT_EQ(Bytes(folder / "F.txt"), "unrelated");
    EXPECT_EQ(Entries(folder / "x"), (std::vector<std::string> { "F.txt", "y" }));
}

// Replacing by a rename needs only the folder's permission: the file's own must be asked as well.
TEST_F(WholeFile, AFileTheUserMayNotWriteIsRefusedAndStays)
{
    // The folder lets anyone create and rename, so a refusal can come only from the file itself.
    fs::permissions(folder, fs::perms::all);
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner;
        int error;
    } cases[] = {
        { "read-only.png", 0444, User(), EACCES },
        { "no-rights.png", 0000, User(), EACCES },
        { "root's.png", 0644, 0, EACCES },
        // Writable, but the user could not give the new file root's ownership.
        { "root's-shared.png", 0666, 0, EPERM },
    };
    for (const auto& c : cases) {
        if (c.owner != User() && geteuid() != 0)
            continue; // only the superuser can give a file to another user; CI runs these rows
        const fs::path file = folder / c.name;
        Write(file, "kept");
        ASSERT_EQ(chown(file.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        const struct stat before = InfoOf(file);
        EXPECT_EQ(AsUser([&] { return ErrorOrNone(WriteWholeFile(file, "replaced")); }), c.error) << c.name;
        const struct stat after = InfoOf(file);
        // The same inode means that the old file was never swapped for another, not even for one
        // with equal contents.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_uid, c.owner) << c.name;
        EXPECT_EQ(FileMode(after.st_mode), FileMode(c.mode)) << c.name;
        EXPECT_EQ(Bytes(file), "kept") << c.name;
        fs::remove(file);
        // With the case's own file removed, anything left would be a temporary file of the refused
        // write.
        EXPECT_TRUE(fs::is_empty(folder)) << c.name;
    }
}

// Makes this process a mount namespace of its own, inside a user namespace of its own, which any
// user may make: what it mounts is seen by it alone and goes with it.
bool InMountNamespaceOfItsOwn()
{
    // The ids are read before unshare: until the maps are written, the new namespace shows them as
    // the overflow id.
    const std::string uid = std::to_string(geteuid());
    const std::string gid = std::to_string(getegid());
    // This changes the calling process for good, and a user namespace can be made only by a
    // process with a single thread. A forked child meets both needs.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // An unprivileged process may write gid_map only after setgroups has been denied. Each stream
    // closes with its statement, so the kernel gets the three writes in this order.
    std::ofstream("/proc/self/setgroups") << "deny";
    // Maps one id to itself: for user 1000 the line is "1000 1000 1", where the last number is the
    // length of the range.
    std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
    // Makes the whole tree private, so that no mount made here spreads to another namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A name that something is mounted on passes every check before the write, so the rename is the
// first to refuse: the write must fail, and the old file and no temporary file remain.
TEST_F(WholeFile, ARenameRefusedAfterTheChecksLeavesTheOldNameAndNoTemporaryFile)
{
    const fs::path target = folder / "shared.png";
    const fs::path cover = folder / "cover";
    Write(target, "kept");
    Write(cover, "mounted");
    // The user must own the folder to make the temporary file in it, and both files to pass the
    // permission checks.
    for (const fs::path& path : { folder, target, cover })
        ASSERT_EQ(chown(path.c_str(), User(), User()), 0) << path;
    // These two stay clear of AsUser's own 255 and 256, so each way to fail can be told apart.
    constexpr int NoNamespace = 254;
    constexpr int NoMount = 253;
    const int error = AsUser([&] {
        if (!InMountNamespaceOfItsOwn())
            return NoNamespace;
        if (mount(cover.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return NoMount;
        return ErrorOrNone(WriteWholeFile(target, "replaced"));
    });
    if (error == NoNamespace)
        GTEST_SKIP() << "this system lets no user make a user namespace (kernel.unprivileged_userns_clone or "
                        "a container's rules), which the test needs to mount a file";
    ASSERT_NE(error, NoMount) << "binding " << cover << " onto " << target << " in the test's own namespace";
    // The kernel refuses to rename over a name that is a mount point in the caller's namespace.
    EXPECT_EQ(error, EBUSY);
    // The mount existed only in the child's namespace, so the parent reads the file that lay
    // beneath it.
    EXPECT_EQ(Bytes(target), "kept");
    EXPECT_EQ(Entries(folder), (std::vector<std::string> { "cover", "shared.png" }));
}

TEST_F(WholeFile, AReplacedFileKeepsItsOwnerGroupModeAndAcl)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can write another user's file; CI runs this as root";
    // Lets the file's owner create a temporary file here when it writes at the end of the test.
    fs::permissions(folder, fs::perms::all);
    const fs::path file = folder / "theirs.txt";
    Write(file, "old");
    ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
    // Comes after chown, which can clear the set-user-ID and set-group-ID bits that this mode
    // includes.
    ASSERT_EQ(chmod(file.c_str(), 06764), 0);
    // Needs the setfacl command and a file system with ACLs. The ids are plain numbers, so no such
    // user or group has to exist.
    const std::string grant = "setfacl -m u:1234:rw,g:4321:r '" + file.native() + "'";
    ASSERT_EQ(std::system(grant.c_str()), 0) << grant;
    // Read after setfacl, because the group bits of a file with an ACL show the ACL's mask.
    const struct stat before = InfoOf(file);
    const std::string acl = AclOf(file);
    // Without this, two empty strings would compare equal below and prove nothing about the ACL.
    ASSERT_FALSE(acl.empty());

    ASSERT_EQ(ErrorOrNone(WriteWholeFile(file, "new")), 0);
    const struct stat after = InfoOf(file);
    // A new inode shows that the file was replaced, so the owner, mode and ACL below had to be
    // carried over to it.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, Nobody);
    EXPECT_EQ(after.st_gid, Nobody);
    EXPECT_EQ(FileMode(after.st_mode), FileMode(before.st_mode));
    EXPECT_EQ(AclOf(file), acl);
    EXPECT_EQ(Bytes(file), "new");
    // Its owner can still write it.
    EXPECT_EQ(AsUser([&] { return ErrorOrNone(WriteWholeFile(file, "the owner's")); }), 0);
    EXPECT_EQ(Bytes(file), "the owner's");
    EXPECT_EQ(InfoOf(file).st_uid, Nobody);
}

TEST_F(WholeFile, NeverReplacingLeavesWhatIsThere)
{
    Write(folder / "there.pdf", "kept");
    // A dangling link still occupies its name, although a check that follows links would call the
    // name free.
    fs::create_symlink("nowhere", folder / "link.pdf");
    for (const char* name : { "there.pdf", "link.pdf" })
        EXPECT_EQ(ErrorOrNone(WriteWholeFile(folder / name, "new", WholeFileReplace::Never)), EEXIST) << name;
    EXPECT_EQ(Bytes(folder / "there.pdf"), "kept");
    EXPECT_TRUE(fs::is_symlink(folder / "link.pdf"));
    ASSERT_EQ(ErrorOrNone(WriteWholeFile(folder / "new.pdf", "new", WholeFileReplace::Never)), 0);
    EXPECT_EQ(Bytes(folder / "new.pdf"), "new");
    EXPECT_EQ(Entries(folder), (std::vector<std::string> { "link.pdf", "new.pdf", "there.pdf" }));
}

TEST_F(WholeFile, WhatIsNotAFileIsNeverReplaced)
{
    fs::create_directory(folder / "a folder");
    // Opening a pipe for writing normally waits for a reader, so a write that did not look first
    // could hang here.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The third row names the test folder itself by way of "..". In the last two the name's parent
    // is at fault: it is missing, or it is a pipe.
    const struct {
        fs::path target;
        int error;
    } cases[] = {
        { folder / "a folder", EISDIR },
        { folder / "pipe", kNotARegularFile },
        { folder / "a folder" / "..", EISDIR },
        { folder / "missing" / "x.txt", ENOENT },
        { folder / "pipe" / "x.txt", ENOTDIR },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOrNone(WriteWholeFile(c.target, "x")), c.error) << c.target;
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    EXPECT_TRUE(fs::is_empty(folder / "a folder"));
    EXPECT_EQ(Entries(folder), (std::vector<std::string> { "a folder", "pipe" }));
}

// Where the folder cannot take the file, the error says why; a current folder deeper than the
// longest path the system takes is no reason.
TEST_F(WholeFile, TheCurrentFolderAndFoldersThatTakeNoFiles)
{
    EXPECT_EQ(ErrorOrNone(WriteWholeFile("/proc/self/x.txt", "x")), kFolderTakesNoFiles);
    // The current folder belongs to the process, so it is kept to be restored for the tests that
    // follow.
    const fs::path before = fs::current_path();
    fs::create_directory(folder / "gone");
    // A process may stay in a folder that has been removed, but nothing can be created there any
    // more.
    fs::current_path(folder / "gone");
    fs::remove(folder / "gone");
    EXPECT_EQ(ErrorOrNone(WriteWholeFile("x.txt", "x")), kFolderDeleted);

    fs::current_path(folder);
    const std::string level(200, 'd');
    // With a PATH_MAX of 4096 this is 4096 / 200 + 1 = 21 levels, and 21 names of 200 letters with
    // their slashes come to 4221, past the limit.
    const size_t depth = PATH_MAX / level.size() + 1;
    for (size_t i = 0; i < depth; ++i) {
        fs::create_directory(level);
        fs::current_path(level);
    }
    // The results are only collected here and checked once the process has climbed out and the
    // levels are gone.
    const Result<FileStamp> deep = WriteWholeFile("n.png", "picture");
    const std::string written = Bytes("n.png");
    const std::vector<std::string> entries = Entries(".");
    fs::remove("n.png");
    // Each level is left and then removed by its short relative name, since its full path would be
    // too long for a system call.
    for (size_t i = 0; i < depth; ++i) {
        fs::current_path("..");
        fs::remove(level);
    }
    fs::current_path(before);
    EXPECT_EQ(ErrorOrNone(deep), 0);
    EXPECT_EQ(written, "picture");
    EXPECT_EQ(entries, std::vector<std::string> { "n.png" });
}

// A write that stops part-way (here at the process's file size limit) leaves the old file whole.
TEST_F(WholeFile, AWriteThatFailsPartWayLeavesTheOldFile)
{
    const fs::path file = folder / "good.png";
    Write(file, "the good picture");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process. Ignored, it lets the write fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 4096, 4096 };
        // Set in the child alone, since a lowered hard limit cannot be raised again without
        // privilege and would bind later tests.
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(ErrorOrNone(WriteWholeFile(file, std::string(100000, 'x'))));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EFBIG);
    EXPECT_EQ(Bytes(file), "the good picture");
    EXPECT_EQ(Entries(folder), std::vector<std::string> { "good.png" });
}

TEST_F(WholeFile, AFullDiskLeavesTheOldFile)
{
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small file system needs the right to mount one: " << std::strerror(errno);
    // Set at once, so that TearDown unmounts the folder however the test ends.
    mounted = true;
    const fs::path file = folder / "good.png";
    // Written after the mount, so it lies on the small file system. Its few bytes fit into 64 KiB;
    // the 200000 that follow do not.
    Write(file, "the good picture");
    EXPECT_EQ(ErrorOrNone(WriteWholeFile(file, std::string(200000, 'x'))), ENOSPC);
    EXPECT_EQ(Bytes(file), "the good picture");
    EXPECT_EQ(Entries(folder), std::vector<std::string> { "good.png" });
}

// The last row stands for an error without a sentence of its own: the message then carries the
// system's description in brackets.
TEST(FileErrorMessage, EachErrorItsSentence)
{
    const struct {
        int error;
        const char16_t* message;
    } cases[] = {
        { ENOENT, u"a.png was not found." },
        { ENAMETOOLONG, u"a.png contains an invalid path." },
        { EROFS, u"Access to a.png was denied." },
        { EDQUOT, u"Disk full while accessing a.png." },
        { kNotARegularFile, u"a.png is not a regular file." },
        { kFolderDeleted, u"a.png could not be written: its folder has been deleted." },
        { kFolderTakesNoFiles, u"a.png could not be written: its folder takes no new files." },
        { EFBIG, u"a.png could not be written: it would exceed the file size limit." },
        { EISDIR, u"a.png is a folder, not a file." },
        { EIO, u"An unexpected error occurred while accessing a.png (Input/output error)." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorMessage(u"a.png", c.error), CString(c.message)) << c.error;
}

} // namespace
