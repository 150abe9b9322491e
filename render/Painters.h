#pragma once
// The four painters of a picture, in the order the view runs them on its memory surface. Each
// takes what it draws: the surface, the document, the font and the size. Each restores what it
// selects and deletes what it creates; DrawCaption leaves the background mode transparent and the
// text colour white for the two after it.
#include "platform/gdi/CDC.h"

class CDapplixDoc;

// The font of the picture's texts (its caption, the statistics): 14 points at logPixelsY pixels per
// inch. FALSE when it cannot be made.
BOOL CreatePictureFont(CFont& font, int logPixelsY);
// 100 horizontal bands from dark blue at the top to light blue at the bottom.
void DrawBackground(CDC& dc, int width, int height);
// The document's caption in white at (2, 2), in the font given.
void DrawCaption(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height);
// Where the histogram's parts go in a width x height picture.
struct HistogramLayout {
    double axisY = 0;  // the axis line
    double step = 0;   // from one bar to the next
    double scale = 0;  // counts per pixel of bar height
    double margin = 0; // left of the first bar
};
HistogramLayout HistogramLayoutOf(const CDapplixDoc& doc, int width, int height);
// The rectangle that bar i fills, as FillSolidRect takes it: a bar lower than a pixel has its
// bottom above its top.
CRect HistogramBar(const HistogramLayout& layout, const CDapplixDoc& doc, int i);

// The 200 bucket counts as bars on a dash-dot axis at nine tenths of the height, with labels.
void DrawHistogram(CDC& dc, const CDapplixDoc& doc, int width, int height);
// Where the grid's cells go in a width x height picture.
struct GridLayout {
    double left = 0;
    double top = 0;
    double cell = 0; // the side of a cell
};
GridLayout GridLayoutOf(int width, int height);
// The box of the circle in row r, column c, as Ellipse takes it.
CRect GridCircle(const GridLayout& layout, int r, int c);

// The 10 x 10 colouring as circles in ten rounded frames, with a line of statistics below in the
// font given.
void DrawColoringGrid(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height);
