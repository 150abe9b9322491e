#!/usr/bin/env python3
"""Ranges of seeds under a limit on memory (ulimit -v), on a build without the sanitizers, whose
shadow memory no such limit leaves room for: threads that start but find no memory leave their seeds
to those that have it, down to one, and the output is the same as without the limit; where not even
one thread has the memory, one line says so and the exit status is 2."""
import os
import resource
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checks  # noqa: E402

DAPPLIX = sys.argv[1]
KIB = 1024
WHOLE_PERIOD = "0..16777215"

# (the limit in KiB, the arguments): each range's output under the limit must be the one without it.
SAME_OUTPUT = [
    (400000, ["--run", "random", "--seed", WHOLE_PERIOD, "--summary"]),
    (60000, ["--run", "random", "--seed", WHOLE_PERIOD, "--summary"]),
    (100000, ["--run", "random", "--run", "lasvegas", "--seed", WHOLE_PERIOD, "--summary", "--jobs", "16"]),
    # Room for a few threads' stacks, and then for one thread's work only once the others are gone.
    (40000, ["--run", "random", "--run", "lasvegas", "--seed", WHOLE_PERIOD, "--summary", "--jobs", "16"]),
    (35000, ["--run", "random", "--run", "lasvegas", "--seed", WHOLE_PERIOD, "--summary", "--jobs", "16"]),
    (1000000, ["--run", "random", "--seed", "0..100000", "--jobs", "100", "--json"]),
    (60000, ["--run", "random", "--seed", "0..100000", "--jobs", "100", "--json"]),
    # Seed by seed, each seed's results added to its thread's summary.
    (400000, ["--run", "random", "--run", "lasvegas", "--seed", "0..3000", "--summary", "--jobs", "50"]),
]

# Above the least the program and its libraries need to start, by less than the walk's tables need.
ROOM_ABOVE_START = 1000


def limited(kib):
    return lambda: resource.setrlimit(resource.RLIMIT_AS, (kib * KIB, kib * KIB))


def run(args, kib=None):
    return checks.run([DAPPLIX, *args], capture_output=True, text=True, preexec_fn=limited(kib) if kib else None)


def check_same_output():
    for kib, args in SAME_OUTPUT:
        name = f"ulimit -v {kib}; dapplix {' '.join(args)}"
        expected = run(args)
        if not checks.check(f"{name}: runs without the limit", expected.returncode == 0 and expected.stdout,
                            f"exit {expected.returncode}: {expected.stderr!r}"):
            continue
        got = run(args, kib)
        checks.check(f"{name}: exit 0 and nothing on standard error", (got.returncode, got.stderr) == (0, ""),
                     f"exit {got.returncode}: {got.stderr!r}")
        checks.check(f"{name}: the same output", got.stdout == expected.stdout,
                     f"{len(got.stdout.splitlines())} lines, expected {len(expected.stdout.splitlines())}: "
                     f"{got.stdout[-300:]!r}")


def least_to_start():
    """The smallest limit, to 100 KiB, under which the program starts: what its libraries take
    depends on the machine's builds of them, so it is measured, not written down."""
    low, high = 1000, 400000
    while high - low > 100:
        middle = (low + high) // 2
        if run(["--version"], middle).returncode == 0:
            high = middle
        else:
            low = middle
    return high


def check_too_little_for_one_thread():
    args = ["--run", "random", "--seed", WHOLE_PERIOD, "--summary"]
    too_little = least_to_start() + ROOM_ABOVE_START
    name = f"ulimit -v {too_little}; dapplix {' '.join(args)}"
    started = run(["--version"], too_little)
    if not checks.check(f"ulimit -v {too_little}: the program starts", started.returncode == 0,
                        f"exit {started.returncode}: {started.stderr!r}"):
        return
    got = run(args, too_little)
    checks.check(f"{name}: exit 2", got.returncode == 2, f"exit {got.returncode}")
    checks.check(f"{name}: one line, once", got.stderr == "dapplix: not enough memory to go on\n", repr(got.stderr))
    checks.check(f"{name}: no summary", got.stdout == "", repr(got.stdout))


if __name__ == "__main__":
    check_same_output()
    check_too_little_for_one_thread()
    checks.finish("memory limits")
