#pragma once
// The one view: shows the document as a picture composed off-screen (gradient, caption, then the
// histogram or the colouring grid) and copied to the target in one block transfer; the same path
// serves the window, the printer and print preview. Without a window (headless runs, tests) its
// client size is set with SetClientSize.
#include "engine/CDapplixDoc.h"
#include "platform/core/CView.h"
#include "platform/gdi/CDC.h"

class CDapplixView : public CView {
    DECLARE_DYNCREATE(CDapplixView)
public:
    CDapplixView();
    ~CDapplixView() override;

    CDapplixDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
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

    // The caption's and the colouring statistics' font: 14 points at the pixels per inch the
    // picture is drawn at, remade when they change (the window's screen, a print fitted to the page).
    CFont m_font;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);

private:
    void MakeFontFor(int logPixelsY);
    void DrawPictureAt(CDC* pDC, int width, int height, int logPixelsY);

    int m_fontLogPixelsY = 0;

    DECLARE_MESSAGE_MAP()
};
