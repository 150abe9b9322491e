/* The yardstick for the summary of every starting state (`--seed 0..16777215 --summary` of both
   demonstrations): one plain single-threaded walk over the generator's cycle. The run from the state
   at position p of the cycle reads the 10000 states after it; the run from the next position the
   same window moved on by one. Its colourings are the attempts of 100 draws at p, p + 100, ... until
   the 10000th passes, so the run 100 positions later loses its first colouring and gains one. Prints
   the figures of the summary that need every state's run. Usage: cycle_walk */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "upper_gamma.h"

#define STATES (1u << 24)
#define MASK (STATES - 1)
#define DRAWS 10000
#define BUCKETS 200
#define COLOURINGS 10000
#define CELLS 100
#define MAX_LENGTH 64

static uint32_t next_state(uint32_t x) { return (x * 2323621u + 1) & MASK; }

/* The attempts from the one after position p to the next that passes. */
static uint32_t attempts_to_next_pass(const unsigned char *passes, uint32_t p)
{
    uint32_t length = 0;
    do {
        p = (p + CELLS) & MASK;
        ++length;
    } while (!passes[p]);
    return length;
}

static uint32_t after(uint32_t p, uint32_t attempts) { return (p + CELLS * attempts) & MASK; }

int main(void)
{
    uint32_t *state = malloc(sizeof *state * STATES); /* state[p]: the state p steps after 0 */
    unsigned char *passes = malloc(STATES);             /* passes[p]: the attempt after p passes */
    if (!state || !passes)
        return 1;
    state[0] = 0;
    for (uint32_t p = 1; p < STATES; ++p)
        state[p] = next_state(state[p - 1]);

    /* The distribution: counts of the window p + 1 .. p + 10000, and the sum of the squared
       deviations from 50 per distinct value. */
    static uint64_t squares_seen[1 << 20];
    int count[BUCKETS] = { 0 };
    for (uint32_t i = 1; i <= DRAWS; ++i)
        ++count[(state[i] * 200u) >> 24];
    long squares = 0;
    for (int b = 0; b < BUCKETS; ++b)
        squares += (long)(count[b] - 50) * (count[b] - 50);
    for (uint32_t p = 0; p < STATES; ++p) {
        ++squares_seen[squares];
        int *leaving = &count[(state[(p + 1) & MASK] * 200u) >> 24];
        squares -= 2 * (*leaving - 50) - 1;
        --*leaving;
        int *entering = &count[(state[(p + 1 + DRAWS) & MASK] * 200u) >> 24];
        squares += 2 * (*entering - 50) + 1;
        ++*entering;
    }
    double chi_sum = 0, below1 = 0, below5 = 0;
    for (long s = 0; s < (1 << 20); ++s) {
        if (squares_seen[s] == 0)
            continue;
        double chi = s / 50.0, p_value = upper_gamma(199 / 2.0, chi / 2);
        chi_sum += chi * squares_seen[s];
        below1 += p_value < 0.01 ? squares_seen[s] : 0;
        below5 += p_value < 0.05 ? squares_seen[s] : 0;
    }

    /* Las Vegas: which attempts pass, then the 100 chains of attempts, each with where its run's
       first and last colourings end and how many of the others took each number of attempts. */
    for (uint32_t p = 0; p < STATES; ++p) {
        int ok = 1;
        for (int row = 0; row < 10 && ok; ++row) {
            int first = state[(p + 1 + 10 * row) & MASK] >> 23, same = 1;
            for (int cell = 1; cell < 10; ++cell)
                same &= (int)(state[(p + 1 + 10 * row + cell) & MASK] >> 23) == first;
            ok = !same;
        }
        passes[p] = (unsigned char)ok;
    }
    static uint32_t first_end[CELLS], last_end[CELLS];
    static int lengths[CELLS][MAX_LENGTH];
    for (uint32_t c = 0; c < CELLS; ++c) {
        uint32_t a = c;
        while (!passes[a])
            a += CELLS;
        first_end[c] = last_end[c] = a;
        for (int n = 1; n < COLOURINGS; ++n) {
            uint32_t length = attempts_to_next_pass(passes, last_end[c]);
            ++lengths[c][length];
            last_end[c] = after(last_end[c], length);
        }
    }
    double fair = pow(1 - ldexp(1, -9), 10), expected = 1 / fair;
    double error = sqrt((1 - fair) / (fair * fair) / COLOURINGS);
    double z_sum = 0, z_squares = 0, beyond = 0;
    int fewest = MAX_LENGTH, most = 0;
    for (uint32_t p = 0; p < STATES; ++p) {
        uint32_t c = p % CELLS;
        int total = (int)(((last_end[c] - p) & MASK) / CELLS) + 1;
        int first = (int)(((first_end[c] - p) & MASK) / CELLS) + 1;
        double z = ((double)total / COLOURINGS - expected) / error;
        z_sum += z;
        z_squares += z * z;
        beyond += fabs(z) > 1.96;
        fewest = first < fewest ? first : fewest;
        most = first > most ? first : most;
        for (int n = 1; n < MAX_LENGTH; ++n)
            if (lengths[c][n]) {
                fewest = n < fewest ? n : fewest;
                break;
            }
        for (int n = MAX_LENGTH - 1; n > 0; --n)
            if (lengths[c][n]) {
                most = n > most ? n : most;
                break;
            }
        if (p == first_end[c]) {
            uint32_t length = attempts_to_next_pass(passes, p);
            --lengths[c][length];
            first_end[c] = after(p, length);
            length = attempts_to_next_pass(passes, last_end[c]);
            ++lengths[c][length];
            last_end[c] = after(last_end[c], length);
        }
    }
    double mean_z = z_sum / STATES;
    printf("meanChiSquare %.12g shareBelow1Percent %.12g shareBelow5Percent %.12g\n", chi_sum / STATES,
        below1 / STATES, below5 / STATES);
    printf("meanZ %.12g standardDeviationZ %.12g shareAbsZOver196 %.12g fewestAttempts %d mostAttempts %d\n", mean_z,
        sqrt(z_squares / STATES - mean_z * mean_z), beyond / STATES, fewest, most);
    free(passes);
    free(state);
    return 0;
}
