#pragma once
// A file's permission bits and kind as the tests compare them, so that a failing check prints them
// readably: modes in octal, as chmod takes them (0640, where the number would print as 416 and
// std::filesystem::perms as bytes), kinds by name.
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <sys/types.h>

struct FileMode {
    explicit FileMode(std::filesystem::perms perms) : bits(static_cast<unsigned>(perms) & 07777) {}
    explicit FileMode(mode_t mode) : bits(mode & 07777) {}
    friend bool operator==(const FileMode&, const FileMode&) = default;

    unsigned bits;
};

inline void PrintTo(const FileMode& mode, std::ostream* out)
{
    std::ostringstream octal;
    octal << std::oct << std::setw(4) << std::setfill('0') << mode.bits;
    *out << octal.str();
}

struct FileKind {
    explicit FileKind(std::filesystem::file_type kind) : type(kind) {}
    friend bool operator==(const FileKind&, const FileKind&) = default;

    std::filesystem::file_type type;
};

inline void PrintTo(const FileKind& kind, std::ostream* out)
{
    using enum std::filesystem::file_type;
    switch (kind.type) {
    case none: *out << "none"; return;
    case not_found: *out << "not found"; return;
    case regular: *out << "a regular file"; return;
    case directory: *out << "a folder"; return;
    case symlink: *out << "a symbolic link"; return;
    case block: *out << "a block device"; return;
    case character: *out << "a character device"; return;
    case fifo: *out << "a pipe"; return;
    case socket: *out << "a socket"; return;
    case unknown: *out << "unknown"; return;
    }
    *out << "file type " << static_cast<int>(kind.type);
}
