#include "render/LatticePainter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kPlotColour = RGB(4, 30, 80);      // the plots' ground, darker than the gradient
const COLORREF kRunColour = RGB(234, 160, 0);     // one run's pairs
const COLORREF kPeriodColour = RGB(32, 239, 244); // the whole period's pairs
const COLORREF kPlaneColour = RGB(255, 255, 255); // the triples on their planes

// The points the edge-on plot needs to show its planes, and the most steps past the run's values
// it takes to find them.
constexpr std::size_t kPlanePoints = 3000;
constexpr int kPlaneSteps = 1 << 15;
constexpr std::size_t kMostPairs = std::size_t { 1 } << 20;
// Doubles hold every integer below 2^53 exactly, and the quotient of two such integers rounds down
// to the quotient in integers (it is never within 1/b of the next integer, nor rounded past it):
// a plot's thousands of points divide many times quicker so than in 64 or 128 bits.
constexpr double kExactInDoubles = 9007199254740992.0; // 2^53

// The narrowest a plane's column may be, in dots, so that neighbouring planes stay apart.
constexpr int kPlaneColumnDots = 6;

// The plots' shapes, as the device pixels per pixel of the picture's screen make them.
int DotSize(CDC& dc)
{
    return std::max(1, static_cast<int>(std::lround(dc.GetDeviceCaps(LOGPIXELSY) / double(USER_DEFAULT_SCREEN_DPI))));
}

int TextWidth(CDC& dc, const CString& text)
{
    return dc.GetTextExtent(text, text.GetLength()).cx;
}

// A plot's title or note: its ways of saying it, the fullest first.
using Note = std::vector<CString>;

// Draws the fullest way of saying it that fits in `room` pixels across, if any.
void NoteIfRoom(CDC& dc, int x, int y, const Note& note, int room)
{
    const auto fits = std::ranges::find_if(note, [&](const CString& text) { return TextWidth(dc, text) <= room; });
    if (fits != note.end())
        dc.TextOut(x, y, *fits);
}

CString Formatted(const char16_t* format, auto... values)
{
    CString text;
    text.Format(format, values...);
    return text;
}

CString Decimal(unsigned __int128 value)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return CString(std::move(digits));
}

CString VectorText(const std::vector<std::int64_t>& vector)
{
    CString text = u"(";
    for (size_t i = 0; i < vector.size(); ++i) {
        CString entry;
        entry.Format(u"%lld", static_cast<long long>(vector[i]));
        text += (i == 0 ? CString() : CString(u", ")) + entry;
    }
    return text + u")";
}

const SpectralDimension* DimensionOf(const LatticeDemonstration& run, int t)
{
    const auto found = std::ranges::find(run.figures, t, &SpectralDimension::t);
    return found == run.figures.end() ? nullptr : &*found;
}

bool BreaksAfter(const std::u16string& text, size_t i)
{
    // Chinese breaks between any two characters, but not before its closing punctuation.
    const auto wide = [](char16_t c) { return c >= 0x2E80; };
    const auto closing
        = [](char16_t c) { return std::u16string_view(u"，。、；：）」！？").find(c) != std::u16string_view::npos; };
    if (i + 1 >= text.size())
        return true;
    if (closing(text[i + 1]))
        return false;
    return text[i] == u' ' || wide(text[i]) || wide(text[i + 1]);
}

// The text in lines of at most `width` pixels, broken where Chinese or a space allows; none when a
// part that cannot be broken is wider. Each line is the longest that fits, found by halving.
std::vector<CString> WrapText(CDC& dc, const CString& text, int width)
{
    const std::u16string& s = text.str();
    std::vector<size_t> breaks; // the ends a line may have
    for (size_t i = 0; i < s.size(); ++i)
        if (BreaksAfter(s, i))
            breaks.push_back(i + 1);
    std::vector<CString> lines;
    size_t start = 0;
    auto from = breaks.begin();
    while (start < s.size()) {
        const auto fits = [&](size_t end) { return TextWidth(dc, CString(s.substr(start, end - start))) <= width; };
        // The first break past the longest line that fits; the line ends at the one before it.
        const auto past = std::partition_point(from, breaks.end(), fits);
        if (past == from)
            return {};
        const size_t end = *(past - 1);
        lines.emplace_back(s.substr(start, end - start));
        for (start = end; start < s.size() && s[start] == u' ';)
            ++start;
        from = std::upper_bound(past - 1, breaks.end(), start);
    }
    return lines;
}

void DrawRunPlot(CDC& dc, const LatticeDemonstration& run, const CRect& plot, int dot)
{
    const PlotScale scale(plot, dot, run.lcg.modulus);
    std::vector<CPoint> dots;
    dots.reserve(run.values.size());
    for (size_t i = 0; i + 1 < run.values.size(); ++i)
        dots.push_back(scale.Corner(run.values[i], run.values[i + 1]));
    dc.FillSquares(dots, dot, kRunColour);
}

Note DrawSquarePlot(CDC& dc, const LatticeDemonstration& run, const PeriodSquare& square, const CRect& plot, int dot)
{
    // No more pairs than the plot has dots, and at most 16 MiB of them in the largest pictures:
    // beyond that the square is better shown zoomed in.
    const auto limit = std::min<std::size_t>(
        kMostPairs, static_cast<std::size_t>(plot.Width() / dot) * static_cast<std::size_t>(plot.Height() / dot));
    const SquarePairs found = PairsInSquare(run.lcg, square, limit);
    if (!found.complete)
        return { Formatted(u"多于%llu对，未画出", static_cast<unsigned long long>(limit)), u"点对太多，未画出" };
    std::vector<CPoint> dots;
    dots.reserve(found.pairs.size());
    const PlotScale scale(plot, dot, square.side);
    for (const auto& [x, y] : found.pairs)
        if (x >= square.left && y >= square.bottom && x - square.left < square.side && y - square.bottom < square.side)
            dots.push_back(scale.Corner(x - square.left, y - square.bottom));
    dc.FillSquares(dots, dot, kPeriodColour);
    const auto pairs = static_cast<unsigned long long>(found.pairs.size());
    return { Formatted(u"%llu对，方块边长%.3g", pairs,
                 static_cast<double>(square.side) / static_cast<double>(run.lcg.modulus)),
        Formatted(u"%llu对", pairs) };
}

// The unit vector across the planes' columns: perpendicular to v, in the plane of v and the axis v
// leans on least.
std::array<double, 3> AcrossPlanes(const std::vector<std::int64_t>& v)
{
    const std::array<double, 3> d { double(v[0]), double(v[1]), double(v[2]) };
    size_t axis = 0;
    for (size_t i = 1; i < 3; ++i)
        if (std::abs(d[i]) < std::abs(d[axis]))
            axis = i;
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    std::array<double, 3> w {};
    for (size_t i = 0; i < 3; ++i)
        w[i] = (i == axis ? 1.0 : 0.0) - d[axis] * d[i] / length2;
    const double length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    for (double& c : w)
        c /= length;
    return w;
}

Note DrawPlanesPlot(CDC& dc, const LatticeDemonstration& run, const CRect& plot, int dot)
{
    const SpectralDimension* three = DimensionOf(run, 3);
    const PlaneWindow window = PlaneWindowOf(run, plot, dot);
    if (!three || window.count == 0)
        return {};
    const std::array<double, 3> w = AcrossPlanes(three->vector);
    double low = 0, high = 0;
    for (const double c : w)
        (c < 0 ? low : high) += c;
    const double m = static_cast<double>(run.lcg.modulus);
    const double column = double(plot.Width() - dot) / window.count;

    // The run's triples first, then as many of the period's next ones as the plot needs.
    const WindowPlanes planes(three->vector, run.lcg.modulus, window);
    std::vector<CPoint> dots;
    dots.reserve(kPlanePoints);
    const auto show = [&](std::uint64_t x, std::uint64_t y, std::uint64_t z) {
        const std::optional<int> plane = planes.Of(x, y, z);
        if (!plane)
            return;
        const double across = (w[0] * double(x) + w[1] * double(y) + w[2] * double(z)) / m;
        const int px = plot.left + static_cast<int>((*plane + 0.5) * column);
        const int py = plot.bottom - dot - static_cast<int>((across - low) / (high - low) * (plot.Height() - dot));
        dots.push_back({ px, py });
    };
    const std::vector<std::uint64_t>& values = run.values;
    for (size_t i = 0; i + 2 < values.size() && dots.size() < kPlanePoints; ++i)
        show(values[i], values[i + 1], values[i + 2]);
    if (values.size() >= 2) {
        std::uint64_t x = values[values.size() - 2], y = values.back();
        for (int step = 0; step < kPlaneSteps && dots.size() < kPlanePoints; ++step) {
            const std::uint64_t z = run.lcg.Next(y);
            show(x, y, z);
            x = y;
            y = z;
        }
    }
    dc.FillSquares(dots, dot, kPlaneColour);
    const auto total = static_cast<unsigned long long>(window.total);
    if (window.count >= static_cast<__int128>(window.total))
        return { Formatted(u"%llu个平面", total) };
    return { Formatted(u"%llu个平面中的%d个", total, window.count), Formatted(u"%d/%llu个平面", window.count, total) };
}

// How much of the table has room: the verdict below the rows when it fits whole, and as many rows
// (the header first, and only with a row of figures) as fit above it.
struct TablePlace {
    std::vector<CString> verdict; // its lines; none when it has no room
    size_t rows = 0;
};

TablePlace PlaceTable(CDC& dc, const LatticeDemonstration& run, const CRect& table, int lineHeight)
{
    TablePlace place;
    if (table.IsRectEmpty() || lineHeight <= 0)
        return place;
    place.verdict = WrapText(dc, run.verdict, table.Width());
    const int verdictHeight = static_cast<int>(place.verdict.size()) * lineHeight;
    if (verdictHeight > table.Height())
        place.verdict.clear();
    const int rowsHeight = table.Height() - (place.verdict.empty() ? 0 : verdictHeight + lineHeight / 2);
    const size_t fitting = std::min(run.figures.size() + 1, static_cast<size_t>(std::max(0, rowsHeight / lineHeight)));
    // A header with no figures under it says nothing.
    place.rows = fitting > 1 ? fitting : 0;
    return place;
}

void DrawTable(CDC& dc, const LatticeDemonstration& run, const CRect& table, int lineHeight)
{
    const TablePlace place = PlaceTable(dc, run, table, lineHeight);
    const std::vector<std::vector<CString>> rows = SpectralTableRows(run);

    // The columns that fit across, left to right; every column but the vector's is right-aligned.
    const size_t columns = rows.front().size();
    std::vector<std::vector<int>> cellWidths;
    std::vector<int> widths(columns, 0);
    for (const auto& row : rows) {
        cellWidths.emplace_back();
        for (size_t c = 0; c < columns; ++c) {
            cellWidths.back().push_back(TextWidth(dc, row[c]));
            widths[c] = std::max(widths[c], cellWidths.back().back());
        }
    }
    std::vector<int> lefts;
    for (int x = table.left, c = 0; c < static_cast<int>(columns);
         x += widths[static_cast<size_t>(c)] + lineHeight, ++c) {
        if (x + widths[static_cast<size_t>(c)] > table.right)
            break;
        lefts.push_back(x);
    }

    int y = table.top;
    for (size_t r = 0; r < place.rows; ++r, y += lineHeight) {
        for (size_t c = 0; c < lefts.size(); ++c) {
            const bool last = c + 1 == columns;
            dc.TextOut(last ? lefts[c] : lefts[c] + widths[c] - cellWidths[r][c], y, rows[r][c]);
        }
    }
    y += lineHeight / 2;
    for (const CString& line : place.verdict) {
        dc.TextOut(table.left, y, line);
        y += lineHeight;
    }
}

} // namespace

int LatticeLineHeight(CDC& dc, CFont& font)
{
    CFont* pOldFont = dc.SelectObject(&font);
    const int height = dc.GetTextExtent(u"格0", 2).cy;
    dc.SelectObject(pOldFont);
    return height;
}

LatticeLayout LatticeLayoutOf(int width, int height, int lineHeight)
{
    // Below the caption, three square plots side by side with a title above and a note below
    // each, then the table: a header, seven rows, half a line and two lines of verdict. When the
    // height is short, the plots keep half of it and the table loses rows.
    LatticeLayout layout;
    layout.lineHeight = lineHeight;
    const int gap = std::max(2, lineHeight / 2);
    const int tableHeight = 10 * lineHeight + lineHeight / 2;
    const int top = 2 + lineHeight + gap;
    const int below = height - top - gap;
    const int plotsRoom = std::max(below - tableHeight - gap, below / 2) - 2 * lineHeight;
    const int side = std::max(0, std::min((width - 4 * gap) / 3, plotsRoom));
    const int left = (width - 3 * side - 2 * gap) / 2;
    layout.titleY = top;
    const int plotTop = top + lineHeight;
    for (int i = 0; i < 3; ++i) {
        const int x = left + i * (side + gap);
        layout.plots[static_cast<size_t>(i)] = CRect(x, plotTop, x + side, plotTop + side);
    }
    layout.noteY = plotTop + side + 2;
    layout.table = CRect(gap, layout.noteY + lineHeight + gap, width - gap, height - 2);
    return layout;
}

PlotScale::PlotScale(const CRect& plot, int dot, unsigned __int128 range) :
    m_plot(plot),
    m_dot(dot),
    m_range(range),
    m_columns(static_cast<unsigned>(std::max(1, plot.Width() - dot + 1))),
    m_rows(static_cast<unsigned>(std::max(1, plot.Height() - dot + 1)))
{
    m_rangeInDoubles = static_cast<double>(range);
    m_inDoubles = m_rangeInDoubles * std::max(m_columns, m_rows) < kExactInDoubles;
}

CPoint PlotScale::Corner(std::uint64_t x, std::uint64_t y) const
{
    return { m_plot.left + Across(x, m_columns), m_plot.bottom - m_dot - Across(y, m_rows) };
}

int PlotScale::Across(std::uint64_t offset, unsigned positions) const
{
    if (m_inDoubles)
        return static_cast<int>(static_cast<double>(offset * positions) / m_rangeInDoubles);
    return static_cast<int>(offset * static_cast<unsigned __int128>(positions) / m_range);
}

WindowPlanes::WindowPlanes(
    const std::vector<std::int64_t>& vector, unsigned __int128 modulus, const PlaneWindow& window) :
    m_v { vector.at(0), vector.at(1), vector.at(2) },
    m_modulus(static_cast<__int128>(modulus)),
    m_low(window.first * m_modulus),
    m_high((window.first + window.count) * m_modulus)
{
    // |v . (x, y, z)| is below (|v0| + |v1| + |v2|) m.
    __int128 reach = 0;
    for (const std::int64_t c : m_v)
        reach += (c < 0 ? -__int128 { c } : __int128 { c }) * m_modulus;
    m_in64Bits = reach <= INT64_MAX;
}

std::optional<int> WindowPlanes::Of(std::uint64_t x, std::uint64_t y, std::uint64_t z) const
{
    // Most triples lie outside the window, and comparing is many times quicker than dividing.
    const __int128 dot = m_in64Bits
        ? __int128 { m_v[0] * std::int64_t(x) + m_v[1] * std::int64_t(y) + m_v[2] * std::int64_t(z) }
        : __int128 { m_v[0] } * x + __int128 { m_v[1] } * y + __int128 { m_v[2] } * z;
    if (dot < m_low || dot >= m_high)
        return std::nullopt;
    return static_cast<int>(static_cast<unsigned __int128>(dot - m_low) / static_cast<unsigned __int128>(m_modulus));
}

PlaneWindow PlaneWindowOf(const LatticeDemonstration& run, const CRect& plot, int dotSize)
{
    const SpectralDimension* three = DimensionOf(run, 3);
    if (!three || plot.IsRectEmpty())
        return {};
    // v . (x, y, z) / m, for values below m, lies between the sums of v's negative and positive
    // entries, so the planes' indices do too.
    __int128 low = 0, high = 0;
    for (const std::int64_t c : three->vector)
        (c < 0 ? low : high) += c;
    const __int128 spread = high - low + 1;
    // As many planes as have room apart; where the triples read would find too few points on so
    // few planes (a large modulus, millions of planes), enough planes to find them, though then
    // they lie closer than the plot can show apart.
    const int room = std::max(1, plot.Width() / (kPlaneColumnDots * dotSize));
    const __int128 seen = spread * kPlanePoints / (2 * (kPlaneSteps + static_cast<__int128>(run.values.size())));
    PlaneWindow window;
    window.total = three->planes;
    window.count = static_cast<int>(std::min<__int128>({ spread, std::max<__int128>(room, seen), INT_MAX }));
    window.first = low + (spread - window.count) / 2;
    return window;
}

std::vector<std::vector<CString>> SpectralTableRows(const LatticeDemonstration& run)
{
    std::vector<std::vector<CString>> rows { { u"t", u"ν²", u"ν", u"μ", u"S_t", u"平面数", u"最短对偶向量" } };
    for (const SpectralDimension& d : run.figures) {
        CString t, planes;
        t.Format(u"%d", d.t);
        planes.Format(u"%llu", static_cast<unsigned long long>(d.planes));
        rows.push_back({ t, Decimal(d.nuSquared), Formatted(u"%.6g", d.nu), Formatted(u"%#.4g", d.mu),
            Formatted(u"%.4f", d.normalized), planes, VectorText(d.vector) });
    }
    return rows;
}

namespace {

bool Inside(const CRect& rect, CPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

CString RunTip(const LatticeDemonstration& run)
{
    CString tip;
    tip.Format(u"种子%llu的一次运行：%llu个值中相邻两值组成的点对(x, x′)/m，只读了m个状态的%.2g%%，看不出格子结构。",
        static_cast<unsigned long long>(run.seed), static_cast<unsigned long long>(run.values.size()),
        100.0 * static_cast<double>(run.values.size()) / static_cast<double>(run.lcg.modulus));
    return tip;
}

CString SquareTip(const LatticeDemonstration& run, const PeriodSquare& square)
{
    CString tip;
    tip.Format(u"x从%llu到%llu、x′从%llu到%llu的方块里整个周期的全部点对，由约化基精确求出",
        static_cast<unsigned long long>(square.left), static_cast<unsigned long long>(square.left + square.side - 1),
        static_cast<unsigned long long>(square.bottom),
        static_cast<unsigned long long>(square.bottom + square.side - 1));
    if (const SpectralDimension* two = DimensionOf(run, 2)) {
        CString lines;
        lines.Format(u"；它们在相距1/ν₂ = %.4g的平行线上", 1 / two->nu);
        tip += lines;
    }
    return tip + u"。滚轮或+、−缩放，拖出方框放大，方向键移动，Home复原。";
}

CString PlanesTip(const LatticeDemonstration& run, const PlaneWindow& window)
{
    const SpectralDimension* three = DimensionOf(run, 3);
    if (!three)
        return {};
    CString tip;
    tip.Format(u"三元组(x, x′, x″)沿t = 3的最短对偶向量%s看去：整个周期的三元组落在%llu个平面上，相邻平面相距1/ν₃ = "
               u"%.4g；图中是其中%d个平面上的点。",
        VectorText(three->vector).str().c_str(), static_cast<unsigned long long>(three->planes), 1 / three->nu,
        window.count);
    return tip;
}

CString RowTip(const SpectralDimension& d)
{
    CString tip;
    tip.Format(u"t = %d：ν² = %s，ν = %.6g，相邻超平面相距1/ν = %.4g；μ = %#.4g，S_t = "
               u"%.4f；最短对偶向量%s；全部%d元组落在%llu个平行超平面上。",
        d.t, Decimal(d.nuSquared).str().c_str(), d.nu, 1 / d.nu, d.mu, d.normalized, VectorText(d.vector).str().c_str(),
        d.t, static_cast<unsigned long long>(d.planes));
    return tip;
}

} // namespace

CString LatticeTipAt(CDC& dc, CFont& font, const LatticeDemonstration& run, const PeriodSquare& square, CPoint point,
    int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    CFont* pOldFont = dc.SelectObject(&font);
    const LatticeLayout layout = LatticeLayoutOf(width, height, LatticeLineHeight(dc, font));
    const TablePlace place = PlaceTable(dc, run, layout.table, layout.lineHeight);
    dc.SelectObject(pOldFont);
    const auto& plots = layout.plots;
    if (plots[0].IsRectEmpty())
        return {};
    if (Inside(plots[0], point))
        return RunTip(run);
    if (Inside(plots[1], point))
        return SquareTip(run, square);
    if (Inside(plots[2], point))
        return PlanesTip(run, PlaneWindowOf(run, plots[2], DotSize(dc)));
    const int row = (point.y - layout.table.top) / std::max(1, layout.lineHeight);
    if (point.y >= layout.table.top && point.x >= layout.table.left && point.x < layout.table.right && row >= 1
        && static_cast<size_t>(row) < place.rows)
        return RowTip(run.figures[static_cast<size_t>(row - 1)]);
    return {};
}

void DrawLattice(
    CDC& dc, const LatticeDemonstration& run, const PeriodSquare& square, CFont& font, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kWhite);
    const LatticeLayout layout = LatticeLayoutOf(width, height, LatticeLineHeight(dc, font));
    const int dot = DotSize(dc);
    const auto& plots = layout.plots;
    const int room = plots[0].Width() + layout.lineHeight / 2;

    const Note titles[] = { { u"一次运行的相邻两值", u"一次运行" }, { u"整个周期在小方块中的点对", u"小方块中的点对" },
        { u"三元组沿最短对偶向量看去", u"三元组的平面" } };
    const auto seed = static_cast<unsigned long long>(run.seed);
    Note notes[3] = { { Formatted(u"种子%llu，%llu个值", seed, static_cast<unsigned long long>(run.values.size())),
                          Formatted(u"种子%llu", seed) },
        {}, {} };
    if (!plots[0].IsRectEmpty()) {
        for (const CRect& plot : plots)
            dc.FillSolidRect(plot, kPlotColour);
        DrawRunPlot(dc, run, plots[0], dot);
        notes[1] = DrawSquarePlot(dc, run, square, plots[1], dot);
        notes[2] = DrawPlanesPlot(dc, run, plots[2], dot);
        for (size_t i = 0; i < 3; ++i) {
            NoteIfRoom(dc, plots[i].left, layout.titleY, titles[i], room);
            NoteIfRoom(dc, plots[i].left, layout.noteY, notes[i], room);
        }
    }
    if (!layout.table.IsRectEmpty())
        DrawTable(dc, run, layout.table, layout.lineHeight);
    dc.SelectObject(pOldFont);
}

void DrawLatticePicture(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height)
{
    if (const LatticeDemonstration* run = doc.ResultOf<LatticeDemonstration>())
        DrawLattice(dc, *run, DefaultSquare(run->lcg), font, width, height);
}

CString LatticeDescription(const CDapplixDoc& doc)
{
    const LatticeDemonstration* run = doc.ResultOf<LatticeDemonstration>();
    return run ? run->verdict : CString();
}
