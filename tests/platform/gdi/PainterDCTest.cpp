#include "platform/gdi/PainterDC.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/SurfaceFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The height of "100" in the default font of a memory surface made for a target of logPixelsY.
int SystemFontHeightAt(int logPixelsY)
{
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterDC target(painter, logPixelsY);
    CDC memory;
    memory.CreateCompatibleDC(&target);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&target, 40, 40);
    memory.SelectObject(&bitmap);
    return memory.GetTextExtent(u"100", 3).cy;
}

// A high-density screen's system font has as many more pixels as the screen has per inch.
TEST(PainterDC, TheDefaultFontOfAMemorySurfaceGrowsWithTheTargetsPixelsPerInch)
{
    const int normal = SystemFontHeightAt(96);
    EXPECT_GE(normal, 15);
    EXPECT_LE(normal, 17);
    EXPECT_NEAR(SystemFontHeightAt(192), 2 * normal, 3);
    EXPECT_NEAR(SystemFontHeightAt(144), 1.5 * normal, 3);
}

TEST(PainterDC, BitBltDrawsTheMemoryPictureAtTheDestination)
{
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    {
        QPainter painter(&image);
        PainterDC target(painter, 120);
        EXPECT_EQ(target.GetDeviceCaps(LOGPIXELSY), 120);
        EXPECT_EQ(target.GetDeviceCaps(HORZRES), 50);
        EXPECT_EQ(target.GetDeviceCaps(VERTRES), 40);

        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&target));
        EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), 120);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target, 10, 8));
        CBitmap* old = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, 10, 8, RGB(200, 10, 20));
        memory.FillSolidRect(0, 0, 1, 1, RGB(1, 2, 3));
        EXPECT_TRUE(target.BitBlt(5, 6, 10, 8, &memory, 0, 0, SRCCOPY));
        memory.SelectObject(old);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 6 && y < 14;
            const QColor expected = !inside ? QColor(128, 128, 128)
                : (x == 5 && y == 6)        ? QColor(1, 2, 3)
                                            : QColor(200, 10, 20);
            ASSERT_EQ(image.pixelColor(x, y), expected) << x << "," << y;
        }
}

// Print preview and any other target with an alpha channel show the picture as it is, never
// see-through: the memory picture reaches the target opaque.
TEST(PainterDC, BitBltOntoATargetWithAlphaDrawsAnOpaquePicture)
{
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PainterDC target(painter, 96);
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&target));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target, 20, 10));
        CBitmap* old = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, 10, 10, RGB(200, 10, 20));
        EXPECT_TRUE(target.BitBlt(0, 0, 20, 10, &memory, 0, 0, SRCCOPY));
        memory.SelectObject(old);
    }
    EXPECT_EQ(image.pixelColor(3, 4), QColor(200, 10, 20));
    EXPECT_EQ(image.pixelColor(15, 4), QColor(0, 0, 0)); // a new bitmap is black
}

} // namespace
