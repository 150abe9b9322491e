#pragma once
// A document in a given mode (reset, after the distribution test or after the colouring, with the
// clock at 0), shown by a view of a given size: what the paint tests and benchmarks draw.
#include "engine/CDapplixDoc.h"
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
    else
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
