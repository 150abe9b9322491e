"""What the Python checks of the program's pictures share: PNG reading, the platform's
single-precision rounding, and the bands of the background gradient."""
import math
import struct
import zlib

import numpy


def f32(x):
    """x rounded to a 32-bit float, as the program rounds a value it keeps in single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def read_png(path, with_alpha=False):
    """The pixels of an 8-bit RGB or RGBA PNG, as the program, Qt and pdftoppm write them: an array of
    height x width x (r, g, b), or with_alpha (r, g, b, a), of unsigned bytes."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), (depth, colour)
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = numpy.frombuffer(zlib.decompress(idat), numpy.uint8).reshape(height, stride + 1)
    pixels = numpy.empty((height, stride), numpy.uint8)
    previous = numpy.zeros(stride, numpy.uint8)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:]
        if kind == 0:
            pixels[y] = line
        elif kind == 1:  # each byte adds the one a pixel to its left: a running sum per channel
            pixels[y] = numpy.cumsum(line.reshape(width, channels), axis=0, dtype=numpy.uint8).reshape(stride)
        elif kind == 2:
            pixels[y] = line + previous
        else:
            pixels[y] = _unfiltered_byte_by_byte(kind, line, previous, channels)
        previous = pixels[y]
    image = pixels.reshape(height, width, channels)
    if not with_alpha:
        return image[:, :, :3]
    if channels == 3:
        return numpy.dstack((image, numpy.full((height, width), 255, numpy.uint8)))
    return image


def _unfiltered_byte_by_byte(kind, line, previous, channels):
    """A row under the Average (3) or Paeth (4) filter, each of whose bytes needs the one before."""
    assert kind in (3, 4), f"filter type {kind}"
    line, up = line.tolist(), previous.tolist()
    for i, value in enumerate(line):
        left = line[i - channels] if i >= channels else 0
        up_left = up[i - channels] if i >= channels else 0
        if kind == 3:
            predicted = (left + up[i]) // 2
        else:
            p = left + up[i] - up_left
            predicted = min((abs(p - left), 0, left), (abs(p - up[i]), 1, up[i]), (abs(p - up_left), 2, up_left))[2]
        line[i] = (value + predicted) & 0xFF
    return line


def gradient_bands(height):
    """The background gradient of a picture this high: 100 bands (top, band height, colour) from
    RGB(9, 80, 168) down to RGB(15, 161, 254), each drawn over the one before."""
    band = f32(height / 100.0)
    band_height = math.trunc(band + 1.0)
    return [(math.trunc(i * band), band_height,
             (math.trunc(9 + f32(0.07) * i), math.trunc(80 + f32(0.82) * i), math.trunc(168 + f32(0.87) * i)))
            for i in range(100)]
