#pragma once
// A drawing surface. A memory surface (CreateCompatibleDC) draws into the bitmap selected into it:
// fills, lines, ellipses and rounded rectangles are exact integer raster code; text is drawn with
// the selected font through Qt's font engine into the same pixels. Coordinates are device pixels,
// origin top-left; rectangles exclude their right and bottom edges. Drawing verbs are virtual so
// that surfaces over other targets (PainterDC) and test doubles can take them over.
#include "platform/core/CRect.h"
#include "platform/core/CString.h"
#include "platform/gdi/CGdiObject.h"

#include <memory>
#include <span>
#include <vector>

class BitmapHandle;
class TextRenderer;

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // A memory surface compatible with pDC (null: the screen): it takes pDC's pixels per inch and
    // holds the default pen (black), brush (white), font (SYSTEM_FONT) and a 1 x 1 bitmap; background
    // white and opaque, text black, current position (0, 0). FALSE if this surface already exists.
    BOOL CreateCompatibleDC(CDC* pDC);
    // The same for a screen of logPixelsY pixels per inch, whatever surface the picture goes to.
    BOOL CreateSurface(int logPixelsY);
    // Ends the surface; what is selected into it is let go. FALSE when there was none.
    BOOL DeleteDC();
    bool IsCreated() const { return m_hDC != nullptr; }

    // Each returns the object of that kind selected before, or null (and changes nothing) when
    // the surface or the object has no handle.
    virtual CPen* SelectObject(CPen* pPen);
    virtual CBrush* SelectObject(CBrush* pBrush);
    virtual CFont* SelectObject(CFont* pFont);
    virtual CBitmap* SelectObject(CBitmap* pBitmap);
    virtual CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const { return m_pPen; }
    CBrush* GetCurrentBrush() const { return m_pBrush; }
    CFont* GetCurrentFont() const { return m_pFont; }

    // LOGPIXELSX/Y: pixels per logical inch; HORZRES/VERTRES: the selected bitmap's size; BITSPIXEL 32.
    virtual int GetDeviceCaps(int nIndex) const;

    virtual COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return m_bkColor; }
    virtual int SetBkMode(int nBkMode);
    int GetBkMode() const { return m_bkMode; }
    virtual COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_textColor; }

    virtual void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FillSolidRect(const CRect& rect, COLORREF clr)
    {
        FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), clr);
    }
    // A side x side square at each corner, as FillSolidRect would fill them one by one: for plots
    // of many thousands of points.
    virtual void FillSquares(std::span<const CPoint> corners, int side, COLORREF clr);

    // Raises CResourceException when the text cannot be drawn: a character that no installed font
    // has, or a painter that cannot start on the pixels.
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    // Width and height of the text's box in the selected font.
    virtual CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;

    virtual CPoint MoveTo(int x, int y);
    virtual BOOL LineTo(int x, int y);
    CPoint GetCurrentPosition() const { return m_position; }

    virtual BOOL Ellipse(int x1, int y1, int x2, int y2);
    virtual BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);

    // Copies nWidth x nHeight pixels from pSrcDC at (xSrc, ySrc) to (x, y). Only SRCCOPY.
    virtual BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);

    // The pixel of the selected bitmap; 0xFFFFFFFF (CLR_INVALID) outside it.
    COLORREF GetPixel(int x, int y) const;

protected:
    // The selected bitmap's pixels, black where nothing was drawn; empty when nothing can be drawn.
    struct Pixels {
        std::uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
    };
    Pixels SelectedPixels() const;
    static Pixels SelectedPixelsOf(const CDC& dc) { return dc.SelectedPixels(); }

private:
    template <class T>
    T* Select(T* pObject, T*& current, std::shared_ptr<GdiHandle>& handle);
    BitmapHandle* SelectedBitmap() const;
    // The text renderer of the selected font.
    TextRenderer& SelectedFontRenderer() const;
    // The pixels are about to change: no text's painter may keep the old ones.
    void LetTextGoOfPixels();
    // Paints the shape in the box (x1, y1)-(x2, y2), rowOf(box, y) giving its span on row y, in the
    // selected pen and brush.
    template <class RowOfBox>
    BOOL DrawShape(int x1, int y1, int x2, int y2, RowOfBox rowOf);

    std::shared_ptr<GdiHandle> m_hDC;
    std::shared_ptr<GdiHandle> m_hPen, m_hBrush, m_hFont, m_hBitmap;
    CPen* m_pPen = nullptr;
    CBrush* m_pBrush = nullptr;
    CFont* m_pFont = nullptr;
    CBitmap* m_pBitmap = nullptr;
    int m_logPixelsY = 96;
    COLORREF m_bkColor = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_bkMode = OPAQUE;
    CPoint m_position;
    long long m_stylePosition = 0; // pixels of the pen's style pattern used since the last MoveTo
    struct FontRenderer {
        std::weak_ptr<GdiHandle> font;
        std::unique_ptr<TextRenderer> renderer;
    };
    mutable std::vector<FontRenderer> m_texts;
};
