#pragma once
// The picture of a range's verdict, below the gradient and the caption: one panel per demonstration
// that ran, one above the other. The distribution's panel shows the seeds' p-values in bins of 0.05
// against the level a fair generator gives every bin; the colouring's shows the seeds' z-scores in
// bins against the standard normal law. Each panel has a title above, labels under its axis and its
// figures below, as far as the picture has room for them; a text without room is left out whole.
#include "platform/gdi/CDC.h"

#include <span>
#include <utility>
#include <vector>

class CDapplixDoc;

// Where a panel's plot goes in a width x height picture.
struct VerdictPanelLayout {
    int plotLeft = 0;
    int plotRight = 0;
    int plotTop = 0;
    int axisY = 0;
    double shareScale = 0; // pixels per unit of share
};

// The bar of bin i of `bins` for a share, as FillSolidRect takes it: empty when the share is.
CRect VerdictBar(const VerdictPanelLayout& layout, int i, int bins, double share);

// A text of a panel, its box's top-left corner at (x, y).
struct VerdictText {
    int x = 0;
    int y = 0;
    CString text;
};

// A panel as drawn: the distribution's p-values, or the colouring's z-scores.
struct VerdictPanel {
    bool pValues;
    VerdictPanelLayout layout;
    std::span<const double> shares; // the bins' shares, left to right
    // The title, the axis labels (each centred under its value) and the figures that have room:
    // each whole inside the picture, apart from the others, the caption and the plot.
    std::vector<VerdictText> texts;
};

// The panels of the verdict the document shows, top to bottom; none in another mode. The texts are
// measured in the font selected into `measure`.
std::vector<VerdictPanel> VerdictPanelsOf(const CDapplixDoc& doc, const CDC& measure, int width, int height);
// The same, in the picture's font at logPixelsY pixels per inch.
std::vector<VerdictPanel> VerdictPanelsOf(const CDapplixDoc& doc, int width, int height, int logPixelsY);

// The bin whose column, from the plot's top to its axis, covers point: the panel's index and the
// bin's; -1 and -1 for none.
std::pair<int, int> VerdictBinAt(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY);

void DrawVerdict(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height);
