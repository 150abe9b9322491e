#!/usr/bin/env python3
"""Checks `dapplix --seed A..B --summary` against SciPy and NumPy applied to the lines the same range
prints one per seed, and a sweep's progress bar and its stop at Ctrl+C."""
import json
import math
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import time

import numpy
from scipy import stats

DAPPLIX = sys.argv[1]


def run(*args):
    done = subprocess.run([DAPPLIX, *args], capture_output=True, text=True, check=True)
    assert done.stderr == "", done.stderr
    return done.stdout


def close(value, expected, relative):
    assert math.isclose(value, expected, rel_tol=relative, abs_tol=1e-300), (value, expected)


def check_summary(first, last, runs):
    """The summary of first..last against the per-seed lines of the same range."""
    seeds = f"{first}..{last}"
    summary = json.loads(run(*runs, "--seed", seeds, "--summary"))
    assert (summary["first"], summary["last"]) == (first, last), summary
    n = last - first + 1
    if "random" in runs:
        lines = [json.loads(line) for line in run("--run", "random", "--seed", seeds, "--json").splitlines()]
        assert [line["seeds"] for line in lines] == [[seed] for seed in range(first, last + 1)]
        p = numpy.array([line["statistics"]["pValue"] for line in lines])
        chi = numpy.array([line["statistics"]["chiSquare"] for line in lines])
        ks = stats.kstest(p, "uniform", method="exact")
        got = summary["distribution"]
        assert got["seeds"] == n, got
        close(got["ksStatistic"], ks.statistic, 1e-12)
        close(got["ksPValue"], ks.pvalue, 1e-5)
        assert got["shareBelow1Percent"] == numpy.mean(p < 0.01), got
        assert got["shareBelow5Percent"] == numpy.mean(p < 0.05), got
        close(got["meanChiSquare"], numpy.mean(chi), 1e-12)
        assert got["expectedChiSquare"] == 199
        counts, _ = numpy.histogram(p, bins=20, range=(0, 1))
        assert numpy.allclose(got["pValueShares"], counts / n, rtol=0, atol=1e-12), got["pValueShares"]
    if "lasvegas" in runs:
        lines = [json.loads(line) for line in run("--run", "lasvegas", "--seed", seeds, "--json").splitlines()]
        z = numpy.array([line["statistics"]["z"] for line in lines])
        got = summary["lasVegas"]
        assert got["seeds"] == n, got
        close(got["meanZ"], numpy.mean(z), 1e-9)
        close(got["standardDeviationZ"], numpy.std(z), 1e-9)
        assert got["shareAbsZOver196"] == numpy.mean(numpy.abs(z) > 1.96), got
        assert got["fewestAttempts"] == min(line["data"][101] for line in lines), got
        assert got["mostAttempts"] == max(line["data"][102] for line in lines), got
        bins = got["zBins"]
        edges = numpy.array(bins["edges"])
        counts, _ = numpy.histogram(numpy.clip(z, edges[0], edges[-1]), bins=edges)
        assert numpy.allclose(bins["shares"], counts / n, rtol=0, atol=1e-12), bins["shares"]
        normal = numpy.diff(numpy.concatenate(([0], stats.norm.cdf(edges[1:-1]), [1])))
        assert numpy.allclose(bins["normalShares"], normal, rtol=1e-9, atol=1e-15), bins["normalShares"]
    assert ("distribution" in summary) == ("random" in runs) and ("lasVegas" in summary) == ("lasvegas" in runs)


def wait_for(process, stream, needle, seconds):
    """Reads the stream until it holds needle; returns what was read."""
    seen = b""
    deadline = time.monotonic() + seconds
    while needle not in seen and time.monotonic() < deadline and process.poll() is None:
        if select.select([stream], [], [], 0.1)[0]:
            seen += os.read(stream, 65536)
    return seen


def read_rest(terminal):
    """What is left on a terminal whose other side has closed."""
    rest = b""
    while select.select([terminal], [], [], 5)[0]:
        try:
            chunk = os.read(terminal, 65536)
        except OSError:  # the other side is closed and everything has been read
            break
        if not chunk:
            break
        rest += chunk
    return rest


def check_progress_and_interrupt():
    """On a terminal a long sweep shows its progress; Ctrl+C ends it after a whole line, and one line
    says which seeds the output holds."""
    controller, terminal = pty.openpty()
    with tempfile.TemporaryFile() as out:
        process = subprocess.Popen([DAPPLIX, "--run", "random", "--seed", "5..16777220", "--json", "--jobs", "2"],
                                   stdout=out, stderr=terminal)
        os.close(terminal)
        shown = wait_for(process, controller, b"left", 60)
        assert b"seeds, " in shown and b"/s, " in shown and b"%" in shown, shown
        process.send_signal(signal.SIGINT)
        process.wait(timeout=60)
        shown += read_rest(controller)
        os.close(controller)
        out.seek(0)
        lines = out.read().decode().split("\n")
    assert process.returncode == 130, process.returncode
    assert lines.pop() == "", "the output ends in the middle of a line"
    assert [json.loads(line)["seeds"] for line in lines] == [[seed] for seed in range(5, 5 + len(lines))]
    assert shown.endswith(f"\r\x1b[Kdapplix: interrupted: the output holds the seeds 5..{4 + len(lines)}\r\n"
                          .encode()), shown[-200:]


def check_walked_summary_on_a_terminal():
    """A summary longer than a period, walked over the cycle, leaves the terminal as it found it."""
    controller, terminal = pty.openpty()
    process = subprocess.Popen([DAPPLIX, "--run", "random", "--run", "lasvegas", "--seed", "5..16777220",
                                "--summary", "--jobs", "2"], stdout=subprocess.PIPE, stderr=terminal)
    os.close(terminal)
    out, _ = process.communicate(timeout=60)
    shown = read_rest(controller)
    os.close(controller)
    assert process.returncode == 0, process.returncode
    assert shown == b"" or shown.endswith(b"\r\x1b[K"), shown[-200:]
    summary = json.loads(out)
    assert summary["distribution"]["seeds"] == summary["lasVegas"]["seeds"] == 16777216, summary


def check_interrupted_lines():
    """Ctrl+C in the middle of JSON lines leaves whole lines, seed after seed, and no bar where no
    terminal is."""
    process = subprocess.Popen([DAPPLIX, "--run", "random", "--seed", "1000..9999999", "--json"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = b""
    while out.count(b"\n") < 500:
        out += os.read(process.stdout.fileno(), 1 << 20)
    process.send_signal(signal.SIGINT)
    rest, err = process.communicate(timeout=60)
    out += rest
    assert process.returncode == 130, process.returncode
    lines = out.decode().split("\n")
    assert lines.pop() == "", "the output ends in the middle of a line"
    assert [json.loads(line)["seeds"] for line in lines] == [[seed] for seed in range(1000, 1000 + len(lines))]
    assert err.decode() == f"dapplix: interrupted: the output holds the seeds 1000..{999 + len(lines)}\n", err


check_summary(100, 399, ["--run", "random", "--run", "lasvegas"])
check_summary(7, 7, ["--run", "lasvegas"])
# Enough seeds for the p-value of the Kolmogorov-Smirnov statistic to come from its series, and for
# the summary to come from a walk over the cycle; and a walk across a multiple of 2^24.
check_summary(30000, 49999, ["--run", "random"])
check_summary(16777216 - 3000, 16777216 + 2999, ["--run", "random", "--run", "lasvegas"])
check_progress_and_interrupt()
check_walked_summary_on_a_terminal()
check_interrupted_lines()
print("sweep reference: all checks passed")
