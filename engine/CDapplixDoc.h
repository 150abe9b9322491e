#pragma once
// The one document: the result of the latest demonstration and the caption the view shows above it.
#include "engine/Demonstrations.h"
#include "engine/SweepSummary.h"
#include "platform/core/CDocument.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

inline constexpr int MODE_NONE = 0;
inline constexpr int MODE_DISTRIBUTION = 1;
inline constexpr int MODE_COLORING = 2;
inline constexpr int MODE_VERDICT = 3; // what a range of seeds shows as a whole

class CDapplixDoc : public CDocument {
    DECLARE_DYNCREATE(CDapplixDoc)
public:
    static constexpr int kDataSize = kBuckets;
    static constexpr int kGridSide = 10;
    static constexpr int kTotalIndex = 100;
    static constexpr int kFewestIndex = 101;
    static constexpr int kMostIndex = 102;

    // Where each command reads the seconds since 1970 that seed its generator.
    using Clock = std::function<std::uint64_t()>;

    CDapplixDoc();

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

    void OnTaskRandomTest();
    void OnTaskLasVegas();
    bool IsColouringValid() const;
    // Shows the summary of the seeds first..last: the parts of the demonstrations that ran.
    void ShowVerdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last);

    // The stored data read by what it means: the distribution's counts, or the colouring's cells and
    // attempts, according to the mode.
    std::span<const int, kBuckets> BucketCounts() const { return m_nData; }
    int BucketCount(int bucket) const { return m_nData[bucket]; }
    int Cell(int row, int column) const { return m_nData[row * kGridSide + column]; }
    int TotalAttempts() const { return m_nData[kTotalIndex]; }
    int FewestAttempts() const { return m_nData[kFewestIndex]; }
    int MostAttempts() const { return m_nData[kMostIndex]; }

    // The verdict's parts, in MODE_VERDICT; none for a demonstration the range did not run.
    const std::optional<DistributionSummary>& VerdictDistribution() const { return m_verdictDistribution; }
    const std::optional<LasVegasSummary>& VerdictLasVegas() const { return m_verdictLasVegas; }

    void SetClock(Clock clock) { m_clock = std::move(clock); }

    CString m_strCaption;
    // A document opened from a file without File › New first still shows a defined picture:
    // the gradient alone, with an empty caption.
    int m_nMode = MODE_NONE;
    int m_nData[kDataSize] = {};
    int m_nMaxCount = 1;

private:
    std::uint32_t ReadSeed() const;

    Clock m_clock;
    std::optional<DistributionSummary> m_verdictDistribution;
    std::optional<LasVegasSummary> m_verdictLasVegas;

    DECLARE_MESSAGE_MAP()
};
