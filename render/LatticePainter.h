#pragma once
// The lattice demonstration's picture, below the gradient and the caption: three plots side by side
// (one run's pairs in the unit square; every pair of the whole period inside a small square; the
// triples seen edge-on along the shortest dual vector, where the planes they lie on show as lines)
// and below them the spectral test's figures as a table, with the verdict under it. A text that
// has no room is left out whole.
#include "engine/LatticeDemonstration.h"
#include "platform/gdi/CDC.h"

#include <array>
#include <optional>

// Where the picture's parts go in a width x height picture whose text lines are lineHeight high.
struct LatticeLayout {
    int lineHeight = 0;
    std::array<CRect, 3> plots; // the plots' squares, left to right
    int titleY = 0;             // the plots' titles, above them
    int noteY = 0;              // a line of figures below each plot
    CRect table;                // the table, then the verdict
};
LatticeLayout LatticeLayoutOf(int width, int height, int lineHeight);
// The height of a line of text in the font.
int LatticeLineHeight(CDC& dc, CFont& font);

// Where a plot shows pairs (x, y) of offsets 0 .. range - 1: the top-left corner of the dot, `dot`
// pixels square, that shows a pair, y upwards and the dot inside the plot.
class PlotScale {
public:
    PlotScale(const CRect& plot, int dot, unsigned __int128 range);
    CPoint Corner(std::uint64_t x, std::uint64_t y) const;

private:
    int Across(std::uint64_t offset, unsigned positions) const;

    CRect m_plot;
    int m_dot;
    unsigned __int128 m_range;
    double m_rangeInDoubles;
    unsigned m_columns, m_rows; // the positions a dot may take across and up
    bool m_inDoubles;           // every offset times the positions below 2^53
};

// The planes of the triples as the third plot shows them: the planes' indices first .. first +
// count - 1 across the plot, each plane a column, out of `total` planes in all.
struct PlaneWindow {
    __int128 first = 0;
    int count = 0;
    std::uint64_t total = 0;
};
PlaneWindow PlaneWindowOf(const LatticeDemonstration& run, const CRect& plot, int dotSize);
// Which of a window's planes holds a triple (x, y, z) along the dual vector v of three entries: the
// plane floor((v . (x, y, z)) / m), counted from the window's first; none outside the window.
class WindowPlanes {
public:
    WindowPlanes(const std::vector<std::int64_t>& vector, unsigned __int128 modulus, const PlaneWindow& window);
    std::optional<int> Of(std::uint64_t x, std::uint64_t y, std::uint64_t z) const;

private:
    std::array<std::int64_t, 3> m_v;
    bool m_in64Bits; // every v . (x, y, z) fits 64 bits, which multiply quicker than 128
    __int128 m_modulus;
    __int128 m_low, m_high; // the window's triples are those with m_low <= v . (x, y, z) < m_high
};

// The spectral test's table: one row of texts for the header and one per dimension, in the
// columns' order.
std::vector<std::vector<CString>> SpectralTableRows(const LatticeDemonstration& run);

// The tool tip of the part of the picture under point, in a picture drawn in the font: a plot or
// a row of the table; empty elsewhere.
CString LatticeTipAt(CDC& dc, CFont& font, const LatticeDemonstration& run, const PeriodSquare& square, CPoint point,
    int width, int height);

// The document's lattice as the picture's table draws it: the square by default, which only the
// window's view moves and zooms (and asks the tool tips about itself).
void DrawLatticePicture(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height);
// The picture as a whole, for a screen reader and the tool tip away from its parts: the verdict.
CString LatticeDescription(const CDapplixDoc& doc);

void DrawLattice(
    CDC& dc, const LatticeDemonstration& run, const PeriodSquare& square, CFont& font, int width, int height);
