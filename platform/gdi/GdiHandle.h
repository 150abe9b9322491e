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

struct BitmapHandle : GdiHandle {
    BitmapHandle(bool stock, int width, int height, std::vector<std::uint32_t> pixels) :
        GdiHandle(GdiKind::Bitmap, stock),
        width(width),
        height(height),
        pixels(std::move(pixels))
    {
    }
    int width;
    int height;
    std::vector<std::uint32_t> pixels; // 0xFFRRGGBB, row-major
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
