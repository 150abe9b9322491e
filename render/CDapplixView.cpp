/*
 * Composes the document's picture on an off-screen surface, copies it to a window or page, and
 * lets the user choose which square of the lattice it shows. Painting, fitted printing and
 * DrawPicture meet in DrawPictureAt, which first brings the shared font to the target's
 * resolution. Mouse and key handlers work out a new square, keep it in m_latticeSquare and
 * invalidate, so the change is seen at the next OnDraw. They find the plot by repeating the
 * picture's layout, so hit testing depends on the same client size, resolution and font as the
 * painting.
 */
#include "render/CDapplixView.h"

#include "platform/core/CPrintInfo.h"
#include "platform/core/StandardIds.h"
#include "render/LatticePainter.h"
#include "render/LatticeZoom.h"
#include "render/Painters.h"
#include "render/PictureTips.h"
#include "render/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CDapplixView, CView)

BEGIN_MESSAGE_MAP(CDapplixView, CView)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

// Each notch of the wheel away from the user shows the square this much smaller.
constexpr double kZoomPerNotch = 0.8;
// A drag shorter than this each way is a click, which zooms nothing.
constexpr int kSmallestDrag = 3;

// The point's place in the plot as shares of its side, from its left and its bottom.
std::pair<double, double> SharesOf(const CRect& plot, CPoint point)
{
    // The half pixel takes the pixel's centre. In a plot 100 wide with left at 10, x = 10 gives
    // 0.005 and x = 109 gives 0.995, so a point inside never reaches 0 or 1.
    return { (point.x - plot.left + 0.5) / plot.Width(), (plot.bottom - point.y - 0.5) / plot.Height() };
}

bool Inside(const CRect& rect, CPoint point)
{
    // Right and bottom are outside, so an empty rectangle holds no point and SharesOf is not
    // reached with a zero side from the wheel.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

CDapplixView::CDapplixView()
{
    CDC screenDC;
    screenDC.CreateCompatibleDC(nullptr);
    // The font must exist before the first paint, because the const methods that measure with it
    // cannot make it. DrawPictureAt remakes it if the window's resolution differs.
    MakeFontFor(screenDC.GetDeviceCaps(LOGPIXELSY));
    screenDC.DeleteDC();
}

void CDapplixView::MakeFontFor(int logPixelsY)
{
    if (logPixelsY == m_fontLogPixelsY)
        return;
    m_font.DeleteObject();
    // A failed creation is recorded as 0, so the next call tries again instead of taking the font
    // as made.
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
    const int logPixelsY = static_cast<int>(GetDpiForWindow());
    // A surface made for another resolution, as after a move from a 96 to a 192 dpi screen, is
    // dropped and made anew below.
    if (m_surface.IsCreated() && m_surface.GetDeviceCaps(LOGPIXELSY) != logPixelsY)
        m_surface.DeleteDC();
    if (!m_surface.IsCreated())
        m_surface.CreateSurface(logPixelsY);
    CRect rect;
    GetClientRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, width, height);
    CBitmap* pOldBitmap = m_surface.SelectObject(&bitmap);

    try {
        DrawPicture(&m_surface, width, height);
        // Drawn here and not in DrawPicture, so that an export or a page fitted to the paper does
        // not carry a half-finished drag.
        DrawDragged(m_surface);
        pDC->BitBlt(0, 0, width, height, &m_surface, 0, 0, SRCCOPY);
    } catch (...) {
        // A paint that fails keeps nothing: the next one starts on a new surface.
        m_surface.DeleteDC();
        // ViewWidget::paintEvent catches this and shows its last picture. The copy to pDC comes
        // last, so a failure in composing leaves the target untouched.
        throw;
    }

    m_surface.SelectObject(pOldBitmap);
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
    const LatticeDemonstration* lattice = Lattice();
    // Only a square the user chose is drawn directly; without one the mode's own painter draws the
    // lattice too.
    if (lattice && m_latticeSquare)
        DrawLattice(*pDC, *lattice, *m_latticeSquare, m_font, width, height);
    else if (const Picture* picture = PictureOf(pDoc->Mode()))
        picture->draw(*pDC, *pDoc, m_font, width, height);
}

void CDapplixView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The square and a drag in progress belong to the result shown before, whose modulus may
    // differ.
    m_latticeSquare.reset();
    m_dragFrom.reset();
    CView::OnUpdate(pSender, lHint, pHint);
}

const LatticeDemonstration* CDapplixView::Lattice() const
{
    const CDapplixDoc* pDoc = GetDocument();
    return pDoc ? pDoc->ResultOf<LatticeDemonstration>() : nullptr;
}

PeriodSquare CDapplixView::LatticeSquare() const
{
    const LatticeDemonstration* lattice = Lattice();
    return m_latticeSquare ? *m_latticeSquare : lattice ? DefaultSquare(lattice->lcg) : PeriodSquare {};
}

CRect CDapplixView::LatticeSquarePlot() const
{
    CRect client;
    GetClientRect(&client);
    CDC dc;
    dc.CreateSurface(static_cast<int>(GetDpiForWindow()));
    // Measuring a line selects the font into the surface and changes nothing of it.
    const int lineHeight = LatticeLineHeight(dc, const_cast<CFont&>(m_font));
    // Worked out afresh at each call, so it follows a resized window. The surface needs no bitmap,
    // as it only serves to measure the line height.
    return LatticeLayoutOf(client.Width(), client.Height(), lineHeight).plots[1];
}

void CDapplixView::ShowSquare(const PeriodSquare& square)
{
    m_latticeSquare = square;
    Invalidate();
}

BOOL CDapplixView::OnMouseWheel(UINT, short zDelta, CPoint pt)
{
    const LatticeDemonstration* lattice = Lattice();
    const CRect plot = LatticeSquarePlot();
    // FALSE makes ViewWidget::wheelEvent hand the turn on to the frame's default handling.
    if (!lattice || !Inside(plot, pt))
        return FALSE;
    const auto [fx, fy] = SharesOf(plot, pt);
    // One notch (120) gives the factor 0.8, two notches back (-240) give 1.5625, and the part
    // notches of a fine wheel give values between.
    ShowSquare(
        Zoomed(LatticeSquare(), lattice->lcg.modulus, std::pow(kZoomPerNotch, zDelta / double(WHEEL_DELTA)), fx, fy));
    return TRUE;
}

void CDapplixView::OnLButtonDown(UINT, CPoint point)
{
    if (Lattice() && Inside(LatticeSquarePlot(), point)) {
        m_dragFrom = point;
        // Start and end coincide until the mouse moves, so a plain click measures 0 by 0.
        m_dragTo = point;
    }
}

void CDapplixView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_dragFrom || !(nFlags & MK_LBUTTON))
        return;
    const CRect plot = LatticeSquarePlot();
    // A drag that leaves the plot stops at its last pixel: with left 100 and right 300, x = 350
    // becomes 299.
    m_dragTo = { std::clamp(point.x, plot.left, plot.right - 1), std::clamp(point.y, plot.top, plot.bottom - 1) };
    Invalidate();
}

void CDapplixView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_dragFrom)
        return;
    // Takes in the release point with the same clamping. The released button is no longer among
    // the flags, so it is added, or OnMouseMove would return at once.
    OnMouseMove(nFlags | MK_LBUTTON, point);
    const CPoint from = *m_dragFrom;
    m_dragFrom.reset();
    const LatticeDemonstration* lattice = Lattice();
    // One short side is enough to make it a click: 40 by 2 pixels zooms nothing. The repaint then
    // removes the dotted rectangle.
    if (!lattice || std::abs(m_dragTo.x - from.x) < kSmallestDrag || std::abs(m_dragTo.y - from.y) < kSmallestDrag) {
        Invalidate();
        return;
    }
    const CRect plot = LatticeSquarePlot();
    const auto [x0, y0] = SharesOf(plot, from);
    const auto [x1, y1] = SharesOf(plot, m_dragTo);
    ShowSquare(Selected(LatticeSquare(), lattice->lcg.modulus, x0, y0, x1, y1));
}

void CDapplixView::OnKeyDown(UINT nChar, UINT, UINT)
{
    const LatticeDemonstration* lattice = Lattice();
    if (!lattice)
        return;
    const unsigned __int128 m = lattice->lcg.modulus;
    const PeriodSquare square = LatticeSquare();
    // Shares count from the bottom, so up is positive. Keys have no point, so zooming passes the
    // plot's centre, 0.5 and 0.5.
    switch (nChar) {
    case VK_LEFT: ShowSquare(Moved(square, m, -0.25, 0)); break;
    case VK_RIGHT: ShowSquare(Moved(square, m, 0.25, 0)); break;
    case VK_UP: ShowSquare(Moved(square, m, 0, 0.25)); break;
    case VK_DOWN: ShowSquare(Moved(square, m, 0, -0.25)); break;
    case VK_ADD:
    case VK_OEM_PLUS:
    case VK_PRIOR: ShowSquare(Zoomed(square, m, 0.5, 0.5, 0.5)); break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
    case VK_NEXT: ShowSquare(Zoomed(square, m, 2, 0.5, 0.5)); break;
    case VK_HOME:
        // Clearing the choice, instead of storing the default, gives the drawing back to the
        // mode's painter.
        m_latticeSquare.reset();
        Invalidate();
        break;
    default: break;
    }
}

void CDapplixView::DrawDragged(CDC& dc) const
{
    if (!m_dragFrom)
        return;
    CPen dotted(PS_DOT, 1, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&dotted);
    const CPoint a = *m_dragFrom, b = m_dragTo;
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, a.y);
    dc.LineTo(b.x, b.y);
    dc.LineTo(a.x, b.y);
    dc.LineTo(a.x, a.y);
    // The pen must be out of the surface before it is deleted.
    dc.SelectObject(pOldPen);
    dotted.DeleteObject();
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
    // Surface and font both take the printer's resolution, so 14 points are about 117 pixels at
    // 600 dpi and keep their size on paper. The next window paint remakes the font for the screen.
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
    // Having a handler is what keeps ViewWidget::Compose from filling the background; it does not
    // read this result. OnDraw covers the whole client area itself.
    return FALSE;
}

CString CDapplixView::GetTipText(CPoint point) const
{
    const CDapplixDoc* pDoc = GetDocument();
    if (!pDoc)
        return {};
    CRect rect;
    GetClientRect(&rect);
    if (const LatticeDemonstration* lattice = Lattice()) {
        CDC dc;
        dc.CreateSurface(static_cast<int>(GetDpiForWindow()));
        const CString tip = LatticeTipAt(
            dc, const_cast<CFont&>(m_font), *lattice, LatticeSquare(), point, rect.Width(), rect.Height());
        // Where the lattice has nothing to say about the point, the tip falls back to the
        // description of the whole picture.
        return tip.IsEmpty() ? PictureDescription(*pDoc) : tip;
    }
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

// OnPrint makes and frees all it needs for the page, so there is nothing to set up before it or
// release after it.
void CDapplixView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CDapplixView::OnEndPrinting(CDC*, CPrintInfo*) {}
