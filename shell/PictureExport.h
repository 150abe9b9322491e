#pragma once
// The view's picture written to a file without a window: PNG (the memory surface's pixels, exactly
// width x height, opaque) or PDF (one page drawn through the view's printing path, the picture at
// its pixel size at the top-left). The picture is encoded in memory and written by WriteWholeFile:
// whole or not at all, under exactly the name given (its bytes, whatever they are).
#include <string>

class CDapplixView;

enum class PictureFormat { None, Png, Pdf };

// The format a file name's ending asks for (".png" or ".pdf", any case).
PictureFormat PictureFormatOf(const std::string& path);

// Draws the view's document at width x height (each at least 1) into path, as a screen of device
// pixel ratio `scale` shows a window of that size: the view takes the client size
// (scale width) x (scale height) in pixels, rounded, and 96 x scale pixels per inch. Returns an
// empty string on success, else one line naming the problem. Makes Qt's GUI application (on the
// offscreen platform) when the process has none.
std::string ExportPicture(CDapplixView& view, const std::string& path, int width, int height, double scale = 1);
