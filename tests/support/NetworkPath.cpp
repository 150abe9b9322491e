/*
 * Stands between a program and a server on a Unix socket as a slower network would: it listens on
 * a loopback TCP port, holds back the start of each answer and passes the server's bytes on in
 * paced segments. One thread accepts connections and starts a carrier thread for each, which
 * shuttles the bytes until an end closes or a stop is requested. The list of carriers is shared
 * under the mutex, and the destructor ends the acceptor before the carriers.
 */
#include "tests/support/NetworkPath.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kSegment = 1448;
// With 1448 bytes every 300 µs at the quickest, an answer flows at no more than about 4.8 MB/s.
constexpr auto kBetweenSegments = std::chrono::microseconds(300);
// A stop request does not wake poll(), so this bounds how long an idle thread takes to notice one.
constexpr int kPollMs = 20;
// How long the server must be quiet for a short last segment to go.
constexpr int kServerPauseMs = 1;

int ConnectTo(const std::string& path)
{
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The last byte stays zero from the initialisation, so a path too long for the field is cut
    // but still terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (server >= 0 && connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return server;
    if (server >= 0)
        close(server);
    return -1;
}

bool SendAll(int to, const char* data, size_t size)
{
    for (size_t sent = 0; sent < size;) {
        // send() may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = send(to, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

} // namespace

NetworkPath::NetworkPath(const QString& serverSocket, std::chrono::milliseconds answerDelay, int carriedConnections) :
    m_serverSocket(serverSocket.toStdString()),
    m_answerDelay(answerDelay),
    m_carriedConnections(carriedConnections)
{
    // The port is left at 0 so that the system picks a free one, which getsockname() then reads
    // back. If a step fails, no thread starts.
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::jthread([this](std::stop_token stop) { Accept(stop); });
}

NetworkPath::~NetworkPath()
{
    if (m_acceptor.joinable()) {
        // Once the acceptor is joined, no carrier can be added any more.
        m_acceptor.request_stop();
        m_acceptor.join();
    }
    {
        const std::lock_guard lock(m_mutex);
        // All are asked to stop before clear() joins them one by one, so their waits overlap
        // instead of adding up.
        for (std::jthread& carrier : m_carriers)
            carrier.request_stop();
    }
    m_carriers.clear();
    if (m_listener >= 0)
        close(m_listener);
}

QString NetworkPath::Address() const
{
    return m_port ? QStringLiteral("127.0.0.1:%1").arg(m_port) : QString();
}

void NetworkPath::Accept(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        pollfd waiting { m_listener, POLLIN, 0 };
        if (poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // The count falls to 0 and stays there: with 2, the first two connections are carried and
        // later ones are accepted but never answered. A negative count sets no limit.
        const bool carried = m_carriedConnections != 0;
        if (m_carriedConnections > 0)
            --m_carriedConnections;
        const std::lock_guard lock(m_mutex);
        m_carriers.emplace_back(
            [this, client, carried](std::stop_token carrying) { Carry(client, carried, carrying); });
    }
}

// Carries one connection both ways until either end closes it. The server's bytes are one stream,
// as TCP makes them: cut into whole segments wherever they fall, the last short one sent once the
// server pauses.
void NetworkPath::Carry(int client, bool carried, std::stop_token stop) const
{
    const int server = carried ? ConnectTo(m_serverSocket) : -1;
    if (!carried) { // silent until the program or the path goes
        pollfd waiting { client, POLLIN, 0 };
        char byte = 0;
        // What the client sends is read and dropped, so that its closing is noticed.
        while (!stop.stop_requested())
            if (poll(&waiting, 1, kPollMs) > 0 && recv(client, &byte, 1, 0) <= 0)
                break;
    }
    // True at first, so bytes the server sends before any request are not delayed; each read from
    // the client sets it back, which gives every request's answer one delay.
    bool answerStarted = true;
    std::string pending;
    char buffer[65536];
    for (bool open = server >= 0; open && !stop.stop_requested();) {
        pollfd ends[] = { { client, POLLIN, 0 }, { server, POLLIN, 0 } };
        const int ready = poll(ends, 2, pending.empty() ? kPollMs : kServerPauseMs);
        if (ready < 0)
            continue;
        if (ends[0].revents) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            open = n > 0 && SendAll(server, buffer, size_t(n));
            answerStarted = false;
        }
        if (ends[1].revents) {
            const ssize_t n = recv(server, buffer, sizeof buffer, 0);
            open = open && n > 0;
            // A failed recv() returns -1, which would become a huge size without the max().
            pending.append(buffer, size_t(std::max<ssize_t>(n, 0)));
        }
        // Of 3000 pending bytes, 2896 go at once as two segments; the other 104 wait for more
        // bytes or for a poll that finds both ends quiet.
        const size_t whole = ready == 0 ? pending.size() : pending.size() / kSegment * kSegment;
        if (whole > 0 && !answerStarted) {
            std::this_thread::sleep_for(m_answerDelay);
            answerStarted = true;
        }
        for (size_t at = 0; at < whole; at += kSegment) {
            SendAll(client, pending.data() + at, std::min(kSegment, whole - at));
            std::this_thread::sleep_for(kBetweenSegments);
        }
        pending.erase(0, whole);
    }
    if (server >= 0)
        close(server);
    close(client);
}
