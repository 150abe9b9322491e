#pragma once
// Which result the document holds, and so what the view draws. A demonstration's mode is named in
// its row of the task table; the picture's table in render/ finds its painter by it.
#include <cstdint>

using DemonstrationMode = std::int32_t;

inline constexpr DemonstrationMode MODE_NONE = 0;
inline constexpr DemonstrationMode MODE_DISTRIBUTION = 1;
inline constexpr DemonstrationMode MODE_COLORING = 2;
inline constexpr DemonstrationMode MODE_VERDICT = 3; // what a range of seeds shows as a whole
