#include "platform/core/WholeFile.h"

#include "platform/core/FileName.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The target's name inside the folder the kernel resolves its folder path to.
int ResolveTarget(const fs::path& target, fs::path& resolved)
{
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..")
        return EISDIR;
    std::error_code error;
    const fs::path folder = fs::canonical(fs::absolute(target, error).parent_path(), error);
    if (error)
        return error.value();
    resolved = folder / name;
    return 0;
}

// The mode the new file gets: a replaced file's own, else the usual one for a new file. Only a
// file, a link or nothing may be at the target.
int ModeFor(const fs::path& target, mode_t& mode)
{
    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return EISDIR;
        if (S_ISREG(existing.st_mode)) {
            mode = existing.st_mode & 07777;
            return 0;
        }
        if (!S_ISLNK(existing.st_mode))
            return EPERM;
    } else if (errno != ENOENT) {
        return errno;
    }
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
    return 0;
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return errno;
        if (written > 0)
            bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

int Commit(int fd, std::string_view bytes, mode_t mode, FileStamp& stamp)
{
    if (const int error = WriteAll(fd, bytes))
        return error;
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0)
        return errno;
    stamp = StampOf(fd);
    return 0;
}

} // namespace

CString FileErrorMessage(const CString& pathName, int error)
{
    CString message;
    switch (error) {
    case ENOENT: message.Format(u"%s was not found.", static_cast<LPCTSTR>(pathName)); break;
    case ENOTDIR:
    case ENAMETOOLONG: message.Format(u"%s contains an invalid path.", static_cast<LPCTSTR>(pathName)); break;
    case EACCES:
    case EPERM:
    case EROFS: message.Format(u"Access to %s was denied.", static_cast<LPCTSTR>(pathName)); break;
    case ENOSPC:
    case EDQUOT: message.Format(u"Disk full while accessing %s.", static_cast<LPCTSTR>(pathName)); break;
    default:
        message.Format(u"An unexpected error occurred while accessing %s (%s).", static_cast<LPCTSTR>(pathName),
            static_cast<LPCTSTR>(StringFromPath(std::strerror(error))));
    }
    return message;
}

std::optional<FileStamp> StampOf(const fs::path& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp { info.st_dev, info.st_ino, info.st_size, info.st_mtim };
}

FileStamp StampOf(int fd)
{
    struct stat info {};
    fstat(fd, &info);
    return FileStamp { info.st_dev, info.st_ino, info.st_size, info.st_mtim };
}

namespace {

enum class Placing { Replace, New };

// Puts the written temporary file at the target: by rename, or by a hard link, which the system
// refuses when the name is taken, so that nothing there can be replaced in between.
int Place(const std::string& temporary, const fs::path& resolved, Placing placing)
{
    if (placing == Placing::Replace)
        return std::rename(temporary.c_str(), resolved.c_str()) == 0 ? 0 : errno;
    return link(temporary.c_str(), resolved.c_str()) == 0 ? 0 : errno;
}

WholeFileResult WriteFile(const fs::path& target, std::string_view bytes, Placing placing)
{
    WholeFileResult result;
    fs::path resolved;
    mode_t mode = 0;
    if ((result.error = ResolveTarget(target, resolved)) != 0)
        return result;
    std::error_code error;
    if (placing == Placing::New && fs::exists(fs::symlink_status(resolved, error))) {
        result.error = EEXIST;
        return result;
    }
    if ((result.error = ModeFor(resolved, mode)) != 0)
        return result;
    std::string temporary = (resolved.parent_path() / ".dapplix-XXXXXX").native();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    result.error = Commit(fd, bytes, mode, result.stamp);
    if (close(fd) != 0 && result.error == 0)
        result.error = errno;
    if (result.error == 0)
        result.error = Place(temporary, resolved, placing);
    if (result.error != 0 || placing == Placing::New)
        unlink(temporary.c_str());
    return result;
}

} // namespace

WholeFileResult WriteWholeFile(const fs::path& target, std::string_view bytes)
{
    return WriteFile(target, bytes, Placing::Replace);
}

WholeFileResult WriteNewFile(const fs::path& target, std::string_view bytes)
{
    return WriteFile(target, bytes, Placing::New);
}
