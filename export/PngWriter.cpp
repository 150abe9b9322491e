/*
 * Puts an image out as a PNG stream in one forward pass. WritePng writes the signature and header,
 * then hands each filtered row to Deflate, which frames the compressed bytes it gets as chunks
 * through WriteChunk. One z_stream lives across all rows, so the IDAT chunks together hold a
 * single zlib stream: rows must go in from top to bottom, with the finishing call last. A failed
 * write comes back as false and ends the work.
 */
#include "export/PngWriter.h"

#include <QIODevice>
#include <QImage>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

void PutBigEndian(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// The size field counts the data alone, and the type's closing null is not written.
bool WriteChunk(QIODevice& out, const char (&type)[5], const unsigned char* data, std::uint32_t size)
{
    std::vector<unsigned char> head;
    PutBigEndian(head, size);
    head.insert(head.end(), type, type + 4);
    // The checksum covers the type and the data but not the size, hence the step over the first 4
    // bytes.
    uLong crc = crc32(crc32(0, nullptr, 0), head.data() + 4, 4);
    if (size > 0) // crc32 with no data gives its starting value, not the sum so far
        crc = crc32(crc, data, size);
    std::vector<unsigned char> tail;
    PutBigEndian(tail, static_cast<std::uint32_t>(crc));
    return out.write(reinterpret_cast<const char*>(head.data()), qint64(head.size())) == qint64(head.size())
        && out.write(reinterpret_cast<const char*>(data), size) == size
        && out.write(reinterpret_cast<const char*>(tail.data()), 4) == 4;
}

// Deflates `input` (all of the image when `finish`) and writes what comes out as IDAT chunks.
bool Deflate(z_stream& stream, QIODevice& out, unsigned char* input, uInt size, bool finish)
{
    std::array<unsigned char, 1 << 16> buffer;
    stream.next_in = input;
    stream.avail_in = size;
    int status = Z_OK;
    // A full buffer may mean zlib holds more output, so the loop goes round again; when finishing,
    // only Z_STREAM_END ends it.
    do {
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        status = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
        const auto made = std::uint32_t(buffer.size() - stream.avail_out);
        // A call may yield nothing while zlib gathers input; no empty chunk is written then.
        if (status == Z_STREAM_ERROR || (made > 0 && !WriteChunk(out, "IDAT", buffer.data(), made)))
            return false;
    } while (stream.avail_out == 0 || (finish && status != Z_STREAM_END));
    return true;
}

} // namespace

bool WritePng(const QImage& image, QIODevice& out)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (out.write(signature, 8) != 8)
        return false;
    std::vector<unsigned char> header;
    PutBigEndian(header, std::uint32_t(image.width()));
    PutBigEndian(header, std::uint32_t(image.height()));
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8 bits, RGB, deflate, adaptive filters, no interlace
    if (!WriteChunk(out, "IHDR", header.data(), std::uint32_t(header.size())))
        return false;

    z_stream stream {};
    if (deflateInit(&stream, 1) != Z_OK)
        return false;
    const size_t rowBytes = size_t(image.width()) * 3;
    // The first row has no row above, which PNG counts as zeros.
    std::vector<unsigned char> above(rowBytes, 0);
    std::vector<unsigned char> rgb(rowBytes);
    std::vector<unsigned char> filtered(1 + rowBytes);
    filtered[0] = 2; // Up
    // From here a failed write is kept in this flag rather than returned at once, so that
    // deflateEnd still frees the stream.
    bool written = true;
    for (int y = 0; y < image.height() && written; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            rgb[3 * x] = static_cast<unsigned char>(qRed(pixels[x]));
            rgb[3 * x + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
            rgb[3 * x + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
        }
        // Differences wrap modulo 256: 10 under 250 is stored as 16, and the reader gets 250 + 16
        // = 266, again 10.
        for (size_t i = 0; i < rowBytes; ++i)
            filtered[1 + i] = static_cast<unsigned char>(rgb[i] - above[i]);
        above.swap(rgb);
        written = Deflate(stream, out, filtered.data(), uInt(filtered.size()), false);
    }
    written = written && Deflate(stream, out, nullptr, 0, true);
    deflateEnd(&stream);
    return written && WriteChunk(out, "IEND", nullptr, 0);
}
