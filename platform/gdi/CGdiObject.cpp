/*
 * Creates, reads back and frees pens, brushes, fonts and bitmaps, each object holding at most one
 * handle through a shared pointer. The creators refuse while a handle is held, so DeleteObject
 * must come before an object is created anew. Otherwise they go through GdiNewHandle, whose null
 * at the quota becomes FALSE, or CResourceException from the pen and brush constructors. Stock
 * objects bypass that path and are built once, on first request.
 */
#include "platform/gdi/CGdiObject.h"

#include "platform/gdi/GdiHandle.h"

#include <new>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Drops only this object's reference: the handle, and its place in the quota count, lasts
    // until the last shared owner lets go.
    m_hObject.reset();
    return TRUE;
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (!CreatePen(nPenStyle, nWidth, crColor))
        throw CResourceException();
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (m_hObject || nPenStyle < PS_SOLID || nPenStyle > PS_INSIDEFRAME)
        return FALSE;
    // A negative width becomes 0, and the mask clears the top byte of the colour: 0xFF0000FF is
    // kept as 0x000000FF, red.
    m_hObject = GdiNewHandle<PenHandle>(nPenStyle, nWidth < 0 ? 0 : nWidth, crColor & 0xFFFFFFu);
    return m_hObject != nullptr;
}

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        throw CResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    if (m_hObject)
        return FALSE;
    m_hObject = GdiNewHandle<BrushHandle>(false, crColor & 0xFFFFFFu);
    return m_hObject != nullptr;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
    BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    if (m_hObject)
        return FALSE;
    // A null face name is stored as an empty one, since a std::u16string cannot be built from a
    // null pointer.
    LOGFONT font { nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut, nCharSet,
        nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename ? lpszFacename : u"" };
    m_hObject = GdiNewHandle<FontHandle>(std::move(font));
    return m_hObject != nullptr;
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    const auto* handle = static_cast<const FontHandle*>(m_hObject.get());
    if (!handle || !pLogFont)
        return 0;
    *pLogFont = handle->font;
    return static_cast<int>(sizeof(LOGFONT));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    if (m_hObject || nWidth < 0 || nHeight < 0)
        return FALSE;
    if (GdiQuotaReached())
        return FALSE;
    m_hObject = GdiNewHandle<BitmapHandle>(nWidth, nHeight);
    return m_hObject != nullptr;
}

int CBitmap::GetBitmap(BITMAP* pBitmap) const
{
    auto* bitmap = static_cast<BitmapHandle*>(m_hObject.get());
    if (!bitmap || !pBitmap)
        return 0;
    pBitmap->bmWidth = bitmap->width;
    pBitmap->bmHeight = bitmap->height;
    // Rows are packed without padding, 4 bytes a pixel: a width of 3 gives 12.
    pBitmap->bmWidthBytes = bitmap->width * 4;
    pBitmap->bmBitsPixel = 32;
    // Pixels() first writes any black still pending, so the caller sees finished rows; the pointer
    // is into the handle's own buffer and dies with it.
    pBitmap->bmBits = bitmap->Pixels();
    return static_cast<int>(sizeof(BITMAP));
}

CGdiObject* GdiStockObject(int index)
{
    static CBrush whiteBrush, blackBrush, nullBrush;
    static CPen whitePen, blackPen, nullPen;
    static CFont systemFont;
    static CBitmap defaultBitmap;
    // A function static is initialised once, so the handles are in place before a pointer is
    // returned; passing true for stock keeps them out of the live count.
    static const bool made = [] {
        whiteBrush.m_hObject = std::make_shared<BrushHandle>(true, false, RGB(255, 255, 255));
        blackBrush.m_hObject = std::make_shared<BrushHandle>(true, false, RGB(0, 0, 0));
        nullBrush.m_hObject = std::make_shared<BrushHandle>(true, true, RGB(0, 0, 0));
        whitePen.m_hObject = std::make_shared<PenHandle>(true, PS_SOLID, 1, RGB(255, 255, 255));
        blackPen.m_hObject = std::make_shared<PenHandle>(true, PS_SOLID, 1, RGB(0, 0, 0));
        nullPen.m_hObject = std::make_shared<PenHandle>(true, PS_NULL, 1, RGB(0, 0, 0));
        // A memory surface's default font stands for the platform's stock system font: a bold
        // sans-serif with a 16-pixel cell. The histogram labels are written in it.
        systemFont.m_hObject = std::make_shared<FontHandle>(true,
            LOGFONT { 16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"System" });
        // A new memory surface holds a 1 x 1 bitmap until one is selected.
        defaultBitmap.m_hObject = std::make_shared<BitmapHandle>(true, 1, 1);
        return true;
    }();
    (void)made;
    // HOLLOW_BRUSH equals NULL_BRUSH and needs no case of its own; an unknown index gives null.
    switch (index) {
    case WHITE_BRUSH: return &whiteBrush;
    case BLACK_BRUSH: return &blackBrush;
    case NULL_BRUSH: return &nullBrush;
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    case SYSTEM_FONT: return &systemFont;
    case DEFAULT_BITMAP: return &defaultBitmap;
    default: return nullptr;
    }
}
