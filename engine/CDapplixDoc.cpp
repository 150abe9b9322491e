#include "engine/CDapplixDoc.h"

#include "engine/Commands.h"
#include "engine/Demonstrations.h"
#include "engine/Tasks.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

// Assigning a caption from a string kept here reuses the caption's storage instead of building a
// new string each command.
const CString kDistributionCaption = u"随机序列的分布情况：";
const CString kColouringCaption = u"利用拉斯维加斯随机算法的着色情况(最后一次的情况)：";

} // namespace

IMPLEMENT_DYNCREATE(CDapplixDoc, CDocument)

// The message map holds a row for each task the document handles, as the task table declares it:
// the command enables its menu item as any handler does.
const AFX_MSGMAP* CDapplixDoc::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CDapplixDoc::GetThisMessageMap()
{
    static const std::vector<AFX_MSGMAP_ENTRY> entries = [] {
        std::vector<AFX_MSGMAP_ENTRY> rows;
        for (const Task& task : Tasks())
            if (task.show)
                rows.push_back({ WM_COMMAND, CN_COMMAND, task.command, task.command, AfxSig_vw,
                    reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(UINT)>(&CDapplixDoc::OnTask)) });
        rows.push_back({ 0, 0, 0, 0, AfxSig_end, nullptr });
        return rows;
    }();
    static const AFX_MSGMAP map = { &CDocument::GetThisMessageMap, entries.data() };
    return &map;
}

CDapplixDoc::CDapplixDoc() : m_clock([] { return static_cast<std::uint64_t>(std::time(nullptr)); }) {}

BOOL CDapplixDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_strCaption = u"请在任务菜单中选择演示";
    m_nMode = MODE_NONE;
    m_nMaxCount = 1;
    std::ranges::fill(m_nData, 0);
    m_result.reset();
    m_pictureSeed.reset();
    m_verdictDistribution.reset();
    m_verdictLasVegas.reset();
    return TRUE;
}

// The document has no stored content: saving writes nothing and opening reads nothing.
void CDapplixDoc::Serialize(CArchive&) {}

std::uint64_t CDapplixDoc::ReadSeed()
{
    m_pictureSeed = m_chosenSeed ? *m_chosenSeed : m_clock();
    return *m_pictureSeed;
}

// Only the reading's low 32 bits seed the program's own generator.
std::uint32_t CDapplixDoc::ReadProgramSeed()
{
    return static_cast<std::uint32_t>(ReadSeed());
}

void CDapplixDoc::OnTask(UINT command)
{
    TaskByCommand(command)->show(*this);
}

void CDapplixDoc::OnTaskRandomTest()
{
    const std::array<int, kBuckets> counts = CountDistribution(ReadProgramSeed());
    std::ranges::copy(counts, m_nData);
    // Counts only grow while they are drawn, so the largest count seen during the draws is the
    // largest final count.
    m_nMaxCount = std::max(m_nMaxCount, *std::ranges::max_element(counts));
    m_result.reset();
    m_nMode = MODE_DISTRIBUTION;
    m_strCaption = kDistributionCaption;
    UpdateAllViews(nullptr);
}

void CDapplixDoc::OnTaskLasVegas()
{
    const LasVegasOutcome outcome = ColourByLasVegas(ReadProgramSeed());
    std::ranges::fill(m_nData, 0);
    std::ranges::copy(outcome.cells, m_nData);
    m_nData[kTotalIndex] = outcome.total;
    m_nData[kFewestIndex] = outcome.fewest;
    m_nData[kMostIndex] = outcome.most;
    m_result.reset();
    m_nMode = MODE_COLORING;
    m_strCaption = kColouringCaption;
    UpdateAllViews(nullptr);
}

// A demonstration with its own result has nothing in the shared array.
void CDapplixDoc::Show(
    DemonstrationMode mode, const CString& caption, std::unique_ptr<const DemonstrationResult> result)
{
    std::ranges::fill(m_nData, 0);
    m_result = std::move(result);
    m_nMode = mode;
    m_strCaption = caption;
    UpdateAllViews(nullptr);
}

void CDapplixDoc::ShowVerdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last)
{
    m_pictureSeed.reset();
    m_verdictDistribution.reset();
    m_verdictLasVegas.reset();
    if (summary.DistributionSeeds() != 0)
        m_verdictDistribution = summary.Distribution();
    if (summary.LasVegasSeeds() != 0)
        m_verdictLasVegas = summary.LasVegas();
    m_result.reset();
    m_nMode = MODE_VERDICT;
    m_strCaption.Format(u"种子%llu至%llu的整体检验结果：", static_cast<unsigned long long>(first),
        static_cast<unsigned long long>(last));
    UpdateAllViews(nullptr);
}

LasVegasOutcome CDapplixDoc::Colouring() const
{
    LasVegasOutcome outcome { {}, m_nData[kTotalIndex], m_nData[kFewestIndex], m_nData[kMostIndex] };
    std::ranges::copy_n(std::begin(m_nData), kGridCells, outcome.cells.begin());
    return outcome;
}

// True when no row of the grid is all one colour; columns play no part.
bool CDapplixDoc::IsColouringValid() const
{
    for (int row = 0; row < kGridSide; ++row) {
        const int* cells = &m_nData[row * kGridSide];
        if (std::all_of(cells, cells + kGridSide, [&](int cell) { return cell == cells[0]; }))
            return false;
    }
    return true;
}
