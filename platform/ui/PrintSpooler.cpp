#include "platform/ui/PrintSpooler.h"

#include "platform/ui/SpoolerRelay.h"

#include <QCoreApplication>
#include <QString>

#include <cups/cups.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <stop_token>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

// An address where nothing can listen, for the library's own calls while they are bypassed.
constexpr const char* kNowhere = "/nonexistent/dapplix/cups.sock";
// How often a wait looks at the deadline, when no watchdog can be started.
constexpr double kWaitSeconds = 0.1;
// Where the system's own spooler listens, and where the library looks when that socket is missing.
constexpr const char* kLocalSocket = "/run/cups/cups.sock";
constexpr const char* kLocalHost = "localhost";

// The program's own words about the spooler, in the user's language; args fill %1, %2.
template <class... Args>
std::string Said(const char* text, const Args&... args)
{
    const QString translated = QCoreApplication::translate("PrintSpooler", text);
    if constexpr (sizeof...(args) == 0)
        return translated.toStdString();
    else
        return translated.arg(QString::fromStdString(args)...).toStdString();
}

// The deadline of the question open now (since the clock's epoch), or 0 when none is.
std::atomic<Clock::rep> questionEnds = 0;
int openQuestions = 0;

// When a question started at start must be answered: by the open question's deadline, if any.
Clock::time_point DeadlineFrom(Clock::time_point start)
{
    const Clock::time_point own = start + PrintSpooler::AnswerTime();
    const Clock::rep ends = questionEnds;
    return ends ? std::min(own, Clock::time_point(Clock::duration(ends))) : own;
}

SpoolerRelay* madeRelay = nullptr;

void RemoveRelaysSocket()
{
    madeRelay->RemoveSocket();
}

// The relay the library's own calls go through; none when it could not start. It is never
// destroyed: a thread of its may be in a call when the program ends.
SpoolerRelay* Relay()
{
    static const bool made = [] {
        madeRelay = new SpoolerRelay(DeadlineFrom);
        return std::atexit(RemoveRelaysSocket) == 0;
    }();
    return made && !madeRelay->Socket().empty() ? madeRelay : nullptr;
}

// host may also be the path of a socket, known by its leading slash; Server() then leaves the port
// out.
struct Address {
    std::string host;
    int port = 0;
};

// The user's spooler, as the library read it from the settings when last asked.
Address& UsersAddress()
{
    // Read on first use and replaced only by Bypass. During a bypass cupsServer() would name
    // kNowhere, so asking it again for each connection would lose the user's address.
    static Address address { cupsServer(), ippPort() };
    return address;
}

// One connection to the user's spooler, and every question asked on it answered by a deadline
// that starts with the connection: a watchdog shuts the socket then, so that no server, however
// it sends, keeps a read waiting; every wait also gives up once it has passed.
class Connection {
public:
    Connection() : m_deadline(DeadlineFrom(Clock::now()))
    {
        const Address& address = UsersAddress();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
        if (left.count() <= 0) { // the question's time is up already; the library would take 0 for no limit
            m_silent = true;
            return;
        }
        m_http = httpConnect2(
            address.host.c_str(), address.port, nullptr, AF_UNSPEC, cupsEncryption(), 1, int(left.count()), nullptr);
        if (!m_http) {
            m_silent = Expired();
            return;
        }
        httpSetTimeout(m_http, kWaitSeconds, KeepWaiting, this);
        StartWatchdog(httpGetFd(m_http));
    }
    ~Connection()
    {
        if (m_watchdog.joinable()) {
            m_watchdog.request_stop();
            m_watchdog.join();
        }
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How the spooler behaved in the questions asked so far.
    PrintSpooler::Reach Reach() const
    {
        if (!m_failure.empty())
            return PrintSpooler::Reach::Fails;
        if (m_silent)
            return PrintSpooler::Reach::Silent;
        return m_http ? PrintSpooler::Reach::Answers : PrintSpooler::Reach::Absent;
    }
    // What a spooler that is there did wrong, to follow "the print spooler at SERVER"; empty when
    // it answered properly or is not there at all.
    std::string Problem() const { return ProblemOf(Reach()); }
    // Why the exchange failed, in the words a user reads; empty when the spooler answered.
    std::string Error() const
    {
        const PrintSpooler::Reach reach
            = Reach() == PrintSpooler::Reach::Answers && Expired() ? PrintSpooler::Reach::Silent : Reach();
        if (reach == PrintSpooler::Reach::Answers)
            return {};
        if (reach == PrintSpooler::Reach::Absent)
            return Said(
                QT_TRANSLATE_NOOP("PrintSpooler", "the print spooler at %1 cannot be reached"), PrintSpooler::Server());
        return Said(
            QT_TRANSLATE_NOOP("PrintSpooler", "the print spooler at %1 %2"), PrintSpooler::Server(), ProblemOf(reach));
    }

    // Sends request (and frees it), with document after it if any, and returns the spooler's
    // answer; none when the exchange failed, and Reach() and Problem() then say how. Asked here
    // rather than through the library's requests, which connect again and again to a server that
    // answers wrongly.
    Response Ask(ipp_t* request, std::string_view document = {})
    {
        const Response sent(request, &ippDelete);
        if (!m_http || Reach() != PrintSpooler::Reach::Answers)
            return Response(nullptr, &ippDelete);
        httpClearFields(m_http);
        httpSetField(m_http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(m_http, ippLength(request) + document.size());
        ipp_state_t state = IPP_STATE_IDLE;
        if (httpPost(m_http, "/") == 0)
            while ((state = ippWrite(m_http, request)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {}
        if (state != IPP_STATE_DATA || !SendDocument(document))
            return Failed(ConnectionFailure());
        http_status_t status = HTTP_STATUS_CONTINUE;
        while ((status = httpUpdate(m_http)) == HTTP_STATUS_CONTINUE && !Expired()) {}
        if (status == HTTP_STATUS_ERROR)
            return Failed(httpError(m_http) == EINVAL || StillSending()
                    ? Improper(Said(QT_TRANSLATE_NOOP("PrintSpooler", "its answer is not HTTP")))
                    : ConnectionFailure());
        if (status != HTTP_STATUS_OK)
            return Failed(StatusProblem(status));
        Response answer(ippNew(), &ippDelete);
        while ((state = ippReadIO(this, ReadAnswer, 1, nullptr, answer.get())) != IPP_STATE_DATA)
            if (state == IPP_STATE_ERROR)
                return Failed(Improper(Said(QT_TRANSLATE_NOOP("PrintSpooler", "its answer is not a print spooler's"))));
        if (httpGetState(m_http) != HTTP_STATE_WAITING)
            httpFlush(m_http);
        return answer;
    }

private:
    static std::string Improper(const std::string& what)
    {
        return Said(QT_TRANSLATE_NOOP("PrintSpooler", "did not answer properly: %1"), what);
    }
    // A spooler that asks for a password or encryption answered properly: it wants what this
    // program does not give.
    static std::string StatusProblem(http_status_t status)
    {
        const std::string number = std::to_string(int(status));
        const std::string reason = httpStatus(status);
        switch (status) {
        case HTTP_STATUS_UNAUTHORIZED:
            return Said(QT_TRANSLATE_NOOP("PrintSpooler", "asks for a password (HTTP status %1, %2)"), number, reason);
        case HTTP_STATUS_UPGRADE_REQUIRED:
            return Said(QT_TRANSLATE_NOOP("PrintSpooler", "asks for encryption (HTTP status %1, %2)"), number, reason);
        default:
            return Improper(
                Said(QT_TRANSLATE_NOOP("PrintSpooler", "it answered with HTTP status %1, %2"), number, reason));
        }
    }
    // A header line longer than the library reads fails as a closed connection would.
    bool StillSending() const
    {
        char next = 0;
        return recv(httpGetFd(m_http), &next, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
    bool SendDocument(std::string_view document)
    {
        constexpr size_t kChunk = 64 * 1024;
        for (size_t at = 0; at < document.size(); at += kChunk) {
            const std::string_view chunk = document.substr(at, kChunk);
            if (httpWrite2(m_http, chunk.data(), chunk.size()) < ssize_t(chunk.size()))
                return false;
        }
        return true;
    }
    std::string ProblemOf(PrintSpooler::Reach reach) const
    {
        switch (reach) {
        case PrintSpooler::Reach::Silent: return PrintSpooler::LateProblem();
        case PrintSpooler::Reach::Fails: return m_failure;
        case PrintSpooler::Reach::Absent:
        case PrintSpooler::Reach::Answers: break;
        }
        return {};
    }
    bool Expired() const { return m_expired || Clock::now() >= m_deadline; }
    static int KeepWaiting(http_t*, void* self) { return !static_cast<Connection*>(self)->Expired(); }
    // All the bytes asked for, however many pieces they come in; -1 when they did not all come.
    static ssize_t ReadAnswer(void* self, ipp_uchar_t* buffer, size_t bytes)
    {
        auto* connection = static_cast<Connection*>(self);
        for (size_t got = 0; got < bytes;) {
            const ssize_t read = connection->Expired()
                ? -1
                : httpRead2(connection->m_http, reinterpret_cast<char*>(buffer) + got, bytes - got);
            if (read <= 0)
                return -1;
            got += size_t(read);
        }
        return ssize_t(bytes);
    }
    std::string ConnectionFailure() const
    {
        const int error = httpError(m_http);
        if (error == 0 || error == EPIPE || error == ECONNRESET)
            return Improper(Said(QT_TRANSLATE_NOOP("PrintSpooler", "it closed the connection without an answer")));
        return Improper(
            Said(QT_TRANSLATE_NOOP("PrintSpooler", "the connection failed (%1)"), std::string(std::strerror(error))));
    }
    Response Failed(const std::string& failure)
    {
        if (Expired())
            m_silent = true;
        else
            m_failure = failure;
        return Response(nullptr, &ippDelete);
    }
    // Without a watchdog (no thread can start) only a server that keeps sending outlasts the deadline.
    void StartWatchdog(int socket)
    {
        try {
            m_watchdog = std::jthread([this, socket](std::stop_token stop) {
                std::mutex mutex;
                std::unique_lock lock(mutex);
                std::condition_variable_any().wait_until(lock, stop, m_deadline, [] { return false; });
                if (stop.stop_requested())
                    return;
                m_expired = true;
                shutdown(socket, SHUT_RDWR);
            });
        } catch (const std::system_error&) {
        }
    }

    const Clock::time_point m_deadline;
    http_t* m_http = nullptr;
    bool m_silent = false; // a question, or the connection itself, outlasted the deadline
    // Atomic because the watchdog writes it while the asking thread reads it.
    std::atomic<bool> m_expired = false;
    // Not being empty is itself the mark of Reach::Fails.
    std::string m_failure;
    // Not joinable when there was no connection or no thread could start.
    std::jthread m_watchdog;
};

std::string QueueUri(const std::string& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", UsersAddress().port,
        "/printers/%s", queue.c_str());
    return uri;
}

// A request of operation from this process's user; the spooler wants its operation attributes first.
ipp_t* NewRequest(ipp_op_t operation, const std::string& queue = {})
{
    ipp_t* request = ippNewRequest(operation);
    if (!queue.empty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

Response QueueAttributes(Connection& connection, const std::string& queue, std::initializer_list<const char*> names)
{
    ipp_t* request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    const std::vector<const char*> requested(names);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(requested.size()), nullptr,
        requested.data());
    return connection.Ask(request);
}

// The size lies two collections deep, and any level may be missing; the millimetres then stay 0,
// which means unknown. A4 arrives as 21000 by 29700 and becomes 210 by 297.
void MediaSize(ipp_t* response, PrintSpooler::QueueDefaults& defaults)
{
    ipp_attribute_t* media = ippFindAttribute(response, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
    ipp_t* size = nullptr;
    if (ipp_attribute_t* sizeAttribute
        = media ? ippFindAttribute(ippGetCollection(media, 0), "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr)
        size = ippGetCollection(sizeAttribute, 0);
    ipp_attribute_t* width = size ? ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER) : nullptr;
    ipp_attribute_t* height = size ? ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER) : nullptr;
    if (width && height) { // hundredths of millimetres
        defaults.widthMm = ippGetInteger(width, 0) / 100.0;
        defaults.heightMm = ippGetInteger(height, 0) / 100.0;
    }
}

void Resolution(ipp_t* response, PrintSpooler::QueueDefaults& defaults)
{
    ipp_attribute_t* resolution = ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION);
    if (!resolution)
        return;
    int yres = 0;
    ipp_res_t units {};
    const int xres = ippGetResolution(resolution, 0, &yres, &units);
    // The horizontal value stands for both directions. 118 dots per centimetre give 299.72, which
    // the added 0.5 rounds to 300 dpi where the bare cast would give 299.
    defaults.dpi = units == IPP_RES_PER_CM ? int(xres * 2.54 + 0.5) : xres;
}

// Uses a connection, and so a deadline, of its own, because sending the document may have used up
// the first. No answer counts as not stopped.
bool QueueStopped(const std::string& queue)
{
    Connection connection;
    const Response response = QueueAttributes(connection, queue, { "printer-state" });
    ipp_attribute_t* state = response ? ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM) : nullptr;
    return state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
}

// The first value of a name attribute of response; none when it has none.
const char* NameIn(ipp_t* response, const char* attribute)
{
    // The text belongs to response, so it must be copied while the response lives, as ListQueues
    // does.
    ipp_attribute_t* name = response ? ippFindAttribute(response, attribute, IPP_TAG_NAME) : nullptr;
    return name ? ippGetString(name, 0, nullptr) : nullptr;
}

const char* TextIn(ipp_t* response, const char* attribute)
{
    ipp_attribute_t* text = ippFindAttribute(response, attribute, IPP_TAG_TEXT);
    return text ? ippGetString(text, 0, nullptr) : nullptr;
}

} // namespace

// The setting can only shorten the wait: "200" gives 200 ms, while "9000", "0", a negative number
// or text without a number gives the full 5 seconds.
std::chrono::milliseconds PrintSpooler::AnswerTime()
{
    constexpr std::chrono::milliseconds kAnswerTime { 5000 };
    const char* setting = std::getenv("DAPPLIX_SPOOLER_WAIT_MS");
    const long milliseconds = setting ? std::strtol(setting, nullptr, 10) : 0;
    return milliseconds > 0 && milliseconds < kAnswerTime.count() ? std::chrono::milliseconds(milliseconds)
                                                                  : kAnswerTime;
}

PrintSpooler::Question::Question()
{
    if (openQuestions++ == 0)
        questionEnds = (Clock::now() + AnswerTime()).time_since_epoch().count();
}

PrintSpooler::Question::~Question()
{
    if (--openQuestions == 0)
        questionEnds = 0;
}

bool PrintSpooler::Question::Expired() const
{
    return Clock::now().time_since_epoch().count() >= questionEnds;
}

// A host that names a port itself ("127.0.0.1:abc", which the library does not read as one) is
// shown as the user wrote it.
std::string PrintSpooler::Server()
{
    const Address& address = UsersAddress();
    const bool bNamesPort = address.host.find(':') != std::string::npos && !address.host.starts_with('[');
    return address.host.starts_with('/') || bNamesPort ? address.host
                                                       : address.host + ":" + std::to_string(address.port);
}

std::string PrintSpooler::LateProblem()
{
    std::ostringstream seconds;
    seconds << AnswerTime().count() / 1000.0;
    return Said(QT_TRANSLATE_NOOP("PrintSpooler", "did not answer within %1 seconds"), seconds.str());
}

bool PrintSpooler::IsLocal()
{
    const Address& address = UsersAddress();
    return address.host.starts_with('/') || (address.host == kLocalHost && address.port == IPP_PORT)
        || address.host == kLocalSocket;
}

void PrintSpooler::Bypass(bool bypass)
{
    cupsSetServer(nullptr);
    UsersAddress() = { cupsServer(), ippPort() };
    SpoolerRelay* relay = Relay();
    if (bypass || !relay) {
        cupsSetServer(bypass ? kNowhere : nullptr);
        return;
    }
    relay->Forward(UsersAddress().host, UsersAddress().port);
    cupsSetServer(relay->Socket().c_str());
}

// Asked on the one connection, not through the library's list of destinations, which opens
// connections of its own that nothing bounds.
PrintSpooler::Queues PrintSpooler::ListQueues()
{
    Connection connection;
    ipp_t* request = NewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    const Response printers = connection.Ask(request);
    const Response fallback = connection.Ask(NewRequest(IPP_OP_CUPS_GET_DEFAULT));
    Queues queues { connection.Reach(), {}, {}, connection.Problem() };
    if (queues.reach != Reach::Answers)
        return queues;
    for (ipp_attribute_t* name = ippFindAttribute(printers.get(), "printer-name", IPP_TAG_NAME); name;
         name = ippFindNextAttribute(printers.get(), "printer-name", IPP_TAG_NAME))
        queues.names.emplace_back(ippGetString(name, 0, nullptr));
    if (const char* name = NameIn(fallback.get(), "printer-name"))
        queues.defaultName = name;
    return queues;
}

// None when the spooler did not answer or refused. A queue that answers without these attributes
// gives zeros instead.
std::optional<PrintSpooler::QueueDefaults> PrintSpooler::DefaultsOf(const std::string& queue)
{
    Connection connection;
    const Response response = QueueAttributes(connection, queue, { "media-col-default", "printer-resolution-default" });
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    QueueDefaults defaults;
    MediaSize(response.get(), defaults);
    Resolution(response.get(), defaults);
    return defaults;
}

Result<PrintSpooler::Job, std::string> PrintSpooler::Submit(
    const std::string& queue, const std::string& title, std::string_view pdf, const JobOptions& options)
{
    using Submitted = Result<Job, std::string>;
    Connection connection;
    ipp_t* request = NewRequest(IPP_OP_PRINT_JOB, queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    cups_option_t* cupsOptions = nullptr;
    int optionCount = 0;
    for (const auto& [name, value] : options)
        optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &cupsOptions);
    cupsEncodeOptions2(request, optionCount, cupsOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, optionCount, cupsOptions, IPP_TAG_JOB);
    cupsFreeOptions(optionCount, cupsOptions);
    const Response answer = connection.Ask(request, pdf);
    if (!answer)
        return Submitted::Failure(connection.Error());
    if (const ipp_status_t status = ippGetStatusCode(answer.get()); status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const char* message = TextIn(answer.get(), "status-message");
        return Submitted::Failure(message ? message : ippErrorString(status));
    }
    ipp_attribute_t* id = ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER);
    if (!id)
        return Submitted::Failure(connection.Error());
    return Job { ippGetInteger(id, 0), QueueStopped(queue) };
}
