#include "render/CDapplixView.h"

#include "platform/core/StandardIds.h"
#include "render/Painters.h"

IMPLEMENT_DYNCREATE(CDapplixView, CView)

BEGIN_MESSAGE_MAP(CDapplixView, CView)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDapplixView::CDapplixView()
{
    // 14 points against the screen's pixels per inch, once: the same font serves printing and preview.
    CDC screenDC;
    screenDC.CreateCompatibleDC(nullptr);
    m_font.CreateFont(MulDiv(14, -screenDC.GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
        OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Verdana");
    screenDC.DeleteDC();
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

    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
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
    CDapplixDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    DrawBackground(pDC, width, height);
    DrawCaption(this, pDC, width, height);
    switch (pDoc->m_nMode) {
    case MODE_DISTRIBUTION:
        if (width > 0)
            DrawHistogram(pDC, pDoc, width, height);
        break;
    case MODE_COLORING:
        DrawColoringGrid(pDC, this, pDoc, width, height);
        break;
    default:
        break;
    }
}

BOOL CDapplixView::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

BOOL CDapplixView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CDapplixView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CDapplixView::OnEndPrinting(CDC*, CPrintInfo*) {}
