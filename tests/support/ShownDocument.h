#pragma once
// A document in a given mode (reset, after the distribution test, the colouring or the spectral
// test, with the clock at 0, or the verdict of the seeds 0 to 9), shown by a view of a given size: what the paint
// tests and benchmarks draw.
#include "engine/CDapplixDoc.h"
#include "engine/LatticeDemonstration.h"
#include "engine/SweepSummary.h"
#include "render/CDapplixView.h"
#include "tests/support/DocumentContents.h"

#include <cstdint>

inline void ShowMode(CDapplixDoc& doc, int mode)
{
    doc.SetClock([] { return std::uint64_t { 0 }; });
    doc.OnNewDocument();
    if (mode == MODE_DISTRIBUTION)
        doc.OnTaskRandomTest();
    else if (mode == MODE_COLORING)
        doc.OnTaskLasVegas();
    else if (mode == MODE_LATTICE)
        ShowLattice(doc);
    else if (mode == MODE_VERDICT) {
        SweepSummary summary;
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            summary.AddDistribution(CountDistribution(seed));
            const LasVegasOutcome colouring = ColourByLasVegas(seed);
            summary.AddLasVegas(colouring.total, colouring.fewest, colouring.most);
        }
        doc.ShowVerdict(summary, 0, 9);
    } else
        DocumentContents(doc).mode = static_cast<DemonstrationMode>(mode);
}

struct ShownDocument {
    ShownDocument(int width, int height, int mode = MODE_NONE)
    {
        ShowMode(doc, mode);
        doc.AddView(&view);
        view.SetClientSize(width, height);
    }
    ~ShownDocument() { doc.RemoveView(&view); }
    ShownDocument(const ShownDocument&) = delete;
    ShownDocument& operator=(const ShownDocument&) = delete;

    CDapplixDoc doc;
    CDapplixView view;
};
