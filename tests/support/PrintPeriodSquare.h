#pragma once
// Prints a square of the period as the tests' failures show it: [left, +side) x [bottom, +side).
#include "engine/LatticeSquare.h"

#include <ostream>

inline void PrintTo(const PeriodSquare& s, std::ostream* out)
{
    *out << "[" << s.left << ", +" << s.side << ") x [" << s.bottom << ", +" << s.side << ")";
}
