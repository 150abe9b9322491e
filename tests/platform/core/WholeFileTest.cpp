#include "platform/core/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), {} };
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class WholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path()
            / ("dapplix-whole-" + std::to_string(getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
        fs::remove_all(folder);
    }
    std::vector<std::string> Entries(const fs::path& in) const
    {
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(in))
            entries.push_back(entry.path().filename());
        std::ranges::sort(entries);
        return entries;
    }

    fs::path folder;
    bool mounted = false;
};

TEST_F(WholeFile, ANewFileGetsTheUsualModeAndItsStamp)
{
    const mode_t mask = umask(027);
    const WholeFileResult result = WriteWholeFile(folder / "new.txt", "contents");
    umask(mask);
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(Bytes(folder / "new.txt"), "contents");
    EXPECT_EQ(ModeOf(folder / "new.txt"), 0640u);
    EXPECT_EQ(StampOf(folder / "new.txt"), result.stamp);
    EXPECT_EQ(Entries(folder), std::vector<std::string> { "new.txt" });
}

TEST_F(WholeFile, AReplacedFileKeepsItsModeAndGetsANewStamp)
{
    for (const mode_t mode : { 0600, 0640, 0604 }) {
        const fs::path file = folder / "private.txt";
        Write(file, "old contents, longer than the new");
        chmod(file.c_str(), mode);
        const std::optional<FileStamp> before = StampOf(file);
        const WholeFileResult result = WriteWholeFile(file, "new");
        ASSERT_EQ(result.error, 0);
        EXPECT_EQ(Bytes(file), "new");
        EXPECT_EQ(ModeOf(file), mode);
        EXPECT_NE(StampOf(file), before);
        EXPECT_EQ(StampOf(file), result.stamp);
    }
}

// A link at the name is replaced by the file; the file it pointed to stays as it was.
TEST_F(WholeFile, ALinkIsReplacedNeverWrittenThrough)
{
    Write(folder / "other.txt", "someone else's");
    chmod((folder / "other.txt").c_str(), 0600);
    fs::create_symlink("other.txt", folder / "doc.pdf");
    fs::create_symlink("nowhere", folder / "dangling.pdf");
    for (const char* name : { "doc.pdf", "dangling.pdf" }) {
        ASSERT_EQ(WriteWholeFile(folder / name, "mine").error, 0) << name;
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
    Write(folder / "F.txt", "unrelated");
    ASSERT_EQ(WriteWholeFile(folder / "hop" / ".." / "F.txt", "written").error, 0);
    EXPECT_EQ(Bytes(folder / "x" / "F.txt"), "written");
    EXPECT_EQ(Bytes(folder / "F.txt"), "unrelated");
    EXPECT_EQ(Entries(folder / "x"), (std::vector<std::string> { "F.txt", "y" }));
}

TEST_F(WholeFile, WhatIsNotAFileIsNeverReplaced)
{
    fs::create_directory(folder / "a folder");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    const struct {
        fs::path target;
        int error;
    } cases[] = {
        { folder / "a folder", EISDIR },
        { folder / "pipe", EPERM },
        { folder / "a folder" / "..", EISDIR },
        { folder / "missing" / "x.txt", ENOENT },
        { folder / "pipe" / "x.txt", ENOTDIR },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteWholeFile(c.target, "x").error, c.error) << c.target;
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    EXPECT_TRUE(fs::is_empty(folder / "a folder"));
    EXPECT_EQ(Entries(folder), (std::vector<std::string> { "a folder", "pipe" }));
}

// A write that stops part-way (here at the process's file size limit) leaves the old file whole.
TEST_F(WholeFile, AWriteThatFailsPartWayLeavesTheOldFile)
{
    const fs::path file = folder / "good.png";
    Write(file, "the good picture");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(WriteWholeFile(file, std::string(100000, 'x')).error);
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
    mounted = true;
    const fs::path file = folder / "good.png";
    Write(file, "the good picture");
    EXPECT_EQ(WriteWholeFile(file, std::string(200000, 'x')).error, ENOSPC);
    EXPECT_EQ(Bytes(file), "the good picture");
    EXPECT_EQ(Entries(folder), std::vector<std::string> { "good.png" });
}

} // namespace
