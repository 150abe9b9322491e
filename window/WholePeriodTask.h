#pragma once
// Tasks › 测试整个周期: the summary of both demonstrations from every starting state of the
// generator, worked out off the window's thread by one walk over the cycle. A progress indicator in
// the status bar shows how far it is; Esc stops it and keeps the picture shown before, and so does
// any change of the document meanwhile (another demonstration, File › New, File › Open), so that
// the verdict never replaces a picture chosen since. Once it is done the document shows the
// verdict, as soon as no dialog is open: a preview or a print keeps the picture it was opened with.
#include "engine/CDapplixDoc.h"
#include "engine/Lcg24.h"
#include "engine/SweepSummary.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CStatusBar.h"

#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

class WholePeriodTask {
public:
    static constexpr std::uint64_t kLastSeed = Lcg24::kPeriod - 1;

    // Starts at once.
    WholePeriodTask(CFrameWnd& frame, CStatusBar& statusBar, CDapplixDoc& document);
    // Stops the walk, if it still runs, and waits for it.
    ~WholePeriodTask();
    WholePeriodTask(const WholePeriodTask&) = delete;
    WholePeriodTask& operator=(const WholePeriodTask&) = delete;

    // Until the verdict is shown, or the walk is stopped.
    bool IsRunning() const { return m_thread.joinable() && !m_stop; }
    // Once the walk's thread has ended and nothing of it is left to show.
    bool IsOver() const { return !m_thread.joinable(); }

private:
    void Check();
    void ShowProgress();
    // Asks the walk to stop, says why, and leaves the picture as it is.
    void Stop(const QString& message);

    CFrameWnd& m_frame;
    CStatusBar& m_statusBar;
    CDapplixDoc& m_document;
    const std::uint64_t m_documentChanges; // the document's count when the walk began
    std::atomic<bool> m_stop = false;
    std::atomic<double> m_share = 0;
    std::atomic<bool> m_finished = false;
    std::optional<SweepSummary> m_summary; // written by the walk's thread before m_finished
    QTimer m_timer;
    QPointer<QShortcut> m_cancel; // the window's child: gone with the window

    std::thread m_thread;
};
