#include "platform/gdi/CDC.h"

#include "platform/gdi/GdiHandle.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// 27-bit coordinates, as the platform's surfaces accept; shapes beyond them are refused.
constexpr long long kCoordinateLimit = 1LL << 27;

const LOGFONT& SelectedLogFont(const std::shared_ptr<GdiHandle>& handle)
{
    return static_cast<const FontHandle*>(handle.get())->font;
}

// The stock system font grows with the surface's pixels per inch, as the platform's does on a
// high-density screen; a font the program made has its size in pixels already.
LOGFONT ScaledLogFont(const std::shared_ptr<GdiHandle>& handle, int logPixelsY)
{
    LOGFONT font = SelectedLogFont(handle);
    if (handle == GdiStockObject(SYSTEM_FONT)->m_hObject)
        font.lfHeight = MulDiv(font.lfHeight, logPixelsY, USER_DEFAULT_SCREEN_DPI);
    return font;
}

} // namespace

CDC::CDC() = default;

CDC::~CDC()
{
    DeleteDC();
}

// Qt's font engine costs more to set up than a short label costs to draw, and a text costs more to
// lay out: each font drawn with keeps its renderer, with the texts it laid out, while the surface
// and the font stay. Fonts are compared by owner, not by address, so that a deleted font's handle
// never matches a new one.
TextRenderer& CDC::SelectedFontRenderer() const
{
    const auto isSelected = [this](const FontRenderer& entry) {
        return !entry.font.owner_before(m_hFont) && !m_hFont.owner_before(entry.font);
    };
    if (const auto found = std::ranges::find_if(m_texts, isSelected); found != m_texts.end())
        return *found->renderer;
    std::erase_if(m_texts, [](const FontRenderer& entry) { return entry.font.expired(); });
    m_texts.push_back({ m_hFont, std::make_unique<TextRenderer>(ScaledLogFont(m_hFont, m_logPixelsY), m_logPixelsY) });
    return *m_texts.back().renderer;
}

void CDC::LetTextGoOfPixels()
{
    for (const FontRenderer& entry : m_texts)
        entry.renderer->LetGoOfPixels();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return CreateSurface(pDC && pDC->IsCreated() ? pDC->GetDeviceCaps(LOGPIXELSY) : TextRenderer::ScreenLogPixelsY());
}

BOOL CDC::CreateSurface(int logPixelsY)
{
    if (m_hDC)
        return FALSE;
    m_hDC = GdiNewHandle<SurfaceHandle>();
    if (!m_hDC)
        return FALSE;
    m_logPixelsY = logPixelsY;
    m_texts.clear();
    m_pPen = static_cast<CPen*>(GdiStockObject(BLACK_PEN));
    m_pBrush = static_cast<CBrush*>(GdiStockObject(WHITE_BRUSH));
    m_pFont = static_cast<CFont*>(GdiStockObject(SYSTEM_FONT));
    m_pBitmap = static_cast<CBitmap*>(GdiStockObject(DEFAULT_BITMAP));
    m_hPen = m_pPen->m_hObject;
    m_hBrush = m_pBrush->m_hObject;
    m_hFont = m_pFont->m_hObject;
    m_hBitmap = m_pBitmap->m_hObject;
    m_bkColor = RGB(255, 255, 255);
    m_textColor = RGB(0, 0, 0);
    m_bkMode = OPAQUE;
    m_position = {};
    m_stylePosition = 0;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    m_hPen.reset();
    m_hBrush.reset();
    m_hFont.reset();
    m_hBitmap.reset();
    LetTextGoOfPixels();
    m_pPen = nullptr;
    m_pBrush = nullptr;
    m_pFont = nullptr;
    m_pBitmap = nullptr;
    m_hDC.reset();
    return TRUE;
}

template <class T>
T* CDC::Select(T* pObject, T*& current, std::shared_ptr<GdiHandle>& handle)
{
    if (!m_hDC || !pObject || !pObject->m_hObject)
        return nullptr;
    T* previous = current;
    current = pObject;
    handle = pObject->m_hObject;
    return previous;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return Select(pPen, m_pPen, m_hPen);
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return Select(pBrush, m_pBrush, m_hBrush);
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return Select(pFont, m_pFont, m_hFont);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    LetTextGoOfPixels();
    return Select(pBitmap, m_pBitmap, m_hBitmap);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    CGdiObject* stock = GdiStockObject(nIndex);
    if (auto* pen = dynamic_cast<CPen*>(stock))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(stock))
        return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(stock))
        return SelectObject(font);
    return nullptr;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    switch (nIndex) {
    case LOGPIXELSX:
    case LOGPIXELSY: return m_logPixelsY;
    case HORZRES:
    case VERTRES: {
        const BitmapHandle* bitmap = SelectedBitmap();
        return !bitmap ? 0 : nIndex == HORZRES ? bitmap->width : bitmap->height;
    }
    case BITSPIXEL: return 32;
    default: return 0;
    }
}

BitmapHandle* CDC::SelectedBitmap() const
{
    return m_hDC ? static_cast<BitmapHandle*>(m_hBitmap.get()) : nullptr;
}

CDC::Pixels CDC::SelectedPixels() const
{
    BitmapHandle* bitmap = SelectedBitmap();
    if (!bitmap)
        return {};
    return { bitmap->Pixels(), bitmap->width, bitmap->height };
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(m_bkColor, crColor & 0xFFFFFFu);
}

int CDC::SetBkMode(int nBkMode)
{
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    return std::exchange(m_bkMode, nBkMode);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return std::exchange(m_textColor, crColor & 0xFFFFFFu);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    SetBkColor(clr);
    BitmapHandle* bitmap = SelectedBitmap();
    if (!bitmap)
        return;
    const int width = bitmap->width;
    const int height = bitmap->height;
    // A negative width or height fills toward the left or the top, as the platform's opaque text
    // rectangle does: the corners are put in order first, so (x, y, 2, -1) fills row y - 1.
    // Corners far outside the surface (x + cx may not fit an int) are first drawn in to one pixel
    // beyond its edges: clipping needs no more, and the conversion to int then cannot overflow.
    const long long x2 = static_cast<long long>(x) + cx;
    const long long y2 = static_cast<long long>(y) + cy;
    const int left = int(std::clamp<long long>(std::min<long long>(x, x2), -1, width));
    const int right = int(std::clamp<long long>(std::max<long long>(x, x2), -1, width));
    const int top = int(std::clamp<long long>(std::min<long long>(y, y2), -1, height));
    const int bottom = int(std::clamp<long long>(std::max<long long>(y, y2), -1, height));
    const bool wholeRows = left <= 0 && right >= width;
    PixelBuffer buffer { wholeRows ? bitmap->PixelsToOverwrite(std::max(top, 0), bottom) : bitmap->Pixels(), width,
        height };
    FillRect(buffer, left, top, right, bottom, PixelFromColor(m_bkColor));
}

void CDC::FillSquares(std::span<const CPoint> corners, int side, COLORREF clr)
{
    SetBkColor(clr);
    const Pixels px = SelectedPixels();
    if (!px.pixels || side <= 0)
        return;
    PixelBuffer buffer { px.pixels, px.width, px.height };
    ::FillSquares(buffer, corners, side, PixelFromColor(m_bkColor));
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    if (!m_hDC || !TextRenderer::Available() || !lpszString || nCount <= 0)
        return {};
    return SelectedFontRenderer().Extent({ lpszString, static_cast<size_t>(nCount) });
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!m_hDC || !TextRenderer::Available())
        return FALSE;
    const Pixels px = SelectedPixels();
    if (!lpszString || nCount <= 0 || px.width == 0 || px.height == 0)
        return TRUE;
    SelectedFontRenderer().Draw({ px.pixels, px.width, px.height }, x, y, { lpszString, static_cast<size_t>(nCount) },
        m_textColor, m_bkMode == OPAQUE ? std::optional(m_bkColor) : std::nullopt);
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y)
{
    m_stylePosition = 0;
    return std::exchange(m_position, CPoint { x, y });
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_hDC)
        return FALSE;
    const CPoint from = std::exchange(m_position, CPoint { x, y });
    const auto* pen = static_cast<const PenHandle*>(m_hPen.get());
    if (pen->style == PS_NULL)
        return TRUE;
    const Pixels px = SelectedPixels();
    PixelBuffer buffer { px.pixels, px.width, px.height };
    const int width = std::max(pen->width, 1);
    // Styled pens of width 1 repeat their pattern from the last MoveTo on, across LineTo calls;
    // gap pixels take the background colour in OPAQUE mode and stay untouched in TRANSPARENT mode.
    // Patterns (on, off, ... in pixels): dash 18 6, dot 3 3, dash-dot 9 6 3 6, dash-dot-dot
    // 9 3 3 3 3 3. Wider pens draw solid, as the platform's cosmetic pens do.
    static const int dash[] = { 18, 6 }, dot[] = { 3, 3 }, dashDot[] = { 9, 6, 3, 6 },
                     dashDotDot[] = { 9, 3, 3, 3, 3, 3 };
    const int* pattern = nullptr;
    int parts = 0;
    if (width == 1) {
        switch (pen->style) {
        case PS_DASH:
            pattern = dash;
            parts = 2;
            break;
        case PS_DOT:
            pattern = dot;
            parts = 2;
            break;
        case PS_DASHDOT:
            pattern = dashDot;
            parts = 4;
            break;
        case PS_DASHDOTDOT:
            pattern = dashDotDot;
            parts = 6;
            break;
        default: break;
        }
    }
    int period = 0;
    for (int i = 0; i < parts; ++i)
        period += pattern[i];
    const long long start = m_stylePosition;
    auto on = [&](long long n) {
        if (!pattern)
            return true;
        long long position = (start + n) % period;
        for (int i = 0; i < parts; ++i) {
            if (position < pattern[i])
                return i % 2 == 0;
            position -= pattern[i];
        }
        return true;
    };
    DrawLine(buffer, from.x, from.y, x, y, width, PixelFromColor(pen->color), on, m_bkMode == OPAQUE,
        PixelFromColor(m_bkColor));
    m_stylePosition
        += std::max(std::llabs(static_cast<long long>(x) - from.x), std::llabs(static_cast<long long>(y) - from.y));
    return TRUE;
}

namespace {

struct OrderedBox {
    long long left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

// Shapes take their box with the corners put in order, as the platform does: a box given from
// bottom-right to top-left draws the same shape. A box of zero width or height draws nothing.
OrderedBox Order(int x1, int y1, int x2, int y2)
{
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) };
}

bool Beyond(const OrderedBox& box)
{
    return std::llabs(box.left) > kCoordinateLimit || std::llabs(box.right) > kCoordinateLimit
        || std::llabs(box.top) > kCoordinateLimit || std::llabs(box.bottom) > kCoordinateLimit;
}

} // namespace

// The outline lies inside the box, pen width pixels thick; with the null pen the brush fills
// every pixel of the shape.
template <class RowOfBox>
BOOL CDC::DrawShape(int x1, int y1, int x2, int y2, RowOfBox rowOf)
{
    if (!m_hDC)
        return FALSE;
    const OrderedBox box = Order(x1, y1, x2, y2);
    if (Beyond(box))
        return FALSE;
    if (box.Empty())
        return TRUE;
    const Pixels px = SelectedPixels();
    PixelBuffer buffer { px.pixels, px.width, px.height };
    const auto* pen = static_cast<const PenHandle*>(m_hPen.get());
    const auto* brush = static_cast<const BrushHandle*>(m_hBrush.get());
    FillShape(
        buffer, box.top, box.bottom, [&](long long row) { return rowOf(box, row); },
        pen->style == PS_NULL ? 0 : std::max(pen->width, 1), PixelFromColor(pen->color), !brush->hollow,
        PixelFromColor(brush->color));
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return DrawShape(x1, y1, x2, y2,
        [](const OrderedBox& box, long long row) { return EllipseRow(box.left, box.top, box.right, box.bottom, row); });
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return DrawShape(x1, y1, x2, y2, [x3, y3](const OrderedBox& box, long long row) {
        const long long cornerWidth = std::min<long long>(std::llabs(x3), box.right - box.left);
        const long long cornerHeight = std::min<long long>(std::llabs(y3), box.bottom - box.top);
        return RoundRectRow(box.left, box.top, box.right, box.bottom, cornerWidth, cornerHeight, row);
    });
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (!m_hDC || !pSrcDC || dwRop != SRCCOPY)
        return FALSE;
    const Pixels dst = SelectedPixels();
    const Pixels src = pSrcDC->SelectedPixels();
    // Clip the copied block to both bitmaps.
    long long sx = xSrc, sy = ySrc, dx = x, dy = y, w = nWidth, h = nHeight;
    auto clip = [&](long long& a, long long& b, long long& size, long long limitA, long long limitB) {
        const long long shift = std::max({ 0LL, -a, -b });
        a += shift;
        b += shift;
        size -= shift;
        size = std::min({ size, limitA - a, limitB - b });
    };
    clip(sx, dx, w, src.width, dst.width);
    clip(sy, dy, h, src.height, dst.height);
    if (w <= 0 || h <= 0)
        return TRUE;
    // Within one bitmap, copy the rows in the order that reads each source row before it is overwritten.
    const bool upward = dst.pixels == src.pixels && dy > sy;
    for (long long n = 0; n < h; ++n) {
        const long long row = upward ? h - 1 - n : n;
        std::memmove(dst.pixels + (dy + row) * dst.width + dx, src.pixels + (sy + row) * src.width + sx,
            static_cast<size_t>(w) * sizeof(std::uint32_t));
    }
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const Pixels px = SelectedPixels();
    if (x < 0 || y < 0 || x >= px.width || y >= px.height)
        return 0xFFFFFFFFu;
    return ColorFromPixel(px.pixels[static_cast<size_t>(y) * px.width + x]);
}
