/*
 * Supplies the default behaviour of a view and its link to document and host. Printing starts in
 * PrintDocument, which lets OnPreparePrinting refuse the job before the host prints it. Commands
 * the view does not handle pass on to its document.
 */
#include "platform/core/CView.h"

#include "platform/core/CDocument.h"
#include "platform/core/CPrintInfo.h"
#include "platform/core/StandardIds.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::~CView()
{
    // The document keeps a plain pointer to the view, which would dangle after this.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

CString CView::GetTipText(CPoint) const
{
    return {};
}

CString CView::GetAccessibleName() const
{
    return {};
}

CString CView::GetAccessibleDescription() const
{
    return {};
}

BOOL CView::OnPreparePrinting(CPrintInfo*)
{
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CViewHost* host = ViewHost();
    // Without a host there is no dialog to cancel, so preparing succeeds; PrintDocument still
    // returns FALSE then.
    return host ? host->DoPreparePrinting(pInfo) : TRUE;
}

void CView::OnFilePrint()
{
    // One handler can serve both print commands, as the current command's ID decides about the
    // dialog.
    PrintDocument(GetCurrentCommandID() == ID_FILE_PRINT_DIRECT);
}

BOOL CView::PrintDocument(BOOL bDirect)
{
    CPrintInfo info;
    info.m_bDirect = bDirect;
    if (!OnPreparePrinting(&info))
        return FALSE;
    CViewHost* host = ViewHost();
    return host && host->Print(&info);
}

void CView::OnFilePrintPreview()
{
    if (CViewHost* host = ViewHost())
        host->PrintPreview();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
