/*
 * Takes the client area from the host when there is one, forwards repaint requests to it, and
 * dispatches window messages through the message map.
 */
#include "platform/core/CWnd.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

void CWnd::GetClientRect(CRect* lpRect) const
{
    *lpRect = m_pHost ? m_pHost->ClientRect() : CRect(0, 0, m_clientSize.cx, m_clientSize.cy);
}

void CWnd::Invalidate(BOOL)
{
    if (m_pHost)
        m_pHost->Invalidate();
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
    if (!entry)
        return FALSE;
    LRESULT result = 0;
    // nSig tells which member function type to restore before the call, so it must match the
    // handler's real signature.
    switch (entry->nSig) {
    case AfxSig_is:
        result = (this->*reinterpret_cast<int (CCmdTarget::*)(CREATESTRUCT*)>(entry->pfn))(
            reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
    case AfxSig_bD:
        result = (this->*reinterpret_cast<BOOL (CCmdTarget::*)(CDC*)>(entry->pfn))(reinterpret_cast<CDC*>(lParam));
        break;
    // A signature not listed counts as unhandled and leaves pResult untouched.
    default: return FALSE;
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}
