/*
 * Ties each mode to the functions that draw and describe its picture, in one constant table that
 * callers list through Pictures or search through PictureOf.
 */
#include "render/Pictures.h"

#include "render/LatticePainter.h"
#include "render/Painters.h"
#include "render/PictureTips.h"
#include "render/VerdictPainter.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr Picture kPictures[] = {
    { .mode = MODE_DISTRIBUTION,
        .draw =
            [](CDC& dc, const CDapplixDoc& doc, CFont&, int width, int height) {
                // DrawHistogram itself returns early just for the height, so the width is checked
                // here.
                if (width > 0)
                    DrawHistogram(dc, doc, width, height);
            },
        .tipAt = HistogramTipAt,
        .description = DistributionDescription },
    { .mode = MODE_COLORING, .draw = DrawColoringGrid, .tipAt = GridTipAt, .description = ColouringDescription },
    { .mode = MODE_LATTICE, .draw = DrawLatticePicture, .tipAt = nullptr, .description = LatticeDescription },
    { .mode = MODE_VERDICT, .draw = DrawVerdict, .tipAt = VerdictTipAt, .description = VerdictDescription },
};

} // namespace

std::span<const Picture> Pictures()
{
    // The table has static storage, so the span and the pointers PictureOf returns stay valid
    // while the program runs.
    return kPictures;
}

const Picture* PictureOf(DemonstrationMode mode)
{
    const auto picture = std::ranges::find(kPictures, mode, &Picture::mode);
    return picture == std::end(kPictures) ? nullptr : picture;
}
