#include "platform/gdi/PainterDC.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <new>

PainterDC::PainterDC(QPainter& painter, int logPixelsY, double shownScale) :
    m_painter(painter),
    m_shownScale(shownScale)
{
    CreateSurface(logPixelsY);
}

int PainterDC::GetDeviceCaps(int nIndex) const
{
    const QPaintDevice* device = m_painter.device();
    switch (nIndex) {
    case HORZRES: return device ? device->width() : 0;
    case VERTRES: return device ? device->height() : 0;
    default: return CDC::GetDeviceCaps(nIndex);
    }
}

BOOL PainterDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (!IsCreated() || !pSrcDC || dwRop != SRCCOPY)
        return FALSE;
    const Pixels src = SelectedPixelsOf(*pSrcDC);
    const QRect block = QRect(xSrc, ySrc, nWidth, nHeight).intersected(QRect(0, 0, src.width, src.height));
    if (block.isEmpty())
        return TRUE;
    const QImage pixels(
        reinterpret_cast<const uchar*>(src.pixels), src.width, src.height, src.width * 4, QImage::Format_RGB32);
    const QPoint at(x + (block.x() - xSrc), y + (block.y() - ySrc));
    // A raster painter copies the pixels before drawImage returns. Other engines may keep the image
    // to draw later (print preview records the picture and replays it after the memory surface is
    // gone): they get a copy of their own.
    if (m_painter.paintEngine() && m_painter.paintEngine()->type() == QPaintEngine::Raster) {
        m_painter.drawImage(at, pixels, block);
        return TRUE;
    }
    QImage picture = pixels.copy(block);
    if (m_shownScale < 1 && !picture.isNull())
        picture = picture.scaled(std::max(1, qRound(block.width() * m_shownScale)),
            std::max(1, qRound(block.height() * m_shownScale)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (picture.isNull())
        throw std::bad_alloc();
    m_painter.drawImage(QRect(at, block.size()), picture);
    return TRUE;
}
