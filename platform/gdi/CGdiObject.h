#pragma once
// The drawing objects a surface draws with: pens, brushes, fonts and bitmaps. Each one holds a
// handle while it exists on the surface side; DeleteObject and the destructor free it.
#include "platform/core/CObject.h"
#include "platform/gdi/Gdi.h"

#include <exception>
#include <memory>
#include <string>

class CDC;
struct GdiHandle;

// Raised when a pen or brush cannot be created.
class CResourceException : public std::exception {
public:
    const char* what() const noexcept override { return "a drawing resource could not be created"; }
};

// The handles alive in the process (surfaces and drawing objects; stock objects not counted).
int GdiGetHandleCount();
// Creation fails while this many handles are alive, as under the platform's per-process handle
// quota (10000 unless set). Tests lower it to make a creation fail.
void GdiSetHandleQuota(int quota);
int GdiGetHandleQuota();

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override;

    // Frees the handle; FALSE when there was none.
    BOOL DeleteObject();
    GdiHandle* GetSafeHandle() const { return m_hObject.get(); }

    // A surface keeps what is selected alive on its side until something else replaces it.
    std::shared_ptr<GdiHandle> m_hObject;
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // Raises CResourceException when the pen cannot be created.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    // Styles PS_SOLID to PS_INSIDEFRAME; FALSE for any other style or when the quota is reached.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // A solid brush; raises CResourceException when it cannot be created.
    explicit CBrush(COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor);
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    // The font is looked up by face name when text is drawn; a face that is not installed is
    // substituted by the system's font configuration, and characters the face lacks come from
    // fallback fonts. Height < 0: character height (em) in pixels; > 0: cell height; 0: 16-pixel cell.
    // Escapement, orientation, width, character set, precisions and quality are kept but not
    // applied: text is drawn upright, antialiased, at the face's natural width.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
        BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
        BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // 0 when there is no font.
    int GetLogFont(LOGFONT* pLogFont) const;
};

struct BITMAP {
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr; // 32-bit pixels 0xFFRRGGBB (QImage::Format_RGB32), row-major, top row first
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    // A 32-bit bitmap of nWidth x nHeight pixels, black. A width or height of 0 gives a bitmap
    // without pixels; FALSE for a negative size or at the quota. Raises std::bad_alloc when there
    // is no memory for the pixels: a picture drawn into nothing must not pass for a drawn one.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Size and pixel buffer; 0 when there is no bitmap.
    int GetBitmap(BITMAP* pBitmap) const;
};
