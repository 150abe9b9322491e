#pragma once
// Tasks › 测试整个周期: the summary of both demonstrations from every starting state of the
// generator, worked out off the window's thread by one walk over the cycle. The frame's message
// pane shows how far it is; Esc stops it and keeps the picture shown before; once it is done the
// document shows the verdict.
#include "engine/CDapplixDoc.h"
#include "engine/Lcg24.h"
#include "engine/SweepSummary.h"
#include "platform/ui/CFrameWnd.h"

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
    WholePeriodTask(CFrameWnd& frame, CDapplixDoc& document);
    // Stops the walk, if it still runs, and waits for it.
    ~WholePeriodTask();
    WholePeriodTask(const WholePeriodTask&) = delete;
    WholePeriodTask& operator=(const WholePeriodTask&) = delete;

    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Check();

    CFrameWnd& m_frame;
    CDapplixDoc& m_document;
    std::atomic<bool> m_stop = false;
    std::atomic<double> m_share = 0;
    std::atomic<bool> m_finished = false;
    std::optional<SweepSummary> m_summary; // written by the walk's thread before m_finished
    QTimer m_timer;
    QPointer<QShortcut> m_cancel; // the window's child: gone with the window

    std::thread m_thread;
};
