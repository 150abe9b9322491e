#pragma once
// The view's picture written to a file without a window: PNG (its pixels, exactly width x height,
// opaque) or PDF (one page, the picture at its pixel size at the top-left, stored without loss).
// The picture is drawn straight into the one image that is encoded, so an export costs its own
// bytes and little more. The file is encoded in memory and written by WriteWholeFile: whole or not
// at all, under exactly the name given (its bytes, whatever they are).
#include "cli/PictureFormat.h"
#include "platform/core/Result.h"
#include "platform/core/WholeFile.h"

#include <memory>
#include <string>

class CDapplixView;
class QGuiApplication;

// The GUI application that drawing text needs, on the offscreen platform, for as long as it is
// kept; none when the process has one already.
std::unique_ptr<QGuiApplication> EnsureGuiApplication();

// Draws the view's document at width x height (each at least 1) into path, as a screen of device
// pixel ratio `scale` shows a window of that size: the view takes the client size
// (scale width) x (scale height) in pixels, rounded, and 96 x scale pixels per inch. Gives the
// written file's stamp, or one line naming the problem. Makes Qt's GUI application (on the
// offscreen platform) when the process has none.
Result<FileStamp, std::string> ExportPicture(
    CDapplixView& view, const std::string& path, int width, int height, double scale = 1);
