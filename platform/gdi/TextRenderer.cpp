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

} // namespace

// Making a QFont, a QImage over the pixels and a painter on it costs more than drawing a short
// label, and asking the fonts for a character costs nearly as much: all are kept while the font
// and the pixels stay, the characters found once. Laying a text out costs more than drawing it,
// and a text is most often measured before it is drawn: each is laid out once, for both.
struct TextRenderer::Engine {
    QFont font;
    QFontMetrics metrics { font };
    QImage image;
    QPainter painter;
    std::unordered_set<char32_t> shown;
    // A text laid out on one line, as QPainter::drawText lays it out: its glyphs, with their
    // baseline at 0, and its width.
    struct Laid {
        QString text;
        QList<QGlyphRun> glyphs;
        int width = 0;
    };
    std::unordered_map<std::u16string, Laid> laid;

    const Laid& LaidOut(std::u16string_view text)
    {
        // Enough for every text of the largest picture, and never more than some megabytes.
        constexpr std::size_t kMostTexts = 1024;
        const auto found = laid.find(std::u16string(text));
        if (found != laid.end())
            return found->second;
        if (laid.size() >= kMostTexts)
            laid.clear();
        QTextLayout layout(ToQString(text), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        line.setPosition(QPointF(0, -line.ascent()));
        Laid out { layout.text(), layout.glyphRuns(), qRound(line.horizontalAdvance()) };
        return laid.try_emplace(std::u16string(text), std::move(out)).first->second;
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
    const QFontMetrics& metrics = m_engine->metrics;
    const Engine::Laid& laid = m_engine->LaidOut(text);
    m_engine->CheckShown(laid.text);
    QPainter& painter = m_engine->PainterOver(target);
    if (background)
        painter.fillRect(QRect(x, y, laid.width, metrics.height()), ToQColor(*background));
    painter.setPen(ToQColor(textColor));
    for (const QGlyphRun& run : laid.glyphs)
        painter.drawGlyphRun(QPointF(x, y + metrics.ascent()), run);
}
