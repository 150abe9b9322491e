#pragma once
// The one way the program writes a file: whole or not at all.
//
// Why this way: a file the user chose must never be left half-written (a full disk, a size limit,
// a crash) and no other file may be written in its place. So the bytes are prepared in memory by
// the caller and written here to a new file beside the target, in the folder the kernel resolves
// the target's folder to (a temporary in the folder as written could sit on another file system,
// and the rename would fail). Only when every byte was written and flushed to the disk does a
// rename put it in place, which the system does at once: the target is always either the old file
// or the new one. A target that is a symbolic link is replaced, never written through, so that a
// link planted at a name cannot make the program write another file. A file is replaced only when
// this process could have opened it for writing, and it keeps its owner, group, ACL and mode (or
// the write is refused); a new file gets the usual mode from the umask. On any failure, and when
// SIGTERM, SIGINT or SIGHUP end the program meanwhile, the temporary file is removed and the old
// file stays as it was. Directories, devices and pipes are never replaced.
#include "platform/core/CString.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>
#include <time.h>

// Which file a name led to and how it was then, to tell whether another program changed it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec
            && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

// The stamp of the file a name leads to (following links); none when there is no such file.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);
// The stamp of an open file.
FileStamp StampOf(int fd);

// Not an error number of the system: the name leads to a device, a pipe or a socket, which the
// program neither reads as a document nor replaces.
constexpr int kNotARegularFile = 0x10000;
// Nor are these: the target's folder was deleted, or it is one that takes no new files (/proc).
constexpr int kFolderDeleted = 0x10001;
constexpr int kFolderTakesNoFiles = 0x10002;

// Whether an existing file at the target may be replaced; Never fails with EEXIST instead.
enum class WholeFileReplace { Allowed, Never };

// The stamp of the file written, or the system's error number (or one of the above).
Result<FileStamp> WriteWholeFile(
    const std::filesystem::path& target, std::string_view bytes, WholeFileReplace replace = WholeFileReplace::Allowed);

// Why a file could not be written, by the system's error number or one of the above, as the end of
// a sentence that names the file ("it is a folder").
std::string FileErrorReason(int error);
// The platform's message for a file that could not be read or written, by the system's error.
CString FileErrorMessage(const CString& pathName, int error);
