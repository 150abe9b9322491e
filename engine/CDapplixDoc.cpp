#include "engine/CDapplixDoc.h"

#include "engine/Commands.h"
#include "engine/Lcg24.h"

#include <algorithm>
#include <ctime>

IMPLEMENT_DYNCREATE(CDapplixDoc, CDocument)

BEGIN_MESSAGE_MAP(CDapplixDoc, CDocument)
    ON_COMMAND(ID_TASK_RANDOM_TEST, &CDapplixDoc::OnTaskRandomTest)
    ON_COMMAND(ID_TASK_LASVEGAS, &CDapplixDoc::OnTaskLasVegas)
END_MESSAGE_MAP()

CDapplixDoc::CDapplixDoc()
    : m_clock([] { return static_cast<std::uint64_t>(std::time(nullptr)); })
{
}

BOOL CDapplixDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_strCaption = u"请在任务菜单中选择演示";
    m_nMode = MODE_NONE;
    m_nMaxCount = 1;
    std::ranges::fill(m_nData, 0);
    return TRUE;
}

// The document has no stored content: saving writes nothing and opening reads nothing.
void CDapplixDoc::Serialize(CArchive&) {}

std::uint32_t CDapplixDoc::ReadSeed() const
{
    return static_cast<std::uint32_t>(m_clock());
}

void CDapplixDoc::OnTaskRandomTest()
{
    Lcg24 generator;
    generator.Seed(ReadSeed());
    std::ranges::fill(m_nData, 0);
    for (int i = 0; i < kDraws; ++i) {
        const int count = ++m_nData[Lcg24::Bucket(generator.Next())];
        m_nMaxCount = std::max(m_nMaxCount, count);
    }
    m_nMode = MODE_DISTRIBUTION;
    m_strCaption = u"随机序列的分布情况：";
    UpdateAllViews(nullptr);
}

void CDapplixDoc::OnTaskLasVegas()
{
    int total = 0;
    int fewest = -1;
    int most = 0;
    Lcg24 generator;
    generator.Seed(ReadSeed());
    for (int trial = 0; trial < kTrials; ++trial) {
        int attempts = 0;
        do {
            std::ranges::fill(m_nData, 0);
            for (int k = 0; k < kGridSide * kGridSide; ++k)
                m_nData[k] = static_cast<int>(Lcg24::Colour(generator.Next()));
            ++attempts;
        } while (!IsColoringValid());
        total += attempts;
        if (fewest > attempts || fewest == -1)
            fewest = attempts;
        most = std::max(most, attempts);
    }
    m_nData[kTotalIndex] = total;
    m_nData[kFewestIndex] = fewest;
    m_nData[kMostIndex] = most;
    m_nMode = MODE_COLORING;
    m_strCaption = u"利用拉斯维加斯随机算法的着色情况(最后一次的情况)：";
    UpdateAllViews(nullptr);
}

// True when no row of the grid is all one colour; columns play no part.
bool CDapplixDoc::IsColoringValid() const
{
    for (int row = 0; row < kGridSide; ++row) {
        const int* cells = &m_nData[row * kGridSide];
        if (std::all_of(cells, cells + kGridSide, [&](int cell) { return cell == cells[0]; }))
            return false;
    }
    return true;
}
