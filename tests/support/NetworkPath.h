#pragma once
// A path over TCP to a server on a local socket, as a network is between two machines: it listens
// on 127.0.0.1 and hands the server's answers on in pieces of one Ethernet segment's payload
// (1448 bytes) a fraction of a millisecond apart, each answer late by a delay if asked. Past the
// connections it carries (all, unless told), it takes each new one and stays silent on it.
#include <QString>

#include <chrono>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class NetworkPath {
public:
    explicit NetworkPath(
        const QString& serverSocket, std::chrono::milliseconds answerDelay = {}, int carriedConnections = -1);
    ~NetworkPath();
    NetworkPath(const NetworkPath&) = delete;
    NetworkPath& operator=(const NetworkPath&) = delete;

    // "127.0.0.1:PORT", as CUPS_SERVER takes it; empty when it could not listen.
    QString Address() const;

private:
    void Accept(std::stop_token stop);
    void Carry(int client, bool carried, std::stop_token stop) const;

    const std::string m_serverSocket;
    const std::chrono::milliseconds m_answerDelay;
    int m_carriedConnections;
    int m_listener = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<std::jthread> m_carriers;
    std::jthread m_acceptor;
};
