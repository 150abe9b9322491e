#pragma once
// A view that draws its client area as the program's view does, a memory picture and then one
// transfer, and leaves the background to that drawing: the left half kLeft, the right half
// kRight, so a print or a window shows where its pixels went. Asked to fail, it fails as a
// drawing does when memory for its picture runs out.
#include "platform/core/CPrintInfo.h"
#include "platform/core/CView.h"
#include "platform/gdi/CDC.h"

#include <QColor>

class TwoColourView : public CView {
public:
    static constexpr COLORREF kLeft = RGB(200, 30, 40);
    static constexpr COLORREF kRight = RGB(20, 60, 220);

    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnDraw(CDC* pDC) override;

    // As the program's view: the platform's preparation, with the print dialog.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }

    static QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
    // The colour the picture has at (x, y) of a client area width pixels wide.
    static QColor Expected(int x, int width) { return Colour(x < width / 2 ? kLeft : kRight); }

    bool fail = false;
    int draws = 0;
    int failures = 0;

    DECLARE_MESSAGE_MAP()
};
