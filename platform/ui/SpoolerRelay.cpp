#include "platform/ui/SpoolerRelay.h"

#include <cups/cups.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

// How often a wait looks at its deadline.
constexpr int kLookMs = 50;

constexpr std::string_view kPrefix = "dapplix-spooler-";

// Where the socket's folder goes: the user's own runtime folder, else the temporary one.
std::filesystem::path Base()
{
    for (const char* name : { "XDG_RUNTIME_DIR", "TMPDIR" })
        if (const char* folder = std::getenv(name); folder && *folder == '/')
            return folder;
    return "/tmp";
}

// The folders of relays whose process ended without removing them (killed): the user's own only.
void RemoveLeftOvers(const std::filesystem::path& base)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().native();
        struct stat status {};
        if (!name.starts_with(kPrefix) || lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != geteuid())
            continue;
        const long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path() / "cups.sock", error);
            std::filesystem::remove(entry.path(), error);
        }
    }
}

std::string MadeFolder()
{
    const std::filesystem::path base = Base();
    RemoveLeftOvers(base);
    std::string pattern = (base / (std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX")).native();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

int Listen(const std::string& path)
{
    sockaddr_un address {};
    if (path.size() >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener >= 0 && bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && listen(listener, 16) == 0)
        return listener;
    if (listener >= 0)
        close(listener);
    return -1;
}

bool SendAll(int to, const char* data, size_t size)
{
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = send(to, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Passes on what from has to say; false when it closed or failed.
bool Pass(int from, int to)
{
    char buffer[65536];
    const ssize_t n = recv(from, buffer, sizeof buffer, 0);
    return n > 0 && SendAll(to, buffer, size_t(n));
}

} // namespace

SpoolerRelay::SpoolerRelay(Deadline deadline) :
    m_deadline(std::move(deadline)),
    m_owner(getpid()),
    m_folder(MadeFolder())
{
    if (m_folder.empty() || (m_listener = Listen(m_folder + "/cups.sock")) < 0)
        return;
    try {
        std::thread([this] { Accept(); }).detach();
        m_socket = m_folder + "/cups.sock";
    } catch (const std::system_error&) {
        close(m_listener);
        unlink((m_folder + "/cups.sock").c_str());
    }
}

void SpoolerRelay::RemoveSocket() const
{
    if (getpid() != m_owner || m_folder.empty())
        return;
    unlink((m_folder + "/cups.sock").c_str());
    rmdir(m_folder.c_str());
}

void SpoolerRelay::Forward(const std::string& host, int port)
{
    const std::lock_guard lock(m_mutex);
    m_host = host;
    m_port = port;
}

void SpoolerRelay::Accept()
{
    for (;;) {
        const int caller = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0) { // out of descriptors, say: a while before the next
            std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs));
            continue;
        }
        try {
            std::thread([this, caller] { Carry(caller); }).detach();
        } catch (const std::system_error&) {
            close(caller); // no thread to carry it: the library's call fails at once
        }
    }
}

int SpoolerRelay::ConnectToSpooler()
{
    std::string host;
    int port = 0;
    {
        const std::lock_guard lock(m_mutex);
        host = m_host;
        port = m_port;
    }
    http_addrlist_t* addresses = httpAddrGetList(host.c_str(), AF_UNSPEC, std::to_string(port).c_str());
    int spooler = -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline(Clock::now()) - Clock::now());
    if (addresses && left.count() > 0)
        httpAddrConnect2(addresses, &spooler, int(left.count()), nullptr);
    httpAddrFreeList(addresses);
    return spooler;
}

// Carries one connection of the library both ways until either end closes it or its deadline
// passes; then the library's call fails as it would with a spooler that went away.
void SpoolerRelay::Carry(int caller)
{
    Clock::time_point sent = Clock::now();
    const int spooler = ConnectToSpooler();
    for (bool open = spooler >= 0; open && Clock::now() < m_deadline(sent);) {
        pollfd ends[] = { { caller, POLLIN, 0 }, { spooler, POLLIN, 0 } };
        if (poll(ends, 2, kLookMs) <= 0)
            continue;
        if (ends[0].revents) {
            open = Pass(caller, spooler);
            sent = Clock::now();
        }
        if (open && ends[1].revents)
            open = Pass(spooler, caller);
    }
    if (spooler >= 0)
        close(spooler);
    close(caller);
}
