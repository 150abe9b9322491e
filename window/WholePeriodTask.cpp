#include "window/WholePeriodTask.h"

#include "engine/CycleWalk.h"
#include "engine/Tasks.h"
#include "engine/WorkerThreads.h"

#include <QApplication>
#include <QMainWindow>

#include <cmath>
#include <system_error>

namespace {

constexpr int kCheckMilliseconds = 100;
const QString kRunning = QStringLiteral("正在测试整个周期（按Esc键取消）");

// Every seed of one period, with the walks of the demonstrations the whole period includes.
WalkedRange WholePeriod()
{
    WalkedRange range { .first = 0, .last = WholePeriodTask::kLastSeed, .distribution = false, .lasVegas = false };
    for (const Task& task : Tasks())
        if (task.summary && task.summary->inWholePeriod)
            range.*task.summary->walk = true;
    return range;
}

} // namespace

WholePeriodTask::WholePeriodTask(CFrameWnd& frame, CStatusBar& statusBar, CDapplixDoc& document) :
    m_frame(frame),
    m_statusBar(statusBar),
    m_document(document),
    m_documentChanges(document.ChangeCount()),
    m_cancel(new QShortcut(QKeySequence(Qt::Key_Escape), frame.GetWindow()))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
    QObject::connect(m_cancel, &QShortcut::activated, [this] { Stop(QStringLiteral("已取消测试整个周期")); });
    m_timer.start(kCheckMilliseconds);
    ShowProgress();
    try {
        m_thread = std::thread([this] {
            m_summary = SummariseByWalk(
                WholePeriod(), UsableCores(), [this](double share) { m_share = share; }, m_stop);
            m_finished = true;
        });
    } catch (const std::system_error&) {
        m_timer.stop();
        m_statusBar.HideProgress();
        m_frame.SetMessageText(QStringLiteral("系统无法为测试整个周期启动线程"));
    }
}

WholePeriodTask::~WholePeriodTask()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    delete m_cancel;
}

void WholePeriodTask::Check()
{
    if (!m_frame.GetWindow()) { // the window closed: nothing is left to show the verdict
        m_stop = true;
        m_timer.stop();
        return;
    }
    if (m_stop) { // what it stopped for is said: only the walk's end is waited for
        if (m_finished) {
            m_timer.stop();
            m_thread.join();
        }
        return;
    }
    if (m_document.ChangeCount() != m_documentChanges) {
        Stop(QStringLiteral("测试整个周期已停止：文档已更改"));
        return;
    }
    if (!m_finished) {
        ShowProgress();
        return;
    }
    m_statusBar.HideProgress();
    // An open dialog may show the document, as a preview or a print does: it keeps what it shows.
    if (QApplication::activeModalWidget()) {
        m_frame.SetMessageText(QStringLiteral("测试整个周期已完成：关闭对话框后显示结果"));
        return;
    }
    m_timer.stop();
    m_cancel->setEnabled(false);
    m_thread.join();
    m_document.ShowVerdict(*m_summary, 0, kLastSeed);
    m_frame.OnStatusTip(QString());
}

// The message stays while a menu is open, where the pane shows the prompt of its item.
void WholePeriodTask::ShowProgress()
{
    m_statusBar.ShowProgress(QStringLiteral("测试整个周期"), static_cast<int>(std::floor(m_share * 100)));
    if (!QApplication::activePopupWidget())
        m_frame.SetMessageText(kRunning);
}

void WholePeriodTask::Stop(const QString& message)
{
    if (!IsRunning())
        return;
    m_stop = true;
    m_cancel->setEnabled(false);
    m_statusBar.HideProgress();
    m_frame.SetMessageText(message);
}
