#pragma once
// The numbers of the program's own commands: the two demonstrations, handled by the document, and
// the whole period and the seed's choice, handled by the main frame.
#include "platform/core/Types.h"

inline constexpr UINT ID_TASK_RANDOM_TEST = 32772;
inline constexpr UINT ID_TASK_LASVEGAS = 32774;
inline constexpr UINT ID_TASK_WHOLE_PERIOD = 32776;
inline constexpr UINT ID_TASK_SEED = 32790;
