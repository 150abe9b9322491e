/*
 * Runs a CUPS scheduler whose configuration, spool, logs and socket lie in one folder of its own,
 * and reads back what was printed through it. Start configures the folder once, launches cupsd,
 * waits until it answers and adds the queues; StartForThisProcess also points this process's
 * CUPS_SERVER at the socket until the destructor undoes that. Command-line clients go through
 * Finished, while Jobs and MediaOf ask the scheduler over a libcups connection. After Stop, Start
 * can bring the same spooler back with its queues.
 */
#include "tests/support/PrivateSpooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Limits each wait by itself, in milliseconds: a start that uses up several of them can take
// longer than 30 seconds.
constexpr int kWaitMs = 30000;
const char* const kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// Where cups-pdf leaves its own copy of a job: the PDF folder in the home of the job's user.
QDir CupsPdfOutput()
{
    const passwd* user = getpwuid(getuid());
    return QDir(QString::fromLocal8Bit(user ? user->pw_dir : "/") + "/PDF");
}

http_t* Connect(const QString& socket)
{
    // A host name that begins with '/' is taken by libcups as a Unix socket's path, so the port
    // plays no part. The result is null when nothing listens; otherwise the caller closes it.
    return httpConnect2(
        socket.toLocal8Bit().constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, kWaitMs, nullptr);
}

} // namespace

// Files already in the output folder are noted before any job runs, so that the destructor removes
// only names that appeared since.
PrivateSpooler::PrivateSpooler() : m_outputBefore(CupsPdfOutput().entryList(QDir::Files)) {}

PrivateSpooler::~PrivateSpooler()
{
    // A variable that was set goes back to its old value, even an empty one; one that was not set
    // is removed again.
    if (m_servesThisProcess && m_serverBefore)
        qputenv("CUPS_SERVER", *m_serverBefore);
    else if (m_servesThisProcess)
        qunsetenv("CUPS_SERVER");
    // The scheduler ends before the folder is listed, so that it starts no further job whose
    // output the listing would miss.
    Stop();
    const QDir output = CupsPdfOutput();
    for (const QString& name : output.entryList(QDir::Files))
        if (!m_outputBefore.contains(name))
            QFile::remove(output.filePath(name));
}

std::string PrivateSpooler::WhyNot()
{
    if (geteuid() != 0)
        return "the cups-pdf backend runs only under a scheduler started as root";
    // With folders given, findExecutable looks only there and not in PATH, so the sbin programs
    // are found whatever PATH holds.
    for (const char* program : { "cupsd", "lpadmin", "cupsreject", "pdfimages", "pdfinfo" })
        if (QStandardPaths::findExecutable(program, { "/usr/sbin", "/usr/bin", "/sbin", "/bin" }).isEmpty())
            return std::string(program) + " is not installed (scripts/packages-test.txt lists its package)";
    if (!QFile::exists(kPpd) || !QFile::exists("/usr/lib/cups/backend/cups-pdf"))
        return "the cups-pdf driver is not installed (printer-driver-cups-pdf)";
    return {};
}

QString PrivateSpooler::Path(const QString& name) const
{
    return m_folder.filePath(name);
}

QString PrivateSpooler::Socket() const
{
    return Path("cups.sock");
}

// The filters run as the spooler's own user, which must reach the spool and temporary folders.
void PrivateSpooler::WriteConfiguration() const
{
    for (const char* folder : { "spool/tmp", "cache", "state", "log", "ppd" })
        QDir().mkpath(Path(folder));
    QFile::setPermissions(m_folder.path(), QFile::permissions(m_folder.path()) | QFile::ExeOther | QFile::ReadOther);
    // Qt's permissions take one hex digit each for owner, user, group and other; 7 is read, write
    // and execute, so this is chmod 0777.
    QFile::setPermissions(Path("spool/tmp"), QFileDevice::Permissions(0x7777));
    QFile scheduler(Path("cupsd.conf"));
    scheduler.open(QIODevice::WriteOnly);
    // The socket is the only Listen address, so the scheduler opens no network port.
    scheduler.write(QStringLiteral("Listen %1\nLogLevel warn\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                   "Browsing No\nWebInterface No\nDefaultAuthType None\n"
                                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   // Every job's name is shown to every asker, as a test reads it.
                                   "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                                   "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                   "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                        .arg(Socket())
                        .toLocal8Bit());
    QFile files(Path("cups-files.conf"));
    files.open(QIODevice::WriteOnly);
    // One arg() call fills every %1, which puts all these paths under the same folder.
    files.write(QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                               "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                               "PageLog %1/log/page_log\nPrintcap %1/printcap\nFileDevice No\n")
                    .arg(m_folder.path())
                    .toLocal8Bit());
}

bool PrivateSpooler::StartForThisProcess()
{
    if (!Start())
        return false;
    // Only the first start saves the old value. On a restart CUPS_SERVER already names this
    // spooler's socket, and saving that would make the destructor restore the wrong server.
    if (!m_servesThisProcess && qEnvironmentVariableIsSet("CUPS_SERVER"))
        m_serverBefore = qgetenv("CUPS_SERVER");
    m_servesThisProcess = true;
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
    return true;
}

bool PrivateSpooler::Start()
{
    // The configuration file doubles as the mark of a folder already set up: a restart finds it,
    // and the scheduler reads its queues back from ServerRoot.
    const bool first = !QFile::exists(Path("cupsd.conf"));
    if (first)
        WriteConfiguration();
    // An earlier scheduler must have been stopped by now, as its pointer is replaced here. With -f
    // cupsd stays in the foreground, so this QProcess remains the handle Stop ends it by.
    m_scheduler = new QProcess;
    m_scheduler->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_scheduler->start("cupsd", { "-f", "-c", Path("cupsd.conf"), "-s", Path("cups-files.conf") });
    if (!m_scheduler->waitForStarted(kWaitMs))
        return false;
    const QDeadlineTimer deadline(kWaitMs);
    // A started process is not yet a listening one, and lpadmin needs an answer, so lpstat asks
    // again every 20 ms.
    while (!Answers())
        if (deadline.hasExpired() || m_scheduler->state() != QProcess::Running)
            return false;
        else
            QThread::msleep(20);
    if (!first)
        return true;
    // Behind -p, -E enables the queue and lets it accept jobs; in front of it, it would ask for
    // encryption. Both queues share one backend and driver and differ in their defaults; PDF
    // becomes the default queue.
    return Run("lpadmin", { "-p", "PDF", "-E", "-v", "cups-pdf:/", "-P", kPpd })
        && Run("lpadmin",
            { "-p", "Letter", "-E", "-v", "cups-pdf:/", "-P", kPpd, "-o", "PageSize=Letter", "-o",
                "Resolution=150dpi" })
        && Run("lpadmin", { "-d", "PDF" });
}

bool PrivateSpooler::AddQueueRefusingPdf(const QString& name) const
{
    // The driver's only cupsFilter2 line names image/x-bitmap, so PDF is not among the formats
    // this printer takes.
    QFile driver(Path(name + ".ppd"));
    driver.open(QIODevice::WriteOnly);
    driver.write(R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "BITMAPS.PPD"
*Manufacturer: "Tests"
*Product: "(Bitmaps)"
*ModelName: "Bitmaps"
*ShortNickName: "Bitmaps"
*NickName: "Bitmaps only"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "image/x-bitmap image/x-bitmap 0 -"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultPageRegion: A4
*PageRegion A4/A4: ""
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)PPD");
    // Closing flushes the buffered text, so that lpadmin reads a whole file.
    driver.close();
    return Run("lpadmin", { "-p", name, "-E", "-v", "cups-pdf:/", "-P", driver.fileName() });
}

bool PrivateSpooler::Answers() const
{
    QProcess client;
    return Finished(client, "lpstat", { "-r" }) && client.readAllStandardOutput() == "scheduler is running\n";
}

// Sets CUPS_SERVER for the child alone, so clients reach this spooler even after a plain Start.
// True means the program ran to its end; its exit code is left to Run, and Answers goes by the
// printed text.
bool PrivateSpooler::Finished(QProcess& client, const QString& program, const QStringList& arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", Socket());
    client.setProcessEnvironment(environment);
    client.start(program, arguments);
    return client.waitForFinished(kWaitMs) && client.exitStatus() == QProcess::NormalExit;
}

// Does nothing when no scheduler runs, so the destructor may call it after a test already has.
void PrivateSpooler::Stop()
{
    if (!m_scheduler)
        return;
    m_scheduler->terminate();
    if (!m_scheduler->waitForFinished(kWaitMs))
        m_scheduler->kill();
    m_scheduler->waitForFinished(kWaitMs);
    delete m_scheduler;
    m_scheduler = nullptr;
}

bool PrivateSpooler::Run(const QString& program, const QStringList& arguments) const
{
    QProcess client;
    return Finished(client, program, arguments) && client.exitCode() == 0;
}

// Polls until no job is being processed or the time is up, and returns the last reading either
// way. With job 1 completed and job 2 pending, it returns at once, or goes on waiting if
// bWaitForPending is set. No connection counts as no jobs.
std::vector<PrivateSpooler::Job> PrivateSpooler::Jobs(bool bWaitForPending) const
{
    std::vector<Job> jobs;
    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        http_t* http = Connect(Socket());
        cups_job_t* found = nullptr;
        const int count = http ? cupsGetJobs2(http, &found, nullptr, 0, CUPS_WHICHJOBS_ALL) : 0;
        // Each round reads all jobs anew; without this they would be listed once per round.
        jobs.clear();
        bool printing = false;
        for (int i = 0; i < count; ++i) {
            jobs.push_back({ found[i].id, found[i].dest, found[i].title ? found[i].title : "", found[i].state });
            printing = printing || found[i].state == IPP_JSTATE_PROCESSING
                || (bWaitForPending && found[i].state == IPP_JSTATE_PENDING);
        }
        cupsFreeJobs(count, found);
        if (http)
            httpClose(http);
        if (!printing || deadline.hasExpired())
            return jobs;
        QThread::msleep(50);
    }
}

// Job 7's first document is spool/d00007-001; PreserveJobFiles keeps it there after printing.
QString PrivateSpooler::DocumentOf(int id) const
{
    return Path(QString::asprintf("spool/d%05d-001", id));
}

// Empty when the scheduler cannot be reached, gives no answer or names no media for the job.
std::string PrivateSpooler::MediaOf(int id) const
{
    http_t* http = Connect(Socket());
    if (!http)
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
        QStringLiteral("ipp://localhost/jobs/%1").arg(id).toLatin1().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media");
    // cupsDoRequest frees the request itself, so only the response is deleted below.
    ipp_t* response = cupsDoRequest(http, request, "/");
    ipp_attribute_t* media = response ? ippFindAttribute(response, "media", IPP_TAG_ZERO) : nullptr;
    const char* value = media ? ippGetString(media, 0, nullptr) : nullptr;
    // Copied now because value points into the response, which is about to be deleted.
    std::string paper = value ? value : "";
    ippDelete(response);
    httpClose(http);
    return paper;
}
