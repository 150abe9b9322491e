/*
 * Asks CUPS about its queues and hands it PDF jobs, holding the exchanges to a deadline. Each
 * public question builds a Connection, which opens a socket to the user's spooler, starts a
 * watchdog thread and turns what goes wrong into a Reach and a phrase for the user. Queue lists
 * and attributes go through Connection::Ask, while a job is created and sent by the library's own
 * calls on the Connection's handle. The spooler's address is shared state: Bypass can point the
 * library at a dead address while connections made here still reach the real one.
 */
#include "platform/ui/PrintSpooler.h"

#include <cups/cups.h>

#include <sys/socket.h>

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
    Connection() : m_deadline(Clock::now() + PrintSpooler::AnswerTime())
    {
        const Address& address = UsersAddress();
        // Connecting gets what remains of the deadline, and the questions that follow share
        // whatever it leaves over.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
        m_http = httpConnect2(
            address.host.c_str(), address.port, nullptr, AF_UNSPEC, cupsEncryption(), 1, int(left.count()), nullptr);
        // Without a connection only the clock tells the two cases apart: time used up means
        // Silent, time left means Absent. m_http stays null and no watchdog runs, which the
        // destructor and Ask allow for.
        if (!m_http) {
            m_silent = Expired();
            return;
        }
        // A wait that receives nothing for kWaitSeconds calls KeepWaiting, and its 0 gives the
        // wait up. A server that sends a little in each interval never triggers the call, which is
        // why the watchdog exists as well.
        httpSetTimeout(m_http, kWaitSeconds, KeepWaiting, this);
        StartWatchdog(httpGetFd(m_http));
    }
    ~Connection()
    {
        // The watchdog has to end before the socket is closed: the descriptor's number could be
        // reused afterwards, and a late shutdown would hit something else. The stop request wakes
        // it, so the join does not last until the deadline.
        if (m_watchdog.joinable()) {
            m_watchdog.request_stop();
            m_watchdog.join();
        }
        if (m_http)
            httpClose(m_http);
    }
    // The watchdog and the library's timeout callback hold this object's address, so it must stay
    // where it was built.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* Http() const { return m_http; }
    // How the spooler behaved in the questions asked so far.
    PrintSpooler::Reach Reach() const
    {
        // The recorded troubles come before the look at m_http: m_failure is set while the
        // connection is still open, and a connection attempt that ran out of time leaves m_http
        // null but is Silent, not Absent.
        if (!m_failure.empty())
            return PrintSpooler::Reach::Fails;
        if (m_silent)
            return PrintSpooler::Reach::Silent;
        return m_http ? PrintSpooler::Reach::Answers : PrintSpooler::Reach::Absent;
    }
    // What a spooler that is there did wrong, to follow "the print spooler at SERVER"; empty when
    // it answered properly or is not there at all.
    std::string Problem() const { return ProblemOf(Reach()); }
    // Why the last request failed, in the words a user reads.
    std::string Error() const
    {
        // The library's job calls do not pass through Ask, so a deadline that cut one off is not
        // recorded in m_silent. The clock shows it here, and the user reads of a silent spooler
        // instead of the library's error for a broken socket.
        const PrintSpooler::Reach reach
            = Reach() == PrintSpooler::Reach::Answers && Expired() ? PrintSpooler::Reach::Silent : Reach();
        if (reach == PrintSpooler::Reach::Answers)
            return cupsLastErrorString();
        const std::string problem = reach == PrintSpooler::Reach::Absent ? "cannot be reached" : ProblemOf(reach);
        return "the print spooler at " + PrintSpooler::Server() + " " + problem;
    }

    // Sends request (and frees it) and returns the spooler's answer; none when the exchange
    // failed, and Reach() and Problem() then say how. Asked here rather than through the
    // library's requests, which connect again and again to a server that answers wrongly.
    Response Ask(ipp_t* request)
    {
        // Takes ownership first, so the request is freed on every way out, including the early
        // return below.
        const Response sent(request, &ippDelete);
        // After one failure nothing more is sent, so the first failure remains the one reported
        // and a broken stream is not read again.
        if (!m_http || Reach() != PrintSpooler::Reach::Answers)
            return Response(nullptr, &ippDelete);
        // Has to be added before ippLength() measures the request, or the announced length would
        // not match what ippWrite() sends.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        httpClearFields(m_http);
        httpSetField(m_http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(m_http, ippLength(request));
        // Only IPP_STATE_DATA counts as sent, so this starting value makes a failed httpPost end
        // in the failure branch too.
        ipp_state_t state = IPP_STATE_IDLE;
        if (httpPost(m_http, "/") == 0)
            while ((state = ippWrite(m_http, request)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {}
        if (state != IPP_STATE_DATA)
            return Failed(ConnectionFailure());
        http_status_t status = HTTP_STATUS_CONTINUE;
        // HTTP_STATUS_CONTINUE means that the final status is still to come. The clock ends the
        // loop for a server that repeats it without end; the status is then not OK, and Failed()
        // records the silence.
        while ((status = httpUpdate(m_http)) == HTTP_STATUS_CONTINUE && !Expired()) {}
        if (status == HTTP_STATUS_ERROR)
            return Failed(httpError(m_http) == EINVAL ? "its answer is not HTTP" : ConnectionFailure());
        if (status != HTTP_STATUS_OK)
            return Failed(
                "it answered with HTTP status " + std::to_string(int(status)) + " (" + httpStatus(status) + ")");
        Response answer(ippNew(), &ippDelete);
        // Reading through ReadAnswer puts a look at the deadline before each read. IPP_STATE_DATA
        // marks the end of the attributes.
        while ((state = ippReadIO(this, ReadAnswer, 1, nullptr, answer.get())) != IPP_STATE_DATA)
            if (state == IPP_STATE_ERROR)
                return Failed("its answer is not a print spooler's");
        // Drains what follows the attributes, so that the next question on this connection, such
        // as the second one of ListQueues, does not find it in front of its own answer.
        if (httpGetState(m_http) != HTTP_STATE_WAITING)
            httpFlush(m_http);
        return answer;
    }

private:
    std::string ProblemOf(PrintSpooler::Reach reach) const
    {
        switch (reach) {
        case PrintSpooler::Reach::Silent:
            return "did not answer within " + Seconds(PrintSpooler::AnswerTime()) + " seconds";
        case PrintSpooler::Reach::Fails: return "did not answer properly: " + m_failure;
        case PrintSpooler::Reach::Absent:
        case PrintSpooler::Reach::Answers: break;
        }
        return {};
    }
    // Gives 5 for 5000 ms and 0.25 for 250 ms: a stream drops the trailing zeros that
    // std::to_string would write.
    static std::string Seconds(std::chrono::milliseconds time)
    {
        std::ostringstream text;
        text << time.count() / 1000.0;
        return text.str();
    }
    // The clock counts besides the flag, so the deadline also holds where no watchdog could start.
    bool Expired() const { return m_expired || Clock::now() >= m_deadline; }
    static int KeepWaiting(http_t*, void* self) { return !static_cast<Connection*>(self)->Expired(); }
    // The -1 counts as a read error and ends the parsing with IPP_STATE_ERROR; Failed() then files
    // it as silence, since the deadline has passed.
    static ssize_t ReadAnswer(void* self, ipp_uchar_t* buffer, size_t bytes)
    {
        auto* connection = static_cast<Connection*>(self);
        return connection->Expired() ? -1 : httpRead2(connection->m_http, reinterpret_cast<char*>(buffer), bytes);
    }
    std::string ConnectionFailure() const
    {
        // 0 is an orderly end of the stream, EPIPE and ECONNRESET a peer that went away during a
        // write or a read. Other errors are given in the system's words.
        const int error = httpError(m_http);
        if (error == 0 || error == EPIPE || error == ECONNRESET)
            return "it closed the connection without an answer";
        return std::string("the connection failed (") + std::strerror(error) + ")";
    }
    Response Failed(const std::string& failure)
    {
        // Expiry outranks the given text: once the watchdog has shut the socket, the errors seen
        // are its doing and not the server's. Either way Reach() is no longer Answers, which stops
        // further questions.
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
                // Nothing notifies this condition variable, so it and its mutex can be local. The
                // predicate stays false, so a spurious wakeup waits on, and only the deadline or a
                // stop request ends the wait.
                std::mutex mutex;
                std::unique_lock lock(mutex);
                std::condition_variable_any().wait_until(lock, stop, m_deadline, [] { return false; });
                if (stop.stop_requested())
                    return;
                m_expired = true;
                // A shutdown wakes a thread blocked on the socket but leaves the descriptor open,
                // for httpClose to close later.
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

// The codes up to this one are the successful ones. They belong to the library's last request, so
// look before another request replaces them.
bool Succeeded()
{
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string QueueUri(const std::string& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", UsersAddress().port,
        "/printers/%s", queue.c_str());
    return uri;
}

// Null when the exchange failed. A refusal, for instance of an unknown queue, is a response with
// an error status, so a result that is not null is not yet a success.
Response QueueAttributes(Connection& connection, const std::string& queue, std::initializer_list<const char*> names)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).c_str());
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

// Sends the document of a created job; fails when the spooler did not take all of it.
Result<void, std::string> SendDocument(
    Connection& connection, const std::string& queue, int job, const std::string& title, std::string_view pdf)
{
    using Sent = Result<void, std::string>;
    // The final 1 declares this the job's last document, so the spooler does not wait for another.
    if (cupsStartDocument(connection.Http(), queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return Sent::Failure(connection.Error());
    constexpr size_t kChunk = 64 * 1024;
    // substr shortens the last chunk: 150000 bytes go out as 65536, 65536 and 18928. An empty pdf
    // sends no chunk.
    for (size_t at = 0; at < pdf.size(); at += kChunk) {
        const std::string_view chunk = pdf.substr(at, kChunk);
        if (cupsWriteRequestData(connection.Http(), chunk.data(), chunk.size()) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(connection.Http(), queue.c_str());
            return Sent::Failure(connection.Error());
        }
    }
    cupsFinishDocument(connection.Http(), queue.c_str());
    // Successful writes show only that the bytes left; whether the spooler took the document is
    // known from its reply to the finished request.
    if (!Succeeded())
        return Sent::Failure(connection.Error());
    return {};
}

// The first value of a name attribute of response; none when it has none.
const char* NameIn(ipp_t* response, const char* attribute)
{
    // The text belongs to response, so it must be copied while the response lives, as ListQueues
    // does.
    ipp_attribute_t* name = response ? ippFindAttribute(response, attribute, IPP_TAG_NAME) : nullptr;
    return name ? ippGetString(name, 0, nullptr) : nullptr;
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

std::string PrintSpooler::Server()
{
    const Address& address = UsersAddress();
    return address.host.starts_with('/') ? address.host : address.host + ":" + std::to_string(address.port);
}

void PrintSpooler::Bypass(bool bypass)
{
    // Makes the library go back to the user's settings. Without this, a call during a bypass would
    // store kNowhere as the user's address.
    cupsSetServer(nullptr);
    UsersAddress() = { cupsServer(), ippPort() };
    if (bypass)
        cupsSetServer(kNowhere);
}

// Asked on the one connection, not through the library's list of destinations, which opens
// connections of its own that nothing bounds.
PrintSpooler::Queues PrintSpooler::ListQueues()
{
    Connection connection;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    const Response printers = connection.Ask(request);
    // Sent whatever became of the first question: after a failure Ask returns null at once, so the
    // Reach read below covers both.
    const Response fallback = connection.Ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
    Queues queues { connection.Reach(), {}, {}, connection.Problem() };
    if (queues.reach != Reach::Answers)
        return queues;
    // Reach::Answers means that neither exchange failed, so printers is not null here. Each queue
    // contributes its own printer-name; with no queues the list stays empty.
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
    Job job;
    Connection connection;
    // The library takes a null handle to mean its own default connection, which has no deadline
    // from here.
    if (!connection.Http())
        return Submitted::Failure(connection.Error());
    cups_option_t* cupsOptions = nullptr;
    int optionCount = 0;
    // cupsAddOption may move the array and returns the new count, so both are carried along. A
    // name given twice keeps its later value.
    for (const auto& [name, value] : options)
        optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &cupsOptions);
    job.id = cupsCreateJob(connection.Http(), queue.c_str(), title.c_str(), optionCount, cupsOptions);
    cupsFreeOptions(optionCount, cupsOptions);
    if (job.id == 0)
        return Submitted::Failure(connection.Error());
    const Result<void, std::string> sent = SendDocument(connection, queue, job.id, title, pdf);
    if (!sent.Succeeded()) {
        // The job exists since cupsCreateJob and would stay in the queue without its document; the
        // 1 asks for it to be purged. The message was already taken, so this call cannot change
        // it.
        cupsCancelJob2(connection.Http(), queue.c_str(), job.id, 1);
        return Submitted::Failure(sent.Error());
    }
    job.held = QueueStopped(queue);
    return job;
}
