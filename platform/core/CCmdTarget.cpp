/*
 * Finds handlers for commands and window messages by walking the message maps from the object's
 * own class up to its bases, and calls command handlers with their real signature. OnCmdMsg
 * searches and DispatchCmdMsg calls; FindMessageEntry only returns the entry, leaving the call to
 * its user.
 */
#include "platform/core/CCmdTarget.h"

#include "platform/core/CCmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map has no base function, which ends the walk up the chain.
    static const AFX_MSGMAP_ENTRY noEntries[] = { { 0, 0, 0, 0, AfxSig_end, nullptr } };
    static const AFX_MSGMAP messageMap = { nullptr, &noEntries[0] };
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            if (entry->nMessage != WM_COMMAND || entry->nCode != nCode || nID < entry->nID || nID > entry->nLastID)
                continue;
            // A query stops here, before the handler could have any effect.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            // The first match decides: a handler returning FALSE isn't followed by a base class's
            // entry for the same command.
            return DispatchCmdMsg(*entry, nID, pExtra);
        }
    }
    return FALSE;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry)
            if (entry->nMessage == nMessage)
                return entry;
    return nullptr;
}

BOOL CCmdTarget::DispatchCmdMsg(const AFX_MSGMAP_ENTRY& entry, UINT nID, void* pExtra)
{
    // Saved and restored because a handler may itself run another command on this target.
    const UINT previousID = m_nCurrentCommandID;
    m_nCurrentCommandID = nID;
    BOOL result = TRUE;
    switch (entry.nSig) {
    case AfxSig_vv: (this->*entry.pfn)(); break;
    case AfxSig_vw: (this->*reinterpret_cast<void (CCmdTarget::*)(UINT)>(entry.pfn))(nID); break;
    case AfxSig_bw: result = (this->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT)>(entry.pfn))(nID); break;
    case AfxSig_cmdui:
        (this->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(entry.pfn))(static_cast<CCmdUI*>(pExtra));
        break;
    default: result = FALSE;
    }
    m_nCurrentCommandID = previousID;
    return result;
}
