#pragma once
// A view: a window that shows its document by drawing on a surface, on screen and on paper.
#include "platform/core/CString.h"
#include "platform/core/CWnd.h"

class CDocument;
struct CPrintInfo;

// What a view needs from the window layer beyond a plain window: printing and print preview.
class CViewHost : public CWndHost {
public:
    // Shows the print dialog (unless pInfo->m_bDirect); FALSE when the user cancelled.
    virtual BOOL DoPreparePrinting(CPrintInfo* pInfo) = 0;
    // Prints the page; FALSE, after the platform's message, when no print was made.
    virtual BOOL Print(CPrintInfo* pInfo) = 0;
    virtual void PrintPreview() = 0;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    // Called by the document's UpdateAllViews; repaints the whole client area.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

    // The tool tip for a point of the client area (device pixels); empty for none.
    virtual CString GetTipText(CPoint point) const;
    // What a screen reader says of the view: its name and a description; empty for none.
    virtual CString GetAccessibleName() const;
    virtual CString GetAccessibleDescription() const;

    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    // The platform's print handlers, bound by the views that print.
    void OnFilePrint();
    // What File › Print does (without the print dialog when bDirect); TRUE when a print was made.
    BOOL PrintDocument(BOOL bDirect);
    void OnFilePrintPreview();

    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

private:
    CViewHost* ViewHost() const { return dynamic_cast<CViewHost*>(GetHost()); }

    CDocument* m_pDocument = nullptr;
    friend class CDocument;
};
