#pragma once
// The one document: the result of the latest demonstration and the caption the view shows above it.
#include "engine/DemonstrationMode.h"
#include "engine/Demonstrations.h"
#include "engine/Lcg.h"
#include "engine/SweepSummary.h"
#include "platform/core/CDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

// The result of a demonstration that keeps its own, as the document holds it until the next
// command or File › New: a demonstration's type derives from this.
class DemonstrationResult {
public:
    virtual ~DemonstrationResult() = default;
};

class CDapplixDoc : public CDocument {
    DECLARE_DYNCREATE(CDapplixDoc)
public:
    // Both demonstrations share one array: the distribution's counts, or the colouring's cells
    // followed by its total, fewest and most attempts.
    static constexpr int kDataSize = kBuckets;
    static constexpr int kTotalIndex = kGridCells;
    static constexpr int kFewestIndex = kGridCells + 1;
    static constexpr int kMostIndex = kGridCells + 2;

    // Where each command reads the seconds since 1970 that seed its generator.
    using Clock = std::function<std::uint64_t()>;

    CDapplixDoc();

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

    // The two first demonstrations keep their results in the shared array.
    void OnTaskRandomTest();
    void OnTaskLasVegas();
    // Shows the result of a demonstration that keeps its own, under its mode and caption.
    void Show(DemonstrationMode mode, const CString& caption, std::unique_ptr<const DemonstrationResult> result);
    // The clock reading, or the chosen seed, that seeds the command being run: each demonstration's
    // handler reads it once, and it becomes the picture's seed.
    std::uint64_t ReadSeed();
    bool IsColouringValid() const;
    // Shows the summary of the seeds first..last: the parts of the demonstrations that ran.
    void ShowVerdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last);

    const CString& Caption() const { return m_strCaption; }
    DemonstrationMode Mode() const { return m_nMode; }
    // The histogram's scale: the largest count since File › New, at least 1.
    int MaxCount() const { return m_nMaxCount; }
    // The shared array as stored, whatever the mode.
    std::span<const int, kDataSize> Data() const { return m_nData; }

    // The stored data read by what it means, according to the mode.
    std::span<const int, kBuckets> BucketCounts() const { return m_nData; }
    int BucketCount(int bucket) const { return m_nData[bucket]; }
    int Cell(int row, int column) const { return m_nData[row * kGridSide + column]; }
    // The colouring's record: its cells and its total, fewest and most attempts.
    LasVegasOutcome Colouring() const;

    // The shown demonstration's result, as Show gave it, if it is of that type; null otherwise
    // (every other demonstration drops it).
    template <typename Kept>
    const Kept* ResultOf() const
    {
        return dynamic_cast<const Kept*>(m_result.get());
    }

    // The verdict's parts, in MODE_VERDICT; none for a demonstration the range did not run.
    const std::optional<DistributionSummary>& VerdictDistribution() const { return m_verdictDistribution; }
    const std::optional<LasVegasSummary>& VerdictLasVegas() const { return m_verdictLasVegas; }

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // The generator of the demonstrations that take any (the lattice's); the program's own unless set.
    const Lcg& Generator() const { return m_generator; }
    void SetGenerator(const Lcg& generator) { m_generator = generator; }
    // The reading every demonstration takes in place of the clock's, for as long as the document
    // lives (File › New keeps it); none for the clock.
    void ChooseSeed(std::optional<std::uint64_t> seed) { m_chosenSeed = seed; }
    const std::optional<std::uint64_t>& ChosenSeed() const { return m_chosenSeed; }
    // The reading that seeded the demonstration shown (as `--seed` takes it); none while none is shown.
    const std::optional<std::uint64_t>& PictureSeed() const { return m_pictureSeed; }

private:
    // The tests give the document states that no command makes.
    friend struct DocumentContents;

    // Runs the task of the command's row in the task table.
    void OnTask(UINT command);
    std::uint32_t ReadProgramSeed();

    CString m_strCaption;
    // A document opened from a file without File › New first still shows a defined picture:
    // the gradient alone, with an empty caption.
    DemonstrationMode m_nMode = MODE_NONE;
    int m_nData[kDataSize] = {};
    int m_nMaxCount = 1;
    std::unique_ptr<const DemonstrationResult> m_result;

    Clock m_clock;
    Lcg m_generator = ProgramLcg();
    std::optional<std::uint64_t> m_chosenSeed;
    std::optional<std::uint64_t> m_pictureSeed;
    std::optional<DistributionSummary> m_verdictDistribution;
    std::optional<LasVegasSummary> m_verdictLasVegas;

    DECLARE_MESSAGE_MAP()
};
