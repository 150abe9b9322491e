#pragma once
// Inside the drawing surface: what a handle holds. Not for use outside platform/gdi.
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class GdiKind { Surface, Pen, Brush, Font, Bitmap };

struct GdiHandle {
    GdiHandle(GdiKind kind, bool stock);
    virtual ~GdiHandle();
    GdiHandle(const GdiHandle&) = delete;
    GdiHandle& operator=(const GdiHandle&) = delete;

    const GdiKind kind;
    const bool stock;
};

struct PenHandle : GdiHandle {
    PenHandle(bool stock, int style, int width, COLORREF color) :
        GdiHandle(GdiKind::Pen, stock),
        style(style),
        width(width),
        color(color)
    {
    }
    int style;
    int width;
    COLORREF color;
};

struct BrushHandle : GdiHandle {
    BrushHandle(bool stock, bool hollow, COLORREF color) :
        GdiHandle(GdiKind::Brush, stock),
        hollow(hollow),
        color(color)
    {
    }
    bool hollow;
    COLORREF color;
};

struct FontHandle : GdiHandle {
    FontHandle(bool stock, LOGFONT font) : GdiHandle(GdiKind::Font, stock), font(std::move(font)) {}
    LOGFONT font;
};

// A bitmap's pixels start black. Most pictures begin by overwriting whole rows from the top (a
// background), so the black is written only when something needs it: the rows from the first one
// nothing has written down are black without their memory having been written.
class BitmapHandle : public GdiHandle {
public:
    // Raises std::bad_alloc when there is no memory for the pixels.
    BitmapHandle(bool stock, int width, int height);

    // The pixels, 0xFFRRGGBB, row-major, as drawn (black where nothing was).
    std::uint32_t* Pixels();
    // The pixels for a drawing that writes every pixel of rows top..bottom-1 (clipped): rows not
    // written before need not be made black first.
    std::uint32_t* PixelsToOverwrite(int top, int bottom);

    const int width;
    const int height;

private:
    std::uint32_t* Row(int y) const { return m_pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(width); }

    std::unique_ptr<std::uint32_t[]> m_pixels;
    int m_blackFrom = 0; // the first row that nothing has written
};

struct SurfaceHandle : GdiHandle {
    explicit SurfaceHandle(bool stock) : GdiHandle(GdiKind::Surface, stock) {}
};

bool GdiQuotaReached();

// Makes a counted handle, or null when the quota is reached.
template <class T, class... Args>
std::shared_ptr<T> GdiNewHandle(Args&&... args)
{
    if (GdiQuotaReached())
        return nullptr;
    return std::make_shared<T>(false, std::forward<Args>(args)...);
}

// 0x00BBGGRR to the buffer's opaque 0xFFRRGGBB and back.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t PixelFromColor(COLORREF c)
{
    return kOpaque | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p)
{
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// The stock objects that SelectStockObject and a new surface's defaults hand out.
class CGdiObject;
CGdiObject* GdiStockObject(int index);
