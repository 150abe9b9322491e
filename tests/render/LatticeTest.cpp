/*
 * Draws the lattice picture of linear congruential generators into a bitmap and checks it by the
 * exact colours of its pixels and by the texts the recording surface noted. A Picture builds the
 * document, view, font and bitmap for one size and scale; its Draw must run before pixels or texts
 * are looked up. The places to look at come from the layout functions, called with the picture's
 * own size and font. Expected results are worked out separately, from known arithmetic or by
 * stepping through the generator. Further cases check the table's rows and the tips without
 * drawing the lattice.
 */
#include "render/LatticePainter.h"

#include "engine/CDapplixDoc.h"
#include "render/CDapplixView.h"
#include "render/Painters.h"
#include "tests/support/PrintCString.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// Dots are found by exact equality with these colours, so they have to match what DrawLattice
// paints, and nothing else in the searched plot may share them.
const COLORREF kRunColour = RGB(234, 160, 0);
const COLORREF kPeriodColour = RGB(32, 239, 244);
const COLORREF kPlaneColour = RGB(255, 255, 255);

// A surface for a screen of `scale` device pixels per pixel, with the view whose font the
// picture's texts take.
struct Picture {
    CDapplixDoc doc;
    CDapplixView view;
    RecordingDC dc;
    CBitmap bitmap;
    CBitmap* pOldBitmap = nullptr;
    int width, height;

    // Sizes are given before scaling: 800 x 600 at 1.5 makes a bitmap of 1200 x 900.
    Picture(int w, int h, double scale = 1) :
        width(static_cast<int>(std::lround(w * scale))),
        height(static_cast<int>(std::lround(h * scale)))
    {
        // The default is 96 dots per inch, so a scale of 1.5 gives 144.
        const auto dpi = static_cast<UINT>(std::lround(USER_DEFAULT_SCREEN_DPI * scale));
        // Must come before DrawPicture, or the font would be made for another resolution and the
        // texts measured wrongly.
        view.SetDpiForWindow(dpi);
        doc.OnNewDocument();
        doc.AddView(&view);
        view.DrawPicture(&dc, 0, 0); // makes the view's font for its pixels per inch
        EXPECT_TRUE(dc.CreateSurface(static_cast<int>(dpi)));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, width, height));
        pOldBitmap = dc.SelectObject(&bitmap);
    }
    ~Picture()
    {
        // The bitmap is destroyed before dc, being declared after it, so it must no longer be
        // selected by then.
        dc.SelectObject(pOldBitmap);
        // The view is destroyed before the document, which must not be left with a pointer to it.
        doc.RemoveView(&view);
    }

    void Draw(const LatticeDemonstration& run, const PeriodSquare& square)
    {
        DrawBackground(dc, width, height);
        // Drops the fills noted for the background, so that the record holds those of the lattice
        // alone.
        dc.fills.clear();
        DrawLattice(dc, run, square, view.m_font, width, height);
    }
    // Uses the same size and font as Draw, so the rectangles returned are the ones drawn into.
    LatticeLayout Layout() { return LatticeLayoutOf(width, height, LatticeLineHeight(dc, view.m_font)); }
    Rgb At(int x, int y) const { return Rgb(dc.GetPixel(x, y)); }
    // The pixels of the colour inside the rectangle.
    std::set<std::pair<int, int>> PixelsOf(COLORREF colour, const CRect& r) const
    {
        // The rectangle's right and bottom edges are exclusive: a plot's last column is right - 1
        // and its last row bottom - 1.
        std::set<std::pair<int, int>> found;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) == Rgb(colour))
                    found.insert({ x, y });
        return found;
    }
};

// Works out ν² and ν from the vector: (9, -6, 1) gives 81 + 36 + 1 = 118. The 1.0 and 0.5 are
// fixed and do not follow from the vector.
SpectralDimension Dimension(int t, std::vector<std::int64_t> vector, std::uint64_t planes)
{
    // The sum has 128 bits, but each square is taken in signed 64 bits first, so a component must
    // stay below about 3.03e9 in size.
    unsigned __int128 nuSquared = 0;
    for (const std::int64_t c : vector)
        nuSquared += static_cast<unsigned __int128>(c * c);
    const double nu = std::sqrt(static_cast<double>(nuSquared));
    return { t, nuSquared, nu, 1.0, 0.5, std::move(vector), planes };
}

// RANDU, x' = 65539 x mod 2^31: every triple satisfies 9x - 6y + z = 0 mod 2^31, so the triples
// lie on 15 planes; its pairs on the lines of the dual vector (1, 65539)'s reduced form.
LatticeDemonstration Randu(std::vector<std::uint64_t> values = {})
{
    const Lcg randu { 65539, 0, static_cast<unsigned __int128>(1) << 31 };
    // No values means a full run from seed 1; a test that needs dots at known places passes its
    // own.
    if (values.empty())
        values = LcgValues(randu, 1, kLatticeValues);
    return { randu, 1, std::move(values), { Dimension(2, { -2, 65539 }, 32768), Dimension(3, { 9, -6, 1 }, 15) },
        u"RANDU的三元组只落在15个平面上。" };
}

// The side has to fit in 64 bits: a modulus of 2^64 would be cut to 0, so this serves smaller
// generators.
PeriodSquare WholeSquare(const Lcg& lcg)
{
    return { 0, 0, static_cast<std::uint64_t>(lcg.modulus) };
}

TEST(DrawLattice, ARunsPairsFallWhereTheirValuesSayInTheUnitSquare)
{
    // Neighbouring values overlap into pairs, so the four values below make three dots.
    const std::uint64_t m = std::uint64_t { 1 } << 31;
    // The pairs (0, m - 1), (m - 1, m / 2), (m / 2, 0): the top-left corner, the right edge's
    // middle and the bottom's middle.
    Picture p(800, 600);
    p.Draw(Randu({ 0, m - 1, m / 2, 0 }), WholeSquare(Randu().lcg));
    const CRect plot = p.Layout().plots[0];
    ASSERT_FALSE(plot.IsRectEmpty());
    // Values grow upwards from the row bottom - 1, so m / 2 lies this far above it. Half the width
    // serves for the height as well, the plot being square.
    const int middle = plot.Width() / 2;
    EXPECT_EQ(p.PixelsOf(kRunColour, plot),
        (std::set<std::pair<int, int>> { { plot.left, plot.top }, { plot.right - 1, plot.bottom - 1 - middle },
            { plot.left + middle, plot.bottom - 1 } }));
}

TEST(DrawLattice, ADotIsAsManyDevicePixelsAsThePictureHasPerPixel)
{
    for (const double scale : { 1.0, 1.5, 2.0 }) {
        Picture p(800, 600, scale);
        // Two zeros make the single pair (0, 0), so all the run's colour in the plot belongs to
        // one dot in the bottom left corner.
        p.Draw(Randu({ 0, 0 }), WholeSquare(Randu().lcg));
        const CRect plot = p.Layout().plots[0];
        // lround takes halves away from zero: a scale of 1.5 gives a dot of 2 x 2 pixels, the same
        // as a scale of 2.
        const int dot = static_cast<int>(std::lround(scale));
        EXPECT_EQ(p.PixelsOf(kRunColour, plot).size(), static_cast<size_t>(dot * dot)) << scale;
        EXPECT_EQ(p.At(plot.left, plot.bottom - 1), Rgb(kRunColour)) << scale;
        // The dot's opposite corner: it grows to the right and upwards from its place, and so
        // stays inside the plot.
        EXPECT_EQ(p.At(plot.left + dot - 1, plot.bottom - dot), Rgb(kRunColour)) << scale;
    }
}

// Every pair (x, Next(x)) of the period inside the square, found by stepping through it all.
std::set<std::pair<std::uint64_t, std::uint64_t>> ScannedPairs(const Lcg& lcg, const PeriodSquare& s)
{
    // A plain search to compare the painter with. It takes one step for each x of the square, so
    // the side must stay small enough to walk through.
    std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
    // y is compared with the bottom first, because the unsigned difference would wrap to a huge
    // number for a y below it.
    for (std::uint64_t x = s.left; x < s.left + s.side; ++x)
        if (const std::uint64_t y = lcg.Next(x); y >= s.bottom && y - s.bottom < s.side)
            pairs.insert({ x, y });
    return pairs;
}

TEST(DrawLattice, TheSquaresPlotShowsEveryPairOfThePeriodInsideItAndNoOther)
{
    const Lcg lcg = ProgramLcg();
    const LatticeDemonstration run = RunLatticeDemonstration(lcg, 7);
    // Besides the default square, one at the origin and one ending exactly at 2^24, so that
    // squares at both ends of the range are covered.
    for (const PeriodSquare square : { DefaultSquare(lcg), PeriodSquare { 0, 0, 40000 },
             PeriodSquare { (1u << 24) - 30000, (1u << 24) - 30000, 30000 } }) {
        Picture p(800, 600);
        p.Draw(run, square);
        const CRect plot = p.Layout().plots[1];
        // A set, since several pairs can fall on one pixel. With a side of 40000 and a plot 200
        // wide, an x 20000 beyond the left edge goes to column 100; fractions are cut off.
        std::set<std::pair<int, int>> expected;
        for (const auto& [x, y] : ScannedPairs(lcg, square))
            expected.insert({ plot.left + static_cast<int>(double(x - square.left) / square.side * plot.Width()),
                plot.bottom - 1 - static_cast<int>(double(y - square.bottom) / square.side * plot.Height()) });
        // Two empty sets would be equal as well, and the comparison would then show nothing.
        ASSERT_FALSE(expected.empty()) << square.left;
        EXPECT_EQ(p.PixelsOf(kPeriodColour, plot), expected) << square.left;
    }
}

// Looks inside one recorded text at a time, so a phrase broken over two lines is not found.
bool Drew(const Picture& p, const std::u16string& part)
{
    return std::ranges::any_of(p.dc.texts, [&](const Text& t) { return t.text.find(part) != std::u16string::npos; });
}

TEST(DrawLattice, ASquareWithMorePairsThanThePlotHasDotsSaysSoAndDrawsNone)
{
    const LatticeDemonstration run = RunLatticeDemonstration(ProgramLcg(), 7);
    Picture p(800, 600);
    p.Draw(run, WholeSquare(run.lcg));
    // The notice looked for next says "not drawn"; the plot must really be empty beside it.
    EXPECT_TRUE(p.PixelsOf(kPeriodColour, p.Layout().plots[1]).empty());
    EXPECT_TRUE(Drew(p, u"未画出"));
}

TEST(DrawLattice, RandusTriplesSeenEdgeOnLieOnItsFifteenPlanes)
{
    Picture p(800, 600);
    p.Draw(Randu(), WholeSquare(Randu().lcg));
    const CRect plot = p.Layout().plots[2];
    // Seen edge-on, a plane is one column of pixels, so the number of different x values is the
    // number of planes hit.
    std::set<int> columns;
    for (const auto& [x, y] : p.PixelsOf(kPlaneColour, plot))
        columns.insert(x);
    // For x, y and z between 0 and m, 9x - 6y + z lies strictly between -6m and 10m. The multiples
    // of m in there run from -5m to 9m, which makes 15.
    EXPECT_EQ(columns.size(), 15u);
    EXPECT_TRUE(Drew(p, u"15个平面"));
}

TEST(DrawLattice, APlaneWindowNarrowerThanThePlanesSaysHowManyItShows)
{
    const LatticeDemonstration run = RunLatticeDemonstration(ProgramLcg(), 7);
    // The result is used unchecked, so the run must contain a figure for t = 3.
    const SpectralDimension& three = *std::ranges::find(run.figures, 3, &SpectralDimension::t);
    Picture p(800, 600);
    p.Draw(run, DefaultSquare(run.lcg));
    const CRect plot = p.Layout().plots[2];
    const PlaneWindow window = PlaneWindowOf(run, plot, 1);
    // The case needs more planes than the window can show; otherwise there would be no part to
    // speak of.
    ASSERT_LT(window.count, static_cast<int>(three.planes));
    std::set<int> columns;
    for (const auto& [x, y] : p.PixelsOf(kPlaneColour, plot))
        columns.insert(x);
    EXPECT_LE(columns.size(), static_cast<size_t>(window.count));
    // A run need not hit each plane in the window, so a tenth of them may be missing: a window of
    // 100 planes needs at least 90 columns.
    EXPECT_GE(columns.size(), static_cast<size_t>(window.count) * 9 / 10);
    CString note;
    // The note reads "N of the M planes" with the total first, and the window's own count must
    // stand in it.
    note.Format(u"%llu个平面中的%d个", static_cast<unsigned long long>(three.planes), window.count);
    EXPECT_TRUE(Drew(p, note.str()));
}

TEST(SpectralTableRows, ASquareBeyondSixtyFourBitsIsWrittenExactly)
{
    LatticeDemonstration run = Randu();
    // 2^64 + 1 shows up both shortcuts: cut to 64 bits it would be written as 1, and through a
    // double it would end in 6 instead of 7.
    run.figures[0].nuSquared = (static_cast<unsigned __int128>(1) << 64) + 1;
    // The largest unsigned 64-bit value; written as a signed number it would come out as -1.
    run.figures[0].planes = 18446744073709551615u;
    const std::vector<std::vector<CString>> rows = SpectralTableRows(run);
    // The header, then one row each for t = 2 and t = 3.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], CString(u"2"));
    EXPECT_EQ(rows[1][1], CString(u"18446744073709551617"));
    EXPECT_EQ(rows[1][5], CString(u"18446744073709551615"));
    EXPECT_EQ(rows[2][6], CString(u"(9, -6, 1)"));
}

// A picture's size before scaling, with the scale to draw it at.
struct Size {
    int width, height;
    double scale;
};

// The box a text takes where it was drawn, in the font it was drawn in.
Box TextBox(Picture& p, const Text& t)
{
    // The extent depends on the font selected at the time, so the picture's font goes in for
    // measuring and the former one back afterwards.
    CFont* pOldFont = p.dc.SelectObject(&p.view.m_font);
    const CSize extent = p.dc.GetTextExtent(t.text.c_str(), static_cast<int>(t.text.size()));
    p.dc.SelectObject(pOldFont);
    return { t.x, t.y, t.x + extent.cx, t.y + extent.cy };
}

TEST(DrawLattice, EveryTextIsWholeInsideThePictureAndApartFromTheOthersAtEverySize)
{
    // The program's generator with the longest seed, and one of 2^64 states with the widest figures.
    const Lcg mmix { 6364136223846793005u, 1442695040888963407u, static_cast<unsigned __int128>(1) << 64 };
    // The sizes go down to a single pixel, where a text of any extent would stick out, so leaving
    // texts out is the way to pass there.
    for (const LatticeDemonstration& run :
        { RunLatticeDemonstration(ProgramLcg(), 4294967295u), RunLatticeDemonstration(mmix, 18446744073709551615u) })
        for (const Size s : { Size { 800, 600, 1 }, Size { 800, 600, 1.5 }, Size { 800, 600, 2 }, Size { 400, 300, 1 },
                 Size { 300, 500, 1 }, Size { 1400, 400, 1 }, Size { 640, 200, 1.5 }, Size { 120, 90, 1 },
                 Size { 1, 1, 1 } }) {
            Picture p(s.width, s.height, s.scale);
            p.Draw(run, DefaultSquare(run.lcg));
            std::vector<Box> boxes;
            for (const Text& t : p.dc.texts)
                boxes.push_back(TextBox(p, t));
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Box& a = boxes[i];
                // The right and bottom of a box are exclusive, so a text may end exactly at the
                // picture's edge.
                EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= p.width && a.bottom <= p.height)
                    << s.width << 'x' << s.height << '@' << s.scale << ": "
                    << testing::PrintToString(CString(p.dc.texts[i].text));
                // Starting after i compares each two texts once and none with itself.
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box& b = boxes[j];
                    // Boxes are apart if one ends where the other begins, or earlier, in either
                    // direction: a right edge at 50 beside a left edge at 50 is no overlap.
                    EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                        << s.width << 'x' << s.height << '@' << s.scale << ": "
                        << testing::PrintToString(CString(p.dc.texts[i].text)) << " and "
                        << testing::PrintToString(CString(p.dc.texts[j].text));
                }
            }
            // The verdict is there whole, in lines one after the other, or not at all.
            const std::u16string& verdict = run.verdict.str();
            // A text of one character could match the verdict's beginning by chance, so it is not
            // taken for its first line.
            const auto first = std::ranges::find_if(
                p.dc.texts, [&](const Text& t) { return t.text.size() > 1 && verdict.starts_with(t.text); });
            std::u16string shown;
            // Joins lines while the result still begins the verdict. A verdict "abcd" drawn as
            // "ab" and "cd" is complete; with "ab" alone, shown stays short and the check fails.
            for (auto t = first; t != p.dc.texts.end() && verdict.starts_with(shown + t->text); ++t)
                shown += t->text;
            EXPECT_TRUE(first == p.dc.texts.end() || shown == verdict) << s.width << 'x' << s.height << '@' << s.scale;
        }
}

// Where the table has room for its header alone, it leaves the header out too: titles over no
// figures say nothing.
TEST(DrawLattice, TheTablesHeaderStandsOnlyOverFigures)
{
    const LatticeDemonstration run = RunLatticeDemonstration(ProgramLcg(), 1);
    for (const Size s : { Size { 470, 250, 2 }, Size { 480, 280, 2 }, Size { 800, 600, 1 } }) {
        Picture p(s.width, s.height, s.scale);
        p.Draw(run, DefaultSquare(run.lcg));
        // Compares whole texts, so that a 2 inside another number does not count as the table's
        // row.
        const auto shows = [&](std::u16string_view text) {
            return std::ranges::any_of(p.dc.texts, [&](const Text& t) { return t.text == text; });
        };
        // The header's ν² and the first figure's t must be both present or both absent; one
        // comparison covers the two cases.
        EXPECT_EQ(shows(u"ν²"), shows(u"2")) << s.width << 'x' << s.height << '@' << s.scale;
    }
}

// At 800 x 600, and in the window at its first size (750 x 600 with its menus, bars and frame),
// every figure, every plot's title in one of its forms, and the verdict.
TEST(DrawLattice, At800x600AndInTheFirstWindowEveryFigureAndTheVerdictAreShown)
{
    const LatticeDemonstration run = RunLatticeDemonstration(ProgramLcg(), 1);
    for (const Size s : { Size { 800, 600, 1 }, Size { 800, 600, 1.5 }, Size { 800, 600, 2 }, Size { 748, 520, 1 } }) {
        Picture p(s.width, s.height, s.scale);
        p.Draw(run, DefaultSquare(run.lcg));
        // The rows include the header, so its titles are looked for as well.
        for (const std::vector<CString>& row : SpectralTableRows(run))
            for (const CString& cell : row)
                EXPECT_TRUE(Drew(p, cell.str()))
                    << s.width << 'x' << s.height << '@' << s.scale << ": " << testing::PrintToString(cell);
        // A title has a full and a shorter form for narrow plots; either will do.
        for (const auto& [full, shorter] : { std::pair { u"一次运行的相邻两值", u"一次运行" },
                 std::pair { u"整个周期在小方块中的点对", u"小方块中的点对" },
                 std::pair { u"三元组沿最短对偶向量看去", u"三元组的平面" } })
            EXPECT_TRUE(Drew(p, full) || Drew(p, shorter))
                << s.width << 'x' << s.height << ": " << testing::PrintToString(CString(full));
        // The verdict may be wrapped, so all texts are joined in drawing order. That restores it
        // as long as its lines are drawn one directly after the other.
        std::u16string shown;
        for (const Text& t : p.dc.texts)
            shown += t.text;
        EXPECT_NE(shown.find(run.verdict.str()), std::u16string::npos) << s.width << 'x' << s.height << '@' << s.scale;
    }
}

TEST(LatticeTipAt, EachPlotAndEachRowOfTheTableSaysWhatItShows)
{
    const LatticeDemonstration run = Randu();
    const PeriodSquare square { 1000, 2000, 300 };
    Picture p(800, 600);
    const LatticeLayout layout = p.Layout();
    const auto tip
        = [&](CPoint point) { return LatticeTipAt(p.dc, p.view.m_font, run, square, point, p.width, p.height).str(); };
    const auto middle = [](const CRect& r) { return CPoint { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; };
    // The middle of the header's line. One line height further down is the row of t = 2, two is t
    // = 3, and three is past the table's end.
    const int rowY = layout.table.top + layout.lineHeight / 2;
    // The numbers follow from the run and the square: 10000 of 2^31 states are 0.00047%, 1000 with
    // a side of 300 ends at 1299, and 2² + 65539² = 4295360525. A plot's right edge is exclusive,
    // so a point on it is already in the gap.
    const struct {
        const char* name;
        CPoint point;
        std::u16string says; // empty: no tip
    } cases[] = {
        { "the run's plot", middle(layout.plots[0]), u"种子1的一次运行：10000个值" },
        { "the share of the states it read", middle(layout.plots[0]), u"0.00047%" },
        { "the run's plot's last pixel", { layout.plots[0].right - 1, layout.plots[0].bottom - 1 }, u"种子1" },
        { "the square's plot", middle(layout.plots[1]), u"x从1000到1299、x′从2000到2299" },
        { "the planes' plot", middle(layout.plots[2]), u"落在15个平面上" },
        { "the header", { layout.table.left + 2, rowY }, u"" },
        { "the row of t = 2", { layout.table.left + 2, rowY + layout.lineHeight }, u"t = 2：ν² = 4295360525" },
        { "the row of t = 3", { layout.table.right - 1, rowY + 2 * layout.lineHeight }, u"(9, -6, 1)" },
        { "below the last row", { layout.table.left + 2, rowY + 3 * layout.lineHeight }, u"" },
        { "between two plots", { layout.plots[0].right, middle(layout.plots[0]).y }, u"" },
        { "the caption", { 5, 5 }, u"" },
    };
    for (const auto& c : cases) {
        const std::u16string got = tip(c.point);
        // No tip has to be exactly empty, while a tip that is there need only contain the expected
        // words.
        if (c.says.empty())
            EXPECT_EQ(got, u"") << c.name;
        else
            EXPECT_TRUE(got.find(c.says) != std::u16string::npos)
                << c.name << ": " << testing::PrintToString(CString(got));
    }
}

// A generator of 2^64 states has millions of planes and far more pairs in the default square than
// the plot has dots: the square says so, and the planes' plot still finds triples to show.
TEST(DrawLattice, AGeneratorOf64BitsShowsItsPlanesAndSaysASquareTooFullIsNotDrawn)
{
    // The modulus 2^64 does not fit in 64 bits itself, so the shift is made in 128.
    const Lcg mmix { 6364136223846793005u, 1442695040888963407u, static_cast<unsigned __int128>(1) << 64 };
    // The plots need the figures of t = 2 and 3 alone.
    const LatticeDemonstration run { mmix, 7, LcgValues(mmix, 7, kLatticeValues), SpectralTest(mmix, 3), u"" };
    Picture p(800, 600);
    // One hundredth of a side: some 1.8e15 pairs.
    p.Draw(run, PeriodSquare { 0, 0, static_cast<std::uint64_t>(mmix.modulus / 100) });
    const LatticeLayout layout = p.Layout();
    EXPECT_TRUE(p.PixelsOf(kPeriodColour, layout.plots[1]).empty());
    EXPECT_TRUE(Drew(p, u"未画出"));
    // A lower limit is enough: it shows that the window was laid where triples of this run really
    // lie.
    EXPECT_GT(p.PixelsOf(kPlaneColour, layout.plots[2]).size(), 1000u);
    EXPECT_TRUE(Drew(p, u"个平面")); // the note in its shorter form, where the longer has no room
    // The 10000 values make 9999 pairs, some of which share a pixel, so the limit is set somewhat
    // lower.
    EXPECT_GT(p.PixelsOf(kRunColour, layout.plots[0]).size(), 9000u);
}

} // namespace
