#pragma once
// A PNG writer made for speed: every row filtered "Up" (the difference to the row above, which the
// picture's bands of one colour turn into runs of zeros) and deflated at zlib's level 1, written
// as it is made, so it needs two rows of memory beside the picture. Qt's PNG writer tries all five
// filters on every row and costs several times as much for the same pixels.
class QImage;
class QIODevice;

// Writes an opaque image of Format_RGB32 as 8-bit RGB; false when the device takes no more.
bool WritePng(const QImage& image, QIODevice& out);
