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

// The messages come packed as the platform packs them: a mouse message's keys in wParam and its
// point in lParam (in the client area's device pixels, the wheel's too); the wheel's keys in wParam's low word and its
// turn in the high word; a key in wParam and its repeat count and flags in lParam's two words.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
    if (!entry)
        return FALSE;
    LRESULT result = 0;
    switch (entry->nSig) {
    case AfxSig_is:
        result = (this->*reinterpret_cast<int (CCmdTarget::*)(CREATESTRUCT*)>(entry->pfn))(
            reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
    case AfxSig_bD:
        result = (this->*reinterpret_cast<BOOL (CCmdTarget::*)(CDC*)>(entry->pfn))(reinterpret_cast<CDC*>(lParam));
        break;
    case AfxSig_vwp:
        (this->*reinterpret_cast<void (CCmdTarget::*)(UINT, CPoint)>(entry->pfn))(
            static_cast<UINT>(wParam), CPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        break;
    case AfxSig_bwsp:
        result = (this->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT, short, CPoint)>(entry->pfn))(
            LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        break;
    case AfxSig_vwww:
        (this->*reinterpret_cast<void (CCmdTarget::*)(UINT, UINT, UINT)>(entry->pfn))(static_cast<UINT>(wParam),
            LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        break;
    default: return FALSE;
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}
