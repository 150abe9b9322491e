#pragma once
// A window as the program's classes see it: a command target with a client area, standing on a
// host that the window layer provides. Without a host (headless runs, tests) the client size is
// whatever SetClientSize gave it.
#include "platform/core/CCmdTarget.h"
#include "platform/core/CRect.h"

struct CREATESTRUCT {
    DWORD style = 0;
    DWORD dwExStyle = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    void* lpCreateParams = nullptr; // a frame's creation context
};

using LRESULT = std::intptr_t;

class CWndHost {
public:
    virtual ~CWndHost() = default;
    virtual CRect ClientRect() const = 0;
    virtual void Invalidate() = 0;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    void GetClientRect(CRect* lpRect) const;
    void SetClientSize(int cx, int cy) { m_clientSize = { cx, cy }; }
    void Invalidate(BOOL bErase = TRUE);

    void SetHost(CWndHost* pHost) { m_pHost = pHost; }
    CWndHost* GetHost() const { return m_pHost; }

    // Calls this window's table entry for a window message; FALSE when it has none.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
    CWndHost* m_pHost = nullptr;
    CSize m_clientSize;
};
