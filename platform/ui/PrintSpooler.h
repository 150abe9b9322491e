#pragma once
// The system's print spooler (CUPS), asked with a bounded wait: a spooler that accepts a connection
// and then never answers costs a few seconds, never the program. Every question opens its own
// connection, so a spooler that went away since the last one is noticed.
#include "platform/core/Result.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PrintSpooler {
public:
    static constexpr std::chrono::seconds kAnswerTime { 5 };

    enum class Reach {
        Answers,
        Absent, // nothing listens where the spooler should be: printing goes to a PDF file
        Silent, // it listens but did not answer in time
    };
    struct Queues {
        Reach reach = Reach::Absent;
        std::vector<std::string> names;
        std::string defaultName; // empty when the spooler names no default
    };
    // What a queue prints on when the job asks for nothing else.
    struct QueueDefaults {
        double widthMm = 0;
        double heightMm = 0;
        int dpi = 0; // 0 when the queue does not say
    };
    using JobOptions = std::vector<std::pair<std::string, std::string>>;
    struct Job {
        int id = 0;
        bool held = false; // the queue is stopped: the job waits there
    };

    // Where the spooler is looked for: a socket's path, or a host and port.
    static std::string Server();
    // "the print spooler at SERVER did not answer within N seconds", for a message.
    static std::string SilenceMessage();
    static Queues ListQueues();
    static std::optional<QueueDefaults> DefaultsOf(const std::string& queue);
    // Sends one PDF document as one job named title: the job the spooler took, or why it did not,
    // in the spooler's words.
    static Result<Job, std::string> Submit(
        const std::string& queue, const std::string& title, std::string_view pdf, const JobOptions& options);
};
