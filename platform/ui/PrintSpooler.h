#pragma once
// The system's print spooler (CUPS), asked with a bounded wait: however a spooler behaves (silent,
// slow, endless, wrong), a question to it costs at most AnswerTime(), never the program. Every
// question opens its own connection, so a spooler that went away since the last one is noticed.
#include "platform/core/Result.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PrintSpooler {
public:
    // How long one question may take: 5 seconds, or the milliseconds that DAPPLIX_SPOOLER_WAIT_MS
    // gives (tests set it, so that they need not wait the full time).
    static std::chrono::milliseconds AnswerTime();

    enum class Reach {
        Answers,
        Absent, // nothing listens where the spooler should be: printing goes to a PDF file
        Silent, // it listens but did not answer in time
        Fails,  // it answered, but not as a spooler does (an HTTP error, junk, a closed connection)
    };
    struct Queues {
        Reach reach = Reach::Absent;
        std::vector<std::string> names;
        std::string defaultName; // empty when the spooler names no default
        std::string problem;     // for Silent and Fails: what the spooler at Server() did, "did not ..."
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

    // While one lives, every question to the spooler, the library's own included, shares one
    // deadline: AnswerTime() from when the first opened. Questions nest; open them on one thread.
    class Question {
    public:
        Question();
        ~Question();
        Question(const Question&) = delete;
        Question& operator=(const Question&) = delete;
        // The time is up: whatever was asked since is taken as unanswered.
        bool Expired() const;
    };

    // Where the user's settings (CUPS_SERVER, client.conf) put the spooler: a socket's path, or a
    // host and port; also while the library's own calls are sent elsewhere (Bypass).
    static std::string Server();
    // What a spooler that outlasted the deadline did, to follow "the print spooler at SERVER".
    static std::string LateProblem();
    // The spooler is looked for on this machine's own socket: where nothing listens there, no
    // spooler is installed. Else the user's settings named one elsewhere.
    static bool IsLocal();
    // Sends the library's own calls (Qt's printer lists, which set no deadline) where nothing
    // listens when bypass, else through a relay that holds them to the deadlines of this
    // program's questions, to the user's spooler. This program's questions always go there.
    static void Bypass(bool bypass);
    static Queues ListQueues();
    static std::optional<QueueDefaults> DefaultsOf(const std::string& queue);
    // Sends one PDF document as one job named title: the job the spooler took, or why it did not,
    // in the spooler's words.
    static Result<Job, std::string> Submit(
        const std::string& queue, const std::string& title, std::string_view pdf, const JobOptions& options);
};
