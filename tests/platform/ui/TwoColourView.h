#pragma once
// A view that draws its client area as the program's view does, a memory picture and then one
// transfer: the left half kLeft, the right half kRight, so a print shows where its pixels went.
#include "platform/core/CPrintInfo.h"
#include "platform/core/CView.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

#include <QColor>

class TwoColourView : public CView {
public:
    static constexpr COLORREF kLeft = RGB(200, 30, 40);
    static constexpr COLORREF kRight = RGB(20, 60, 220);

    void OnDraw(CDC* pDC) override
    {
        if (fail)
            throw CResourceException();
        CRect rect;
        GetClientRect(&rect);
        CDC memDC;
        memDC.CreateCompatibleDC(pDC);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
        CBitmap* old = memDC.SelectObject(&bitmap);
        memDC.FillSolidRect(0, 0, rect.Width() / 2, rect.Height(), kLeft);
        memDC.FillSolidRect(rect.Width() / 2, 0, rect.Width() - rect.Width() / 2, rect.Height(), kRight);
        pDC->BitBlt(0, 0, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
        memDC.SelectObject(old);
        memDC.DeleteDC();
        ++draws;
    }

    // As the program's view: the platform's preparation, with the print dialog.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }

    static QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
    // The colour the picture has at (x, y) of a client area width pixels wide.
    static QColor Expected(int x, int width) { return Colour(x < width / 2 ? kLeft : kRight); }

    bool fail = false;
    int draws = 0;
};
