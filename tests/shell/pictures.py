"""What the Python checks of the program's pictures share: PNG reading, the platform's
single-precision rounding, and the bands of the background gradient."""
import math
import struct
import zlib


def f32(x):
    """x rounded to a 32-bit float, as the program rounds a value it keeps in single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def read_png(path, with_alpha=False):
    """(width, height, rows of (r, g, b) or, with_alpha, (r, g, b, a)) of an 8-bit RGB or RGBA PNG,
    as the program, Qt and pdftoppm write them."""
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
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, up_left = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                best = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - up_left), 2, up_left))[2]
                line[i] = (line[i] + best) & 0xFF
        if with_alpha:
            rows.append([tuple(line[x * channels:x * channels + 3]) + ((line[x * channels + 3],) if channels == 4
                                                                       else (255,)) for x in range(width)])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def gradient_bands(height):
    """The background gradient of a picture this high: 100 bands (top, band height, colour) from
    RGB(9, 80, 168) down to RGB(15, 161, 254), each drawn over the one before."""
    band = f32(height / 100.0)
    band_height = math.trunc(band + 1.0)
    return [(math.trunc(i * band), band_height,
             (math.trunc(9 + f32(0.07) * i), math.trunc(80 + f32(0.82) * i), math.trunc(168 + f32(0.87) * i)))
            for i in range(100)]
