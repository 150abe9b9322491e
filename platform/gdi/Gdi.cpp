/*
 * Scales an integer by a fraction, returning -1 also when the quotient overflows int.
 */
#include "platform/gdi/Gdi.h"

#include <climits>
#include <cstdlib>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    long long quotient = product / denominator;
    const long long remainder = product % denominator;
    // For -5 * 1 / 2, division truncates to -2, remainder -1; 2 >= 2 makes it -3.
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(denominator)))
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return static_cast<int>(quotient);
}
