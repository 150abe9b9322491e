#pragma once
// What each mode of the document draws and says: one row per demonstration (and one for a range's
// verdict), found by the mode its task's row names. The view draws the row's picture below the
// gradient and the caption; the tool tips and the screen reader's description come from the row.
#include "engine/DemonstrationMode.h"
#include "platform/core/CRect.h"
#include "platform/core/CString.h"
#include "platform/gdi/CDC.h"

#include <span>

class CDapplixDoc;

struct Picture {
    DemonstrationMode mode;
    // Draws the picture in a width x height surface, in the view's font.
    void (*draw)(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height);
    // The tool tip of the part of the picture under point; empty where no part is. The picture's
    // texts are at logPixelsY pixels per inch. Null for the lattice, whose view answers for its
    // parts itself, since the square it shows is the view's.
    CString (*tipAt)(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY);
    // The picture's figures in a sentence, for the tool tip elsewhere and for a screen reader.
    CString (*description)(const CDapplixDoc& doc);
};

std::span<const Picture> Pictures();

// The row of `mode`, or null for a mode that draws nothing of its own.
const Picture* PictureOf(DemonstrationMode mode);
