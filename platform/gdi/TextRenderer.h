#pragma once
// Text through Qt's font engine, drawn into a surface's pixels: the one part of the drawing core
// that needs Qt, kept apart so that the surface and its raster code stay plain C++.
#include "platform/core/CRect.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Raster.h"

#include <memory>
#include <optional>
#include <string_view>

class TextRenderer {
public:
    // Whether text can be measured and drawn: Qt's font engine lives in its GUI application object.
    static bool Available();
    // The primary screen's pixels per inch in device pixels; the standard 96 without a screen.
    static int ScreenLogPixelsY();

    // The font as the platform describes it, for a surface of logPixelsY pixels per inch.
    TextRenderer(const LOGFONT& font, int logPixelsY);
    ~TextRenderer();

    // Width and height of the text's box.
    CSize Extent(std::u16string_view text) const;
    // Draws the text with its box's top-left corner at (x, y), the box filled with background
    // first unless there is none. Raises CResourceException when no font has one of its
    // characters (as when memory for the fonts runs out) or Qt cannot paint on the pixels.
    void Draw(const PixelBuffer& target, int x, int y, std::u16string_view text, COLORREF textColor,
        std::optional<COLORREF> background);
    // Stops drawing on the pixels drawn on last, before they go away; the texts stay laid out.
    void LetGoOfPixels();

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};
