#pragma once
// A surface over a QPainter: the window's paint event, the printer and print preview. The picture
// is composed on a memory surface made with CreateCompatibleDC(&painterDC), which takes this
// target's pixels per inch; BitBlt onto this surface then draws the memory picture with
// QPainter::drawImage at the destination, in the painter's coordinates (one device pixel per
// picture pixel unless the painter is transformed). BitBlt is the only drawing this surface does;
// the other verbs draw nothing here. A picture that cannot be copied for the target raises
// std::bad_alloc. A target shown smaller than its pixels (the print preview) gets the picture
// averaged down to the pixels it is shown in, so that no 1-pixel line is lost or thickened there.
#include "platform/gdi/CDC.h"

class QPainter;

class PainterDC : public CDC {
public:
    // logPixelsY: the target's vertical pixels per inch (QPaintDevice::logicalDpiY()); shownScale:
    // the screen's device pixels per target pixel where the target is shown on screen, else 1.
    PainterDC(QPainter& painter, int logPixelsY, double shownScale = 1);

    // HORZRES/VERTRES: the painter's device size; LOGPIXELSX/Y: the value given.
    int GetDeviceCaps(int nIndex) const override;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) override;

private:
    QPainter& m_painter;
    double m_shownScale;
};
