#include "export/PngWriter.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintQtValues.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | random.bounded(0x1000000u));
    return image;
}

QImage Bands(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 - y % 256, (y / 7) % 256, x % 3 == 0 ? 255 : 0));
    return image;
}

// Every pixel comes back as it went in: noise (no run to find, every byte borrowing across the
// Up filter) and bands, from one pixel to rows longer than the encoder's output buffer.
TEST(PngWriter, ReadsBackAsTheSamePixels)
{
    const QImage cases[]
        = { Noise(1, 1), Noise(1, 300), Noise(300, 1), Noise(257, 129), Bands(30000, 3), Bands(640, 480) };
    for (const QImage& image : cases) {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WritePng(image, file)) << image.width() << "x" << image.height();
        QImage back;
        ASSERT_TRUE(back.loadFromData(file.data(), "PNG")) << image.width() << "x" << image.height();
        EXPECT_FALSE(back.hasAlphaChannel());
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << image.width() << "x" << image.height();
    }
}

// A device that takes `room` bytes and then no more, as a full disk would.
class Filling : public QIODevice {
public:
    explicit Filling(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

TEST(PngWriter, ADeviceThatFillsUpIsAFailure)
{
    for (const qint64 room : { 0, 20, 1000, 100000 })
        EXPECT_FALSE(WritePng(Noise(300, 200), *std::make_unique<Filling>(room))) << room;
    EXPECT_TRUE(WritePng(Noise(300, 200), *std::make_unique<Filling>(1000000)));
}

} // namespace
