/*
 * Runs the walk on its own thread while a timer on the window's thread polls it. The two share
 * only the atomics and m_summary, which Check reads once m_finished is set; the frame and the
 * document are touched from the window's thread alone.
 */
#include "shell/WholePeriodTask.h"

#include "engine/CycleWalk.h"
#include "engine/Tasks.h"
#include "engine/WorkerThreads.h"

#include <QMainWindow>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

constexpr int kCheckMilliseconds = 100;

// Every seed of one period, with the walks of the demonstrations the whole period includes.
WalkedRange WholePeriod()
{
    WalkedRange range { .first = 0, .last = WholePeriodTask::kLastSeed, .distribution = false, .lasVegas = false };
    // walk is a pointer to a member, so each included task switches on its own flag in the range.
    for (const Task& task : Tasks())
        if (task.summary && task.summary->inWholePeriod)
            range.*task.summary->walk = true;
    return range;
}

} // namespace

WholePeriodTask::WholePeriodTask(CFrameWnd& frame, CDapplixDoc& document) :
    m_frame(frame),
    m_document(document),
    m_cancel(new QShortcut(QKeySequence(Qt::Key_Escape), frame.GetWindow()))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
    QObject::connect(m_cancel, &QShortcut::activated, [this] { m_stop = true; });
    m_timer.start(kCheckMilliseconds);
    m_frame.SetMessageText(QStringLiteral("正在测试整个周期：0%（按Esc键取消）"));
    try {
        m_thread = std::thread([this] {
            m_summary = SummariseByWalk(
                WholePeriod(), UsableCores(), [this](double share) { m_share = share; }, m_stop);
            // Must come last: Check takes it as the sign that m_summary is complete.
            m_finished = true;
        });
    } catch (const std::system_error&) {
        // With no thread started, m_thread is not joinable and IsRunning is false.
        m_timer.stop();
        m_frame.SetMessageText(QStringLiteral("系统无法为测试整个周期启动线程"));
    }
}

WholePeriodTask::~WholePeriodTask()
{
    // Set before the join, which would otherwise wait for the full walk.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // Null if the window has already deleted the shortcut, and then this does nothing.
    delete m_cancel;
}

void WholePeriodTask::Check()
{
    if (!m_frame.GetWindow()) { // the window closed: nothing is left to show the verdict
        m_stop = true;
        m_timer.stop();
        return;
    }
    if (!m_finished) {
        const int percent = static_cast<int>(std::floor(m_share * 100));
        m_frame.SetMessageText(QStringLiteral("正在测试整个周期：%1%（按Esc键取消）").arg(percent));
        return;
    }
    m_timer.stop();
    m_cancel->setEnabled(false);
    // The thread has only to return by now, so this hardly waits; it also makes IsRunning false.
    m_thread.join();
    // The summary decides, not m_stop: an Esc that comes after the walk is complete still gets the
    // verdict.
    if (m_summary) {
        m_document.ShowVerdict(*m_summary, 0, kLastSeed);
        m_frame.OnStatusTip(QString());
    } else {
        m_frame.SetMessageText(QStringLiteral("已取消测试整个周期"));
    }
}
