#!/usr/bin/env python3
"""Checks `dapplix --run ... --json` against a straightforward implementation of the two
demonstrations written here from their description, and checks the command line's errors."""
import json
import math
import random
from decimal import Decimal, localcontext
from fractions import Fraction
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish, run  # noqa: E402

DAPPLIX = sys.argv[1]
RESET_CAPTION = "请在任务菜单中选择演示"
DISTRIBUTION_CAPTION = "随机序列的分布情况："
COLORING_CAPTION = "利用拉斯维加斯随机算法的着色情况(最后一次的情况)："


def values(seed):
    state = seed & 0xFFFFFFFF
    while True:
        state = (state * 2323621 + 1) % (1 << 24)
        yield state


class Document:
    def __init__(self):
        self.mode, self.caption, self.max_count, self.data = 0, RESET_CAPTION, 1, [0] * 200

    def random_test(self, seed):
        draw = values(seed)
        self.data = [0] * 200
        for _ in range(10000):
            bucket = next(draw) * 200 // (1 << 24)
            self.data[bucket] += 1
            self.max_count = max(self.max_count, self.data[bucket])
        self.mode, self.caption = 1, DISTRIBUTION_CAPTION

    def las_vegas(self, seed):
        draw = values(seed)
        attempts_per_trial = []
        for _ in range(10000):
            attempts = 0
            while True:
                attempts += 1
                cells = [next(draw) >> 23 for _ in range(100)]
                if all(len(set(cells[r * 10:r * 10 + 10])) == 2 for r in range(10)):
                    break
            attempts_per_trial.append(attempts)
        self.data = cells + [sum(attempts_per_trial), min(attempts_per_trial), max(attempts_per_trial)] + [0] * 97
        self.mode, self.caption = 2, COLORING_CAPTION

    def json(self, seeds):
        return {"mode": self.mode, "caption": self.caption, "maxCount": self.max_count,
                "data": self.data, "seeds": seeds}

    def statistics(self):
        if self.mode == 1:
            chi_square = sum((count - 50) ** 2 for count in self.data) / 50
            return {"chiSquare": chi_square, "degreesOfFreedom": 199,
                    "pValue": chi_square_upper_tail_odd(chi_square, 199), "expectedPerBucket": 50,
                    "periodShare": 10000 / 2 ** 24}
        if self.mode == 2:
            p = Fraction(511, 512) ** 10
            average = Fraction(self.data[100], 10000)
            variance = (1 - p) / p ** 2 / 10000
            with localcontext() as context:
                context.prec = 40
                error = (Decimal(variance.numerator) / Decimal(variance.denominator)).sqrt()
                difference = average - 1 / p
                z = Decimal(difference.numerator) / Decimal(difference.denominator) / error
            return {"averageAttempts": float(average), "expectedAttempts": float(1 / p),
                    "standardError": float(error), "z": float(z), "periodShare": self.data[100] * 100 / 2 ** 24}
        return {}


def chi_square_upper_tail_odd(x, dof):
    """The chi-square upper tail for odd degrees of freedom by its closed form,
    erfc(sqrt(x/2)) + 2 phi(sqrt(x)) * sum_{j=1}^{(dof-1)/2} sqrt(x)^(2j-1) / (1*3*...*(2j-1)),
    with the sum in 60-digit decimals."""
    with localcontext() as context:
        context.prec = 60
        big_x = Decimal(repr(x))
        term, total = big_x.sqrt(), Decimal(0)
        for j in range(1, (dof - 1) // 2 + 1):
            if j > 1:
                term = term * big_x / (2 * j - 1)
            total += term
        density = (-big_x / 2).exp() / (2 * Decimal("3.141592653589793238462643383279502884197")).sqrt()
        return float(Decimal(repr(math.erfc(math.sqrt(x / 2)))) + 2 * density * total)


def close(actual, expected, relative):
    if set(actual) != set(expected):
        return False
    return all(abs(actual[key] - value) <= abs(value) * relative for key, value in expected.items())


def dapplix(*args):
    return run([DAPPLIX, *args], capture_output=True, text=True)


def check_run(tasks, seed):
    args = [a for task in tasks for a in ("--run", task)] + ["--seed", str(seed), "--json"]
    name = " ".join(args)
    result = dapplix(*args)
    if not check(f"{name}: exit status", result.returncode == 0, f"{result.returncode}, {result.stderr}"):
        return
    check(f"{name}: one line", result.stdout.endswith("}\n") and result.stdout.count("\n") == 1, result.stdout)
    expected = Document()
    for task in tasks:
        (expected.random_test if task == "random" else expected.las_vegas)(seed)
    actual = json.loads(result.stdout)
    check(f"{name}: keys", list(actual) == ["mode", "caption", "maxCount", "data", "seeds", "statistics"], list(actual))
    statistics = actual.pop("statistics", {})
    check(f"{name}: document", actual == expected.json([seed] * len(tasks)), "differs from the reference")
    check(f"{name}: statistics keys", list(statistics) == list(expected.statistics()), list(statistics))
    check(f"{name}: statistics", close(statistics, expected.statistics(), 1e-9), statistics)


def check_error(args, needle):
    name = " ".join(args)
    result = dapplix(*args)
    check(f"{name}: exit status", result.returncode == 2, result.returncode)
    check(f"{name}: standard output", result.stdout == "", repr(result.stdout))
    lines = result.stderr.splitlines()
    check(f"{name}: one line naming {needle}", len(lines) == 1 and needle in lines[0], repr(result.stderr))


rng = random.Random(20261216)
for seed in [0, 1, 1497635, 4294967295, 4294967296 + 7] + [rng.randrange(1 << 64) for _ in range(3)]:
    check_run(["random"], seed)
for seed in [0, 1497635] + [rng.randrange(1 << 32) for _ in range(2)]:
    check_run(["lasvegas"], seed)
check_run(["random", "lasvegas", "random"], rng.randrange(1 << 32))

reset = json.loads(dapplix("--json").stdout)
check("--json alone", reset == dict(Document().json([]), statistics={}), reset)

for args, needle in [
    (["--frobnicate"], "--frobnicate"),
    (["--run"], "--run"),
    (["--run", "dice"], "dice"),
    (["--run", "random", "--seed"], "--seed"),
    (["--seed", "-1", "--json"], "-1"),
    (["--seed", "12a", "--json"], "12a"),
    (["--seed", "0x10", "--json"], "0x10"),
    (["--seed", "+5", "--json"], "+5"),
    (["--seed", "", "--json"], "--seed"),
    (["--seed", "18446744073709551616", "--json"], "18446744073709551616"),
    (["--json=yes"], "--json"),
    (["--json", "stray"], "stray"),
]:
    check_error(args, needle)

result = dapplix("--seed", "18446744073709551615", "--run", "random", "--json")
check("largest seed", result.returncode == 0 and json.loads(result.stdout)["seeds"] == [18446744073709551615],
      result.stderr)


def loads_qt(*args):
    """Whether a run loads the window libraries: one that draws nothing does not."""
    return "libQt6Gui" in run([DAPPLIX, *args], capture_output=True, text=True,
                              env=dict(os.environ, LD_DEBUG="libs")).stderr


check("a sweep to JSON loads no window libraries", not loads_qt("--run", "random", "--seed", "0..3", "--json"))
with tempfile.TemporaryDirectory() as folder:
    check("an export loads the window libraries", loads_qt("--run", "random", "--export", os.path.join(folder, "r.png")))

version = dapplix("--version")
check("--version", version.stdout == f"Dapplix {os.environ['DAPPLIX_VERSION']}\n", repr(version.stdout))
usage = dapplix("--help")
check("--help", usage.returncode == 0 and "--run" in usage.stdout, repr(usage.stdout))

finish("headless_reference")
