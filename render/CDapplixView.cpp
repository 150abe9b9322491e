#include "render/CDapplixView.h"

#include "platform/core/CPrintInfo.h"
#include "platform/core/StandardIds.h"
#include "render/Painters.h"
#include "render/PictureTips.h"
#include "render/Pictures.h"

IMPLEMENT_DYNCREATE(CDapplixView, CView)

BEGIN_MESSAGE_MAP(CDapplixView, CView)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDapplixView::CDapplixView()
{
    CDC screenDC;
    screenDC.CreateCompatibleDC(nullptr);
    MakeFontFor(screenDC.GetDeviceCaps(LOGPIXELSY));
    screenDC.DeleteDC();
}

void CDapplixView::MakeFontFor(int logPixelsY)
{
    if (logPixelsY == m_fontLogPixelsY)
        return;
    m_font.DeleteObject();
    m_fontLogPixelsY = CreatePictureFont(m_font, logPixelsY) ? logPixelsY : 0;
}

CDapplixView::~CDapplixView()
{
    m_font.DeleteObject();
}

CDapplixDoc* CDapplixView::GetDocument() const
{
    return dynamic_cast<CDapplixDoc*>(CView::GetDocument());
}

BOOL CDapplixView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}

void CDapplixView::OnDraw(CDC* pDC)
{
    if (!GetDocument())
        return;

    // The picture is the window's whatever the target: its fonts follow the window's pixels per
    // inch, so a print or preview shows the picture the window shows, at its pixel size.
    CDC memDC;
    memDC.CreateSurface(static_cast<int>(GetDpiForWindow()));
    CRect rect;
    GetClientRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, width, height);
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);

    DrawPicture(&memDC, width, height);

    pDC->BitBlt(0, 0, width, height, &memDC, 0, 0, SRCCOPY);

    memDC.SelectObject(pOldBitmap);
    memDC.DeleteDC();
    bitmap.DeleteObject();
}

void CDapplixView::DrawPicture(CDC* pDC, int width, int height)
{
    DrawPictureAt(pDC, width, height, static_cast<int>(GetDpiForWindow()));
}

void CDapplixView::DrawPictureAt(CDC* pDC, int width, int height, int logPixelsY)
{
    CDapplixDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    MakeFontFor(logPixelsY);
    DrawBackground(*pDC, width, height);
    DrawCaption(*pDC, *pDoc, m_font, width, height);
    if (const Picture* picture = PictureOf(pDoc->Mode()))
        picture->draw(*pDC, *pDoc, m_font, width, height);
}

void CDapplixView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo->m_bFitToPage) {
        CView::OnPrint(pDC, pInfo);
        return;
    }
    if (!GetDocument())
        return;
    const CRect& area = pInfo->m_rectDraw;
    const int logPixelsY = pDC->GetDeviceCaps(LOGPIXELSY);
    CDC memDC;
    memDC.CreateSurface(logPixelsY);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, area.Width(), area.Height());
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);

    DrawPictureAt(&memDC, area.Width(), area.Height(), logPixelsY);
    pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), &memDC, 0, 0, SRCCOPY);

    memDC.SelectObject(pOldBitmap);
    memDC.DeleteDC();
    bitmap.DeleteObject();
}

BOOL CDapplixView::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

CString CDapplixView::GetTipText(CPoint point) const
{
    const CDapplixDoc* pDoc = GetDocument();
    if (!pDoc)
        return {};
    CRect rect;
    GetClientRect(&rect);
    return PictureTipAt(*pDoc, point, rect.Width(), rect.Height(), static_cast<int>(GetDpiForWindow()));
}

CString CDapplixView::GetAccessibleName() const
{
    const CDapplixDoc* pDoc = GetDocument();
    return pDoc ? pDoc->Caption() : CString();
}

CString CDapplixView::GetAccessibleDescription() const
{
    const CDapplixDoc* pDoc = GetDocument();
    return pDoc ? PictureDescription(*pDoc) : CString();
}

BOOL CDapplixView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CDapplixView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CDapplixView::OnEndPrinting(CDC*, CPrintInfo*) {}
