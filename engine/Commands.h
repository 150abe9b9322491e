#pragma once
// The numbers of the program's own commands, both handled by the document.
#include "platform/core/Types.h"

inline constexpr UINT ID_TASK_RANDOM_TEST = 32772;
inline constexpr UINT ID_TASK_LASVEGAS = 32774;
