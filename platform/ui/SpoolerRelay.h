#pragma once
// A socket of the program's own through which the print library's own calls (Qt's printer lists and
// printer descriptions, which set no deadline of their own) reach the user's spooler: each
// exchange on it is cut off at its deadline, so that no call in the library waits on the spooler
// longer than the program's own questions may. It lives to the process's end, when one of its
// threads may be in a call: only its socket is removed then.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

class SpoolerRelay {
public:
    using Clock = std::chrono::steady_clock;
    // When an exchange whose caller last sent at `sent` must be over.
    using Deadline = std::function<Clock::time_point(Clock::time_point sent)>;

    explicit SpoolerRelay(Deadline deadline);
    SpoolerRelay(const SpoolerRelay&) = delete;
    SpoolerRelay& operator=(const SpoolerRelay&) = delete;

    // The socket's path, for the library's server; empty when none could be made.
    const std::string& Socket() const { return m_socket; }
    // Where the connections made from now on go: a socket's path, or a host and port.
    void Forward(const std::string& host, int port);
    // Removes the socket and its folder, in the process that made them (a child leaves them be).
    void RemoveSocket() const;

private:
    void Accept();
    void Carry(int caller);
    int ConnectToSpooler();

    const Deadline m_deadline;
    const pid_t m_owner;
    std::string m_folder;
    std::string m_socket;
    int m_listener = -1;
    std::mutex m_mutex;
    std::string m_host;
    int m_port = 0;
};
