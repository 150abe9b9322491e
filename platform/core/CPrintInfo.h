#pragma once
// What one print job or preview knows about itself while the view prints.
#include "platform/core/CRect.h"
#include "platform/core/Types.h"

struct CPrintInfo {
    BOOL m_bDirect = FALSE;  // print at once, without the print dialog
    BOOL m_bPreview = FALSE; // draw into the print preview
    UINT m_nCurPage = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
    CRect m_rectDraw;          // the printable area of the page, in printer pixels from the paper's corner
    BOOL m_bFitToPage = FALSE; // the picture composed anew to fill m_rectDraw, rather than at its own size
};
