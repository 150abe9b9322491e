#pragma once
// A print spooler of the tests' own: a cupsd whose configuration, spool, state and logs live in a
// temporary folder and which listens only on a socket there, so that only a process pointed at
// that socket (CUPS_SERVER) can reach it. It has two cups-pdf queues: "PDF", the default, on its
// driver's A4 paper at 300 dpi, and "Letter", on Letter paper at 150 dpi. It keeps every job's
// document, as the spooler received it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

class QProcess;

class PrivateSpooler {
public:
    PrivateSpooler();
    ~PrivateSpooler();
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Why no spooler of this kind can run here, or empty.
    static std::string WhyNot();
    // Starts the scheduler (again, after Stop, with the same queues and jobs); false when it did
    // not come up.
    bool Start();
    void Stop();
    // Starts the scheduler and sends this process's print calls to it (CUPS_SERVER) until the
    // spooler goes, when the setting before it comes back; false when it did not come up.
    bool StartForThisProcess();
    QString Socket() const;
    // Adds a queue that takes jobs but no PDF document: its driver takes only bitmap pictures.
    bool AddQueueRefusingPdf(const QString& name) const;
    // Runs one of the spooler's client programs (lpadmin, cupsreject, cupsdisable, ...) on it;
    // true when it succeeded.
    bool Run(const QString& program, const QStringList& arguments) const;

    struct Job {
        int id = 0;
        std::string queue;
        std::string title;
        int state = 0; // ipp_jstate_t
    };
    // Every job the spooler knows, finished ones too, waiting first until none is being printed
    // (nor, with bWaitForPending, waits to be).
    std::vector<Job> Jobs(bool bWaitForPending = true) const;
    // The document of job id as the spooler received it.
    QString DocumentOf(int id) const;
    // The paper job id asked for (its "media" attribute), or empty when it named none.
    std::string MediaOf(int id) const;

private:
    void WriteConfiguration() const;
    bool Answers() const;
    // Runs a client program on this spooler in client; true when it ended by itself in time.
    bool Finished(QProcess& client, const QString& program, const QStringList& arguments) const;
    QString Path(const QString& name) const;

    QTemporaryDir m_folder;
    QProcess* m_scheduler = nullptr;
    QStringList m_outputBefore;
    bool m_servesThisProcess = false;
    std::optional<QByteArray> m_serverBefore; // CUPS_SERVER before then, where it was set
};
