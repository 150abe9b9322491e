#include "platform/core/WholeFile.h"

#include "platform/core/FileName.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* AccessAclName = "system.posix_acl_access";
constexpr int CleanUpSignals[] = { SIGTERM, SIGINT, SIGHUP };

// The temporary file being written, for the signal handler: its folder and name.
volatile sig_atomic_t pendingFolder = -1;
char pendingName[32];

// A signal that ends the program ends it as it would have, without leaving the temporary file.
void RemovePendingFileAndEnd(int signal)
{
    if (pendingFolder >= 0)
        unlinkat(pendingFolder, pendingName, 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

// While a file is written, the signals that end the program by default first remove its temporary
// file; a signal the program ignores or handles itself is left as it is.
class CleanUpOnSignals {
public:
    CleanUpOnSignals()
    {
        struct sigaction handler {};
        handler.sa_handler = RemovePendingFileAndEnd;
        sigemptyset(&handler.sa_mask);
        for (size_t i = 0; i < std::size(CleanUpSignals); ++i) {
            sigaction(CleanUpSignals[i], nullptr, &previous[i]);
            installed[i] = previous[i].sa_handler == SIG_DFL;
            if (installed[i])
                sigaction(CleanUpSignals[i], &handler, nullptr);
        }
    }
    ~CleanUpOnSignals()
    {
        for (size_t i = 0; i < std::size(CleanUpSignals); ++i)
            if (installed[i])
                sigaction(CleanUpSignals[i], &previous[i], nullptr);
    }
    CleanUpOnSignals(const CleanUpOnSignals&) = delete;
    CleanUpOnSignals& operator=(const CleanUpOnSignals&) = delete;

private:
    struct sigaction previous[std::size(CleanUpSignals)] {};
    bool installed[std::size(CleanUpSignals)] {};
};

// Holds the clean-up signals back while the temporary file comes and goes, so that a signal never
// falls between its creation and its being recorded.
class SignalsHeldBack {
public:
    SignalsHeldBack()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : CleanUpSignals)
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous);
    }
    ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t previous {};
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }
    int release() { return std::exchange(fd, -1); }

private:
    int fd;
};

// What is at the target now: whether anything is, what, and a file's owner, mode and ACL.
struct Existing {
    bool exists = false;
    struct stat info {};
    std::vector<char> acl;
};

using Done = Result<void>;

// The access ACL of the name in the opened folder, looked up through the folder's descriptor
// (none where the file system keeps none, or where /proc is missing).
Result<std::vector<char>> ReadAcl(int folder, const std::string& name)
{
    using Read = Result<std::vector<char>>;
    const std::string path = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
    const ssize_t size = lgetxattr(path.c_str(), AccessAclName, nullptr, 0);
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP || errno == ENOENT ? Read({}) : Read::Failure(errno);
    std::vector<char> acl(static_cast<size_t>(size));
    if (lgetxattr(path.c_str(), AccessAclName, acl.data(), acl.size()) != size)
        return Read::Failure(errno != 0 ? errno : EAGAIN);
    return acl;
}

// Only a file, a link or nothing may be at the target, and a file only when this process could
// open it for writing: replacing it by a rename would otherwise pass over its own permissions.
Result<Existing> Examine(int folder, const std::string& name, WholeFileReplace replace)
{
    using Examined = Result<Existing>;
    Existing existing;
    if (fstatat(folder, name.c_str(), &existing.info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Examined(existing) : Examined::Failure(errno);
    existing.exists = true;
    if (replace == WholeFileReplace::Never)
        return Examined::Failure(EEXIST);
    if (S_ISDIR(existing.info.st_mode))
        return Examined::Failure(EISDIR);
    if (!S_ISREG(existing.info.st_mode) && !S_ISLNK(existing.info.st_mode))
        return Examined::Failure(kNotARegularFile);
    if (!S_ISREG(existing.info.st_mode))
        return existing;
    if (faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0)
        return Examined::Failure(errno);
    existing.acl = TRY(ReadAcl(folder, name));
    return existing;
}

std::string TemporaryName()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random { std::random_device {}() };
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string name = ".dapplix-";
    for (int i = 0; i < 6; ++i)
        name += letters[pick(random)];
    return name;
}

// Creates the temporary file and records it for the signal handler.
int CreateTemporary(int folder, std::string& name)
{
    for (;;) {
        name = TemporaryName();
        const SignalsHeldBack held;
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            std::strcpy(pendingName, name.c_str());
            pendingFolder = folder;
        }
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

// Why a file cannot be made in a folder that was opened: it was deleted since, or it takes no new
// files.
int WhyNoFileIn(int folder)
{
    struct stat info {};
    return fstat(folder, &info) == 0 && info.st_nlink == 0 ? kFolderDeleted : kFolderTakesNoFiles;
}

// The system's error of a call that failed, for a call that returns 0 when it succeeds.
Done DoneOrErrno(int returned)
{
    return returned == 0 ? Done() : Done::Failure(errno);
}

// A replaced file's owner, group, ACL and mode, or the usual mode for a new file.
Done TakeOver(int fd, const Existing& existing)
{
    if (!existing.exists || !S_ISREG(existing.info.st_mode)) {
        const mode_t mask = umask(0);
        umask(mask);
        return DoneOrErrno(fchmod(fd, 0666 & ~mask));
    }
    const struct stat& old = existing.info;
    struct stat now {};
    fstat(fd, &now);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
        return Done::Failure(errno);
    if (!existing.acl.empty() && fsetxattr(fd, AccessAclName, existing.acl.data(), existing.acl.size(), 0) != 0)
        return Done::Failure(errno);
    return DoneOrErrno(fchmod(fd, old.st_mode & 07777));
}

Done WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return Done::Failure(errno);
        if (written > 0)
            bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

Result<FileStamp> Fill(int fd, std::string_view bytes, const Existing& existing)
{
    TRY(TakeOver(fd, existing));
    TRY(WriteAll(fd, bytes));
    if (fsync(fd) != 0)
        return Result<FileStamp>::Failure(errno);
    return StampOf(fd);
}

Done PutInPlace(int folder, const std::string& temporary, const std::string& name, WholeFileReplace replace)
{
    if (replace == WholeFileReplace::Allowed)
        return DoneOrErrno(renameat(folder, temporary.c_str(), folder, name.c_str()));
    if (renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL)
        return Done::Failure(errno);
    // A file system without the exclusive rename: a hard link cannot replace a file either.
    if (linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0)
        return Done::Failure(errno);
    unlinkat(folder, temporary.c_str(), 0);
    return {};
}

// Renames the filled temporary file into place, or removes it; either way it is no longer pending.
Result<FileStamp> Finish(int folder, const std::string& temporary, const std::string& name, WholeFileReplace replace,
    Result<FileStamp> filled)
{
    const SignalsHeldBack held;
    if (filled.Succeeded())
        if (const Done placed = PutInPlace(folder, temporary, name, replace); !placed.Succeeded())
            filled = Result<FileStamp>::Failure(placed.Error());
    if (!filled.Succeeded())
        unlinkat(folder, temporary.c_str(), 0);
    pendingFolder = -1;
    return filled;
}

} // namespace

std::string FileErrorReason(int error)
{
    switch (error) {
    case kFolderDeleted: return "its folder has been deleted";
    case kFolderTakesNoFiles: return "its folder takes no new files";
    case kNotARegularFile: return "it is not a regular file";
    case EISDIR: return "it is a folder";
    case EFBIG: return "it would exceed the file size limit";
    default: return std::strerror(error);
    }
}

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
    case kNotARegularFile: message.Format(u"%s is not a regular file.", static_cast<LPCTSTR>(pathName)); break;
    case EISDIR: message.Format(u"%s is a folder, not a file.", static_cast<LPCTSTR>(pathName)); break;
    case kFolderDeleted:
    case kFolderTakesNoFiles:
    case EFBIG:
        message.Format(u"%s could not be written: %s.", static_cast<LPCTSTR>(pathName),
            static_cast<LPCTSTR>(StringFromPath(FileErrorReason(error))));
        break;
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

Result<FileStamp> WriteWholeFile(const fs::path& target, std::string_view bytes, WholeFileReplace replace)
{
    using Written = Result<FileStamp>;
    const std::string name = target.filename();
    if (name.empty() || name == "." || name == "..")
        return Written::Failure(EISDIR);
    // The folder as the kernel resolves it, held open: the file is made, renamed and removed in
    // that folder even if it is renamed meanwhile.
    const fs::path folderPath = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const FileDescriptor folder(open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return Written::Failure(errno);
    const Existing existing = TRY(Examine(folder.get(), name, replace));
    const CleanUpOnSignals cleanUp;
    std::string temporary;
    FileDescriptor file(CreateTemporary(folder.get(), temporary));
    if (file.get() < 0)
        return Written::Failure(errno == ENOENT ? WhyNoFileIn(folder.get()) : errno);
    Written filled = Fill(file.get(), bytes, existing);
    if (close(file.release()) != 0 && filled.Succeeded())
        filled = Written::Failure(errno);
    return Finish(folder.get(), temporary, name, replace, std::move(filled));
}
