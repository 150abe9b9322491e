/*
 * Tells the picture format by a file name's ending, compared in lower case.
 */
#include "cli/PictureFormat.h"

#include <cctype>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

PictureFormat PictureFormatOf(const std::string& path)
{
    const std::string lower = Lower(path);
    // More than four characters: a bare ".png" has no name before its ending and gives None.
    if (lower.size() > 4 && lower.ends_with(".png"))
        return PictureFormat::Png;
    if (lower.size() > 4 && lower.ends_with(".pdf"))
        return PictureFormat::Pdf;
    return PictureFormat::None;
}
