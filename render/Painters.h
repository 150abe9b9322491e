#pragma once
// The four painters of a picture, in the order the view runs them on its memory surface. Each
// restores what it selects and deletes what it creates; DrawCaption leaves the background mode
// transparent and the text colour white for the two after it.
#include "platform/gdi/CDC.h"

class CDapplixDoc;
class CDapplixView;

// 100 horizontal bands from dark blue at the top to light blue at the bottom.
void DrawBackground(CDC* pDC, int width, int height);
// The document's caption in white at (2, 2), in the view's font.
void DrawCaption(CDapplixView* pView, CDC* pDC, int width, int height);
// The 200 bucket counts as bars on a dash-dot axis at nine tenths of the height, with labels.
void DrawHistogram(CDC* pDC, const CDapplixDoc* pDoc, int width, int height);
// The 10 x 10 colouring as circles in ten rounded frames, with a line of statistics below.
void DrawColoringGrid(CDC* pDC, CDapplixView* pView, const CDapplixDoc* pDoc, int width, int height);
