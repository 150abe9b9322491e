#include "platform/ui/PrintSpooler.h"

#include <cups/cups.h>

#include <memory>

namespace {

// One connection to the spooler whose every wait ends after PrintSpooler::kAnswerTime.
class Connection {
public:
    Connection()
    {
        const int msec = int(std::chrono::milliseconds(PrintSpooler::kAnswerTime).count());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr);
        if (m_http)
            httpSetTimeout(m_http, double(PrintSpooler::kAnswerTime.count()), GiveUp, this);
    }
    ~Connection()
    {
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* Http() const { return m_http; }
    bool TimedOut() const { return m_timedOut; }
    // Why the last request failed, in the words a user reads.
    std::string Error() const
    {
        if (!m_http)
            return "the print spooler at " + PrintSpooler::Server() + " cannot be reached";
        if (m_timedOut)
            return PrintSpooler::SilenceMessage();
        return cupsLastErrorString();
    }

private:
    static int GiveUp(http_t*, void* self)
    {
        static_cast<Connection*>(self)->m_timedOut = true;
        return 0;
    }

    http_t* m_http = nullptr;
    bool m_timedOut = false;
};

bool Succeeded()
{
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string QueueUri(const std::string& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s", queue.c_str());
    return uri;
}

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

Response QueueAttributes(Connection& connection, const std::string& queue, std::initializer_list<const char*> names)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).c_str());
    const std::vector<const char*> requested(names);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(requested.size()), nullptr,
        requested.data());
    return Response(cupsDoRequest(connection.Http(), request, "/"), &ippDelete);
}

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
    defaults.dpi = units == IPP_RES_PER_CM ? int(xres * 2.54 + 0.5) : xres;
}

bool QueueStopped(Connection& connection, const std::string& queue)
{
    const Response response = QueueAttributes(connection, queue, { "printer-state" });
    ipp_attribute_t* state = response ? ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM) : nullptr;
    return state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
}

// Sends the document of a created job; fails when the spooler did not take all of it.
Result<void, std::string> SendDocument(
    Connection& connection, const std::string& queue, int job, const std::string& title, std::string_view pdf)
{
    using Sent = Result<void, std::string>;
    if (cupsStartDocument(connection.Http(), queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return Sent::Failure(connection.Error());
    constexpr size_t kChunk = 64 * 1024;
    for (size_t at = 0; at < pdf.size(); at += kChunk) {
        const std::string_view chunk = pdf.substr(at, kChunk);
        if (cupsWriteRequestData(connection.Http(), chunk.data(), chunk.size()) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(connection.Http(), queue.c_str());
            return Sent::Failure(connection.Error());
        }
    }
    cupsFinishDocument(connection.Http(), queue.c_str());
    if (!Succeeded())
        return Sent::Failure(connection.Error());
    return {};
}

} // namespace

std::string PrintSpooler::Server()
{
    const std::string server = cupsServer();
    return server.starts_with('/') ? server : server + ":" + std::to_string(ippPort());
}

// Asked on the one connection, not through the library's list of destinations, which opens
// connections of its own that nothing bounds.
std::string PrintSpooler::SilenceMessage()
{
    return "the print spooler at " + Server() + " did not answer within " + std::to_string(kAnswerTime.count())
        + " seconds";
}

PrintSpooler::Queues PrintSpooler::ListQueues()
{
    Queues queues;
    Connection connection;
    if (!connection.Http())
        return queues;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    const Response printers(cupsDoRequest(connection.Http(), request, "/"), &ippDelete);
    if (connection.TimedOut()) {
        queues.reach = Reach::Silent;
        return queues;
    }
    queues.reach = Reach::Answers;
    for (ipp_attribute_t* name = printers ? ippFindAttribute(printers.get(), "printer-name", IPP_TAG_NAME) : nullptr;
         name; name = ippFindNextAttribute(printers.get(), "printer-name", IPP_TAG_NAME))
        queues.names.emplace_back(ippGetString(name, 0, nullptr));
    const Response fallback(cupsDoRequest(connection.Http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"), &ippDelete);
    if (ipp_attribute_t* name = fallback ? ippFindAttribute(fallback.get(), "printer-name", IPP_TAG_NAME) : nullptr)
        queues.defaultName = ippGetString(name, 0, nullptr);
    if (connection.TimedOut())
        queues.reach = Reach::Silent;
    return queues;
}

std::optional<PrintSpooler::QueueDefaults> PrintSpooler::DefaultsOf(const std::string& queue)
{
    Connection connection;
    if (!connection.Http())
        return std::nullopt;
    const Response response = QueueAttributes(connection, queue, { "media-col-default", "printer-resolution-default" });
    if (!response || !Succeeded())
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
    if (!connection.Http())
        return Submitted::Failure(connection.Error());
    cups_option_t* cupsOptions = nullptr;
    int optionCount = 0;
    for (const auto& [name, value] : options)
        optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &cupsOptions);
    job.id = cupsCreateJob(connection.Http(), queue.c_str(), title.c_str(), optionCount, cupsOptions);
    cupsFreeOptions(optionCount, cupsOptions);
    if (job.id == 0)
        return Submitted::Failure(connection.Error());
    const Result<void, std::string> sent = SendDocument(connection, queue, job.id, title, pdf);
    if (!sent.Succeeded()) {
        cupsCancelJob2(connection.Http(), queue.c_str(), job.id, 1);
        return Submitted::Failure(sent.Error());
    }
    job.held = QueueStopped(connection, queue);
    return job;
}
