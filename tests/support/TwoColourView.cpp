/*
 * Composes both halves in a memory bitmap and copies them to the target in one BitBlt; draws
 * counts the completed passes, failures the ones that threw.
 */
#include "tests/support/TwoColourView.h"
#include "platform/gdi/CGdiObject.h"

#include <new>

BEGIN_MESSAGE_MAP(TwoColourView, CView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void TwoColourView::OnDraw(CDC* pDC)
{
    if (fail) {
        ++failures;
        throw std::bad_alloc();
    }
    CRect rect;
    GetClientRect(&rect);
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
    CBitmap* old = memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(0, 0, rect.Width() / 2, rect.Height(), kLeft);
    // The right half takes the odd pixel: width 5 gives 2 left and 3 right, as Expected computes.
    memDC.FillSolidRect(rect.Width() / 2, 0, rect.Width() - rect.Width() / 2, rect.Height(), kRight);
    pDC->BitBlt(0, 0, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(old);
    memDC.DeleteDC();
    ++draws;
}
