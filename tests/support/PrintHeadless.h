#pragma once
// Failing checks show a run's steps and picture formats by name, not as bytes.
#include "cli/HeadlessOptions.h"
#include "cli/PictureFormat.h"

#include <ostream>

inline void PrintTo(const HeadlessStep& step, std::ostream* out)
{
    if (step.IsExport())
        *out << "{ export \"" << step.exportPath << "\" }";
    else
        *out << "{ command " << step.command << " }";
}

inline void PrintTo(PictureFormat format, std::ostream* out)
{
    switch (format) {
    case PictureFormat::None: *out << "PictureFormat::None"; return;
    case PictureFormat::Png: *out << "PictureFormat::Png"; return;
    case PictureFormat::Pdf: *out << "PictureFormat::Pdf"; return;
    }
    *out << "PictureFormat(" << static_cast<int>(format) << ')';
}
