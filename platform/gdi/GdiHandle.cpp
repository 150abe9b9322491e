/*
 * Counts live non-stock handles against the quota, and puts off blackening a bitmap's rows until
 * something needs them. Rows before m_blackFrom hold real pixels; those from it down are
 * uninitialised memory.
 */
#include "platform/gdi/GdiHandle.h"

#include <algorithm>

namespace {

int liveHandles = 0;
int handleQuota = 10000;

} // namespace

GdiHandle::GdiHandle(GdiKind kind, bool stock) : kind(kind), stock(stock)
{
    if (!stock)
        ++liveHandles;
}

GdiHandle::~GdiHandle()
{
    if (!stock)
        --liveHandles;
}

BitmapHandle::BitmapHandle(bool stock, int width, int height) :
    GdiHandle(GdiKind::Bitmap, stock),
    width(width),
    height(height),
    m_pixels(std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height)))
{
}

std::uint32_t* BitmapHandle::Pixels()
{
    std::fill(Row(m_blackFrom), Row(height), kOpaque);
    m_blackFrom = height;
    return m_pixels.get();
}

std::uint32_t* BitmapHandle::PixelsToOverwrite(int top, int bottom)
{
    // Starting below m_blackFrom would leave a gap of garbage rows, so all pending rows are
    // blackened first: with m_blackFrom 2, top 5 does this, top 0 does not.
    if (top > m_blackFrom)
        return Pixels();
    m_blackFrom = std::max(m_blackFrom, std::min(bottom, height));
    return m_pixels.get();
}

bool GdiQuotaReached()
{
    return liveHandles >= handleQuota;
}

int GdiGetHandleCount()
{
    return liveHandles;
}

void GdiSetHandleQuota(int quota)
{
    handleQuota = quota;
}

int GdiGetHandleQuota()
{
    return handleQuota;
}
