/* The yardstick for one `dapplix --run random --seed N --json` process: the same draws, counts and
   statistics, printed as the same line, by the plainest C program. Usage: distribution_line N */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "upper_gamma.h"

int main(int argc, char** argv)
{
    unsigned long long seed = argc > 1 ? strtoull(argv[1], NULL, 10) : 0;
    unsigned x = (unsigned)seed;
    int counts[200] = { 0 }, max = 1;
    for (int i = 0; i < 10000; ++i) {
        x = (x * 2323621u + 1) & 0xFFFFFF;
        int count = ++counts[(x * 200u) >> 24];
        if (count > max)
            max = count;
    }
    long long squares = 0;
    printf("{\"mode\":1,\"caption\":\"随机序列的分布情况：\",\"maxCount\":%d,\"data\":[", max);
    for (int i = 0; i < 200; ++i) {
        printf(i ? ",%d" : "%d", counts[i]);
        squares += (long long)(counts[i] - 50) * (counts[i] - 50);
    }
    double chi = squares / 50.0;
    printf("],\"seeds\":[%llu],\"statistics\":{\"chiSquare\":%.17g,\"degreesOfFreedom\":199,\"pValue\":%.17g,"
           "\"expectedPerBucket\":50}}\n",
        seed, chi, upper_gamma(199 / 2.0, chi / 2));
    return 0;
}
