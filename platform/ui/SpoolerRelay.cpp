#include "platform/ui/SpoolerRelay.h"

#include <cups/cups.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// How often a wait looks at its deadline and at the program's end.
constexpr int kLookMs = 50;

std::string TemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dapplix-spooler-XXXXXX";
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

SpoolerRelay::SpoolerRelay(Deadline deadline) : m_deadline(std::move(deadline)), m_folder(TemporaryFolder())
{
    if (m_folder.empty())
        return;
    m_listener = Listen(m_folder + "/cups.sock");
    if (m_listener < 0)
        return;
    m_socket = m_folder + "/cups.sock";
    m_acceptor = std::jthread([this](std::stop_token stop) { Accept(stop); });
}

SpoolerRelay::~SpoolerRelay()
{
    if (m_acceptor.joinable()) {
        m_acceptor.request_stop();
        m_acceptor.join();
    }
    m_carriers.clear(); // each stops and is joined
    if (m_listener >= 0)
        close(m_listener);
    if (!m_socket.empty())
        unlink(m_socket.c_str());
    if (!m_folder.empty())
        rmdir(m_folder.c_str());
}

void SpoolerRelay::Forward(const std::string& host, int port)
{
    const std::lock_guard lock(m_mutex);
    m_host = host;
    m_port = port;
}

void SpoolerRelay::Accept(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        pollfd waiting { m_listener, POLLIN, 0 };
        if (poll(&waiting, 1, kLookMs) <= 0)
            continue;
        const int caller = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0)
            continue;
        JoinFinished();
        try {
            const std::lock_guard lock(m_mutex);
            Carrier& carrier = m_carriers.emplace_back();
            carrier.thread = std::jthread([this, caller, &carrier](std::stop_token carrying) {
                Carry(caller, carrying);
                carrier.done = true;
            });
        } catch (const std::system_error&) {
            m_carriers.pop_back();
            close(caller); // no thread to carry it: the library's call fails at once
        }
    }
}

// A thread keeps its stack until it is joined.
void SpoolerRelay::JoinFinished()
{
    const std::lock_guard lock(m_mutex);
    m_carriers.remove_if([](const Carrier& carrier) { return carrier.done.load(); });
}

int SpoolerRelay::ConnectToSpooler(std::stop_token stop)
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
    int cancel = 0;
    const std::stop_callback cancelled(stop, [&cancel] { cancel = 1; });
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline(Clock::now()) - Clock::now());
    if (addresses && left.count() > 0)
        httpAddrConnect2(addresses, &spooler, int(left.count()), &cancel);
    httpAddrFreeList(addresses);
    return spooler;
}

// Carries one connection of the library both ways until either end closes it or its deadline
// passes; then the library's call fails as it would with a spooler that went away.
void SpoolerRelay::Carry(int caller, std::stop_token stop)
{
    Clock::time_point sent = Clock::now();
    const int spooler = ConnectToSpooler(stop);
    for (bool open = spooler >= 0; open && !stop.stop_requested() && Clock::now() < m_deadline(sent);) {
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
