#pragma once
// The picture formats an export writes, told apart by the file name's ending.
#include <string>

enum class PictureFormat { None, Png, Pdf };

// The format a file name's ending asks for (".png" or ".pdf", any case).
PictureFormat PictureFormatOf(const std::string& path);
