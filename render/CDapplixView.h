#pragma once
// The one view: shows the document as a picture composed off-screen (gradient, caption, then the
// histogram or the colouring grid) and copied to the target in one block transfer; the same path
// serves the window, the printer and print preview. Without a window (headless runs, tests) its
// client size is set with SetClientSize.
#include "engine/CDapplixDoc.h"
#include "engine/LatticeDemonstration.h"
#include "platform/core/CView.h"
#include "platform/gdi/CDC.h"

#include <optional>

class CDapplixView : public CView {
    DECLARE_DYNCREATE(CDapplixView)
public:
    CDapplixView();
    ~CDapplixView() override;

    CDapplixDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    // A new result shows the lattice's square by default again.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The bar or circle under the point, else the statistics of the demonstration shown.
    CString GetTipText(CPoint point) const override;
    // The caption, and the statistics in a sentence.
    CString GetAccessibleName() const override;
    CString GetAccessibleDescription() const override;

    // The document's picture at width x height on pDC: gradient, caption, then the mode's painter,
    // its text at the window's pixels per inch. OnDraw composes it on its memory surface; an export
    // draws it into the image it encodes.
    void DrawPicture(CDC* pDC, int width, int height);
    // The picture as the window shows it at the paper's corner; fitted to the page, composed anew
    // to fill the printable area at the printer's pixels per inch, as an export at that size and
    // scale is.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The lattice's small square of the period as the window shows it: its default until the user
    // moves or zooms it with the mouse wheel, a rectangle dragged over it, or the keys (the arrows
    // move it a quarter of its side, + and Page Up zoom in, - and Page Down zoom out, Home goes
    // back to the default).
    PeriodSquare LatticeSquare() const;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    // The caption's and the colouring statistics' font: 14 points at the pixels per inch the
    // picture is drawn at, remade when they change (the window's screen, a print fitted to the page).
    CFont m_font;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);

private:
    void MakeFontFor(int logPixelsY);
    const LatticeDemonstration* Lattice() const;
    // The square's plot in the client area as the picture lays it out now.
    CRect LatticeSquarePlot() const;
    void ShowSquare(const PeriodSquare& square);
    // The rectangle being dragged over the square, dotted.
    void DrawDragged(CDC& dc) const;
    void DrawPictureAt(CDC* pDC, int width, int height, int logPixelsY);

    int m_fontLogPixelsY = 0;
    // The surface OnDraw composes on, kept from paint to paint: it keeps its font's texts laid out.
    CDC m_surface;
    std::optional<PeriodSquare> m_latticeSquare; // none: the default
    std::optional<CPoint> m_dragFrom;            // where a drag over the square started
    CPoint m_dragTo;

    DECLARE_MESSAGE_MAP()
};
