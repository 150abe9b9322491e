#pragma once
// What the picture says in words: the tool tip for a point of the picture and the sentence that
// describes the picture as a whole, both from the painters' own geometry.
#include "engine/CDapplixDoc.h"
#include "platform/core/CRect.h"
#include "platform/core/CString.h"

// The bucket whose bar covers point in a width x height picture of the histogram; -1 for none.
int HistogramBarAt(const CDapplixDoc& doc, CPoint point, int width, int height);
// The cell whose circle covers point in a width x height picture of the grid, as row * 10 +
// column; -1 for none.
int GridCircleAt(const CDapplixDoc& doc, CPoint point, int width, int height);

// The statistics of the demonstration shown, in a sentence, by its picture's row; empty when none is shown.
CString PictureDescription(const CDapplixDoc& doc);
// The part of the picture under point (a bar, a circle, a verdict's bin), else the description.
CString PictureTipAt(
    const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY = USER_DEFAULT_SCREEN_DPI);

// The rows' tips and descriptions, for render/Pictures.cpp: each for its own mode.
CString HistogramTipAt(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY);
CString DistributionDescription(const CDapplixDoc& doc);
CString GridTipAt(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY);
CString ColouringDescription(const CDapplixDoc& doc);
CString VerdictTipAt(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY);
CString VerdictDescription(const CDapplixDoc& doc);
