#pragma once
// A window as the program's classes see it: a command target with a client area, standing on a
// host that the window layer provides. Without a host (headless runs, tests) the client size and
// the pixels per inch are whatever SetClientSize and SetDpiForWindow gave them.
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
    // The client area in the screen's device pixels.
    virtual CRect ClientRect() const = 0;
    virtual void Invalidate() = 0;
    // The screen's pixels per inch: 96 times its device pixel ratio.
    virtual UINT DpiForWindow() const { return USER_DEFAULT_SCREEN_DPI; }
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    void GetClientRect(CRect* lpRect) const;
    void SetClientSize(int cx, int cy) { m_clientSize = { cx, cy }; }
    // The pixels per inch of the window's screen, which its point-size fonts are made for.
    UINT GetDpiForWindow() const { return m_pHost ? m_pHost->DpiForWindow() : m_dpi; }
    void SetDpiForWindow(UINT dpi) { m_dpi = dpi; }
    void Invalidate(BOOL bErase = TRUE);

    void SetHost(CWndHost* pHost) { m_pHost = pHost; }
    CWndHost* GetHost() const { return m_pHost; }

    // Calls this window's table entry for a window message; FALSE when it has none.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
    CWndHost* m_pHost = nullptr;
    CSize m_clientSize;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
};
