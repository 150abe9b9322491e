/* The yardsticks' p-value of a chi-square. */
#pragma once
#include <math.h>

/* Q(a, x), the regularized upper incomplete gamma function: a series below a + 1, a continued
   fraction above. */
static double upper_gamma(double a, double x)
{
    double prefactor = exp(a * log(x) - x - lgamma(a));
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 10000 && term > sum * 1e-17; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1 - sum * prefactor;
    }
    double b = x + 1 - a, c = 1e300, d = 1 / b, fraction = d;
    for (int i = 1; i < 10000; ++i) {
        double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        c = b + an / c;
        d = 1 / d;
        fraction *= d * c;
        if (fabs(d * c - 1) < 1e-16)
            break;
    }
    return fraction * prefactor;
}
