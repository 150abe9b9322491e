#include "platform/gdi/TextRenderer.h"

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/ChineseFonts.h"
#include "platform/text/QtString.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QFont::StyleHint StyleHintOf(BYTE pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN: return QFont::Serif;
    case FF_SWISS: return QFont::SansSerif;
    case FF_MODERN: return QFont::TypeWriter;
    case FF_SCRIPT: return QFont::Cursive;
    case FF_DECORATIVE: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

QFont MakeQFont(const LOGFONT& lf)
{
    const QString face = QString::fromUtf16(lf.lfFaceName.data(), static_cast<qsizetype>(lf.lfFaceName.size()));
    QFont font(face);
    if (const QFont::StyleHint hint = StyleHintOf(lf.lfPitchAndFamily); hint != QFont::AnyStyle)
        font.setStyleHint(hint);
    font = InSimplifiedChinese(font);
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        font.setFixedPitch(true);
    if (lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfHeight < 0) {
        font.setPixelSize(-lf.lfHeight);
    } else {
        // A positive height is the cell (ascent + descent); scale the em to fit it.
        const int cell = lf.lfHeight == 0 ? 16 : lf.lfHeight;
        font.setPixelSize(cell);
        const int natural = QFontMetrics(font).height();
        if (natural > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(cell) * cell / natural))));
    }
    return font;
}

// The pixels of a rectangle of the target, row after row.
std::vector<std::uint32_t> PixelsOf(const PixelBuffer& target, const QRect& block)
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(block.width()) * static_cast<std::size_t>(block.height()));
    for (int y = block.top(); y <= block.bottom(); ++y) {
        const std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.width + block.left();
        pixels.insert(pixels.end(), row, row + block.width());
    }
    return pixels;
}

bool SamePixels(const PixelBuffer& target, const QRect& block, const std::vector<std::uint32_t>& pixels)
{
    const auto* kept = pixels.data();
    for (int y = block.top(); y <= block.bottom(); ++y, kept += block.width()) {
        const std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.width + block.left();
        if (!std::equal(row, row + block.width(), kept))
            return false;
    }
    return true;
}

void PutPixels(const PixelBuffer& target, const QRect& block, const std::vector<std::uint32_t>& pixels)
{
    const auto* kept = pixels.data();
    for (int y = block.top(); y <= block.bottom(); ++y, kept += block.width())
        std::copy_n(kept, block.width(), target.pixels + static_cast<std::ptrdiff_t>(y) * target.width + block.left());
}

} // namespace

// Making a QFont, a QImage over the pixels and a painter on it costs more than drawing a short
// label, and asking the fonts for a character costs nearly as much: all are kept while the font
// and the pixels stay, the characters found once. Laying a text out costs more than drawing it,
// and a text is most often measured before it is drawn: each is laid out once, for both. Blending
// its glyphs into the pixels costs the most of all, and a window's repaint draws its texts again
// over the same pixels: a text drawn as it was last time, over the same pixels, is copied.
struct TextRenderer::Engine {
    // The text as it was drawn last: the pixels it may change, from the text's top-left corner,
    // and those pixels before and after.
    struct Drawn {
        QRect fromCorner;
        COLORREF textColor;
        std::optional<COLORREF> background;
        std::vector<std::uint32_t> before, after;
    };
    // A text laid out on one line, as QPainter::drawText lays it out: its glyphs, with their
    // baseline at 0, its width, and the pixels its drawing may change, from its top-left corner.
    struct Laid {
        QList<QGlyphRun> glyphs;
        int width = 0;
        QRect reach;
        bool shown = false; // every character found in the fonts
        std::optional<Drawn> last;
    };

    QFont font;
    QFontMetrics metrics { font };
    QImage image;
    QPainter painter;
    std::unordered_set<char32_t> shown;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view> {}(text); }
    };
    std::unordered_map<std::u16string, Laid, TextHash, std::equal_to<>> laid;
    std::size_t keptPixels = 0; // in the texts' Drawn

    Laid& LaidOut(std::u16string_view text)
    {
        // Enough for every text of the largest picture, and never more than some megabytes.
        constexpr std::size_t kMostTexts = 1024;
        const auto found = laid.find(text);
        if (found != laid.end())
            return found->second;
        if (laid.size() >= kMostTexts) {
            laid.clear();
            keptPixels = 0;
        }
        QTextLayout layout(ToQString(text), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        line.setPosition(QPointF(0, -line.ascent()));
        Laid out { layout.glyphRuns(), qRound(line.horizontalAdvance()), {}, false, {} };
        // The glyphs' boxes, two pixels more for their antialiased edges, and the text's box.
        QRectF reach(0, 0, out.width, metrics.height());
        for (const QGlyphRun& run : out.glyphs)
            reach |= run.boundingRect().translated(0, metrics.ascent());
        out.reach = reach.toAlignedRect().adjusted(-2, -2, 2, 2);
        return laid.try_emplace(std::u16string(text), std::move(out)).first->second;
    }

    // Copies the text as drawn last time, where it is drawn the same way over the same pixels.
    bool DrawnAsLastTime(const PixelBuffer& target, const Laid& text, const QRect& block, const Drawn& drawn) const
    {
        if (!text.last)
            return false;
        const Drawn& last = *text.last;
        if (last.fromCorner != drawn.fromCorner || last.textColor != drawn.textColor
            || last.background != drawn.background || !SamePixels(target, block, last.before))
            return false;
        PutPixels(target, block, last.after);
        return true;
    }

    QPainter& PainterOver(const PixelBuffer& target)
    {
        const auto* bits = reinterpret_cast<const uchar*>(target.pixels);
        if (image.constBits() != bits || image.width() != target.width || image.height() != target.height) {
            if (painter.isActive())
                painter.end();
            image = QImage(reinterpret_cast<uchar*>(target.pixels), target.width, target.height, target.width * 4,
                QImage::Format_RGB32);
        }
        if (!painter.isActive()) {
            if (!painter.begin(&image))
                throw CResourceException();
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setFont(font);
        }
        return painter;
    }

    // Text that no font can show would come out as boxes or not at all: that is a failure of the
    // drawing, not a picture.
    void CheckShown(const QString& text)
    {
        for (const char32_t ch : text.toUcs4()) {
            if (QChar::isSpace(ch) || shown.contains(ch))
                continue;
            if (!metrics.inFontUcs4(ch))
                throw CResourceException();
            shown.insert(ch);
        }
    }
};

bool TextRenderer::Available()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

int TextRenderer::ScreenLogPixelsY()
{
    if (Available())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
    return USER_DEFAULT_SCREEN_DPI;
}

TextRenderer::TextRenderer(const LOGFONT& font, int logPixelsY) : m_engine(std::make_unique<Engine>())
{
    m_engine->font = MakeQFont(font);
    // Qt draws glyphs unhinted on a high-density screen; a surface of more pixels per inch than
    // the standard does the same, so an export at a scale shows the glyphs that screen shows.
    if (logPixelsY > static_cast<int>(USER_DEFAULT_SCREEN_DPI))
        m_engine->font.setHintingPreference(QFont::PreferNoHinting);
    m_engine->metrics = QFontMetrics(m_engine->font);
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::LetGoOfPixels()
{
    if (m_engine->painter.isActive())
        m_engine->painter.end();
    m_engine->image = QImage();
}

CSize TextRenderer::Extent(std::u16string_view text) const
{
    return { m_engine->LaidOut(text).width, m_engine->metrics.height() };
}

void TextRenderer::Draw(const PixelBuffer& target, int x, int y, std::u16string_view text, COLORREF textColor,
    std::optional<COLORREF> background)
{
    // A text changes a few thousand pixels; the kept ones, before and after, take at most 8 MB.
    constexpr std::size_t kMostKeptPixels = std::size_t { 2 } << 20;
    const QFontMetrics& metrics = m_engine->metrics;
    Engine::Laid& laid = m_engine->LaidOut(text);
    if (!laid.shown) {
        m_engine->CheckShown(ToQString(text));
        laid.shown = true;
    }
    const QRect block = laid.reach.translated(x, y) & QRect(0, 0, target.width, target.height);
    Engine::Drawn drawn { block.translated(-x, -y), textColor, background, {}, {} };
    if (block.isEmpty() || m_engine->DrawnAsLastTime(target, laid, block, drawn))
        return;

    const bool keep
        = m_engine->keptPixels + 2 * static_cast<std::size_t>(block.width() * block.height()) <= kMostKeptPixels;
    if (keep)
        drawn.before = PixelsOf(target, block);
    QPainter& painter = m_engine->PainterOver(target);
    if (background)
        painter.fillRect(QRect(x, y, laid.width, metrics.height()), ToQColor(*background));
    painter.setPen(ToQColor(textColor));
    for (const QGlyphRun& run : laid.glyphs)
        painter.drawGlyphRun(QPointF(x, y + metrics.ascent()), run);
    if (!keep)
        return;
    drawn.after = PixelsOf(target, block);
    if (laid.last)
        m_engine->keptPixels -= laid.last->before.size() + laid.last->after.size();
    m_engine->keptPixels += drawn.before.size() + drawn.after.size();
    laid.last = std::move(drawn);
}
