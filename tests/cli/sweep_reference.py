#!/usr/bin/env python3
"""Checks `dapplix --seed A..B --summary` against SciPy and NumPy applied to the lines the same range
prints one per seed, a sweep's progress bar, its stop at Ctrl+C, SIGTERM and SIGHUP, the ends of the
range of seeds, and a sweep where threads cannot start."""
import fcntl
import json
import math
import os
import pty
import resource
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

import numpy
from scipy import stats

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checks  # noqa: E402
from checks import check, expect  # noqa: E402

DAPPLIX = sys.argv[1]


def run(*args):
    """The program's output for args; a run that fails or says anything fails its check."""
    done = checks.run([DAPPLIX, *args], capture_output=True, text=True)
    checks.expect(f"{' '.join(args)}: ends well and quietly", (done.returncode, done.stderr), (0, ""))
    return done.stdout


def close(name, value, expected, relative):
    check(name, math.isclose(value, expected, rel_tol=relative, abs_tol=1e-300),
          f"expected {expected!r} within {relative} relative, got {value!r}")


def same_shares(name, got, expected, **tolerance):
    check(name, numpy.allclose(got, expected, **tolerance),
          f"expected {list(expected)}, got {got} ({tolerance})")


def check_summary(first, last, runs):
    """The summary of first..last against the per-seed lines of the same range."""
    seeds = f"{first}..{last}"
    case = f"{' '.join(runs)} --seed {seeds} --summary"
    summary = json.loads(run(*runs, "--seed", seeds, "--summary"))
    expect(f"{case}: its range", (summary.get("first"), summary.get("last")), (first, last))
    expect(f"{case}: a part for each demonstration that ran", sorted(set(summary) - {"first", "last"}),
           sorted({"random": "distribution", "lasvegas": "lasVegas"}[task] for task in set(runs) - {"--run"}))
    n = last - first + 1
    if "distribution" in summary:
        lines = [json.loads(line) for line in run("--run", "random", "--seed", seeds, "--json").splitlines()]
        expect(f"{case}: the lines' seeds", [line["seeds"] for line in lines],
               [[seed] for seed in range(first, last + 1)])
        p = numpy.array([line["statistics"]["pValue"] for line in lines])
        chi = numpy.array([line["statistics"]["chiSquare"] for line in lines])
        ks = stats.kstest(p, "uniform", method="exact")
        got = summary["distribution"]
        expect(f"{case}: distribution's seeds", got["seeds"], n)
        close(f"{case}: ksStatistic", got["ksStatistic"], ks.statistic, 1e-12)
        close(f"{case}: ksPValue", got["ksPValue"], ks.pvalue, 1e-5)
        expect(f"{case}: shareBelow1Percent", got["shareBelow1Percent"], numpy.mean(p < 0.01))
        expect(f"{case}: shareBelow5Percent", got["shareBelow5Percent"], numpy.mean(p < 0.05))
        close(f"{case}: meanChiSquare", got["meanChiSquare"], numpy.mean(chi), 1e-12)
        expect(f"{case}: expectedChiSquare", got["expectedChiSquare"], 199)
        counts, _ = numpy.histogram(p, bins=20, range=(0, 1))
        same_shares(f"{case}: pValueShares", got["pValueShares"], counts / n, rtol=0, atol=1e-12)
    if "lasVegas" in summary:
        lines = [json.loads(line) for line in run("--run", "lasvegas", "--seed", seeds, "--json").splitlines()]
        z = numpy.array([line["statistics"]["z"] for line in lines])
        got = summary["lasVegas"]
        expect(f"{case}: lasVegas's seeds", got["seeds"], n)
        close(f"{case}: meanZ", got["meanZ"], numpy.mean(z), 1e-9)
        close(f"{case}: standardDeviationZ", got["standardDeviationZ"], numpy.std(z), 1e-9)
        expect(f"{case}: shareAbsZOver196", got["shareAbsZOver196"], numpy.mean(numpy.abs(z) > 1.96))
        expect(f"{case}: fewestAttempts", got["fewestAttempts"], min(line["data"][101] for line in lines))
        expect(f"{case}: mostAttempts", got["mostAttempts"], max(line["data"][102] for line in lines))
        bins = got["zBins"]
        edges = numpy.array(bins["edges"])
        counts, _ = numpy.histogram(numpy.clip(z, edges[0], edges[-1]), bins=edges)
        same_shares(f"{case}: zBins' shares", bins["shares"], counts / n, rtol=0, atol=1e-12)
        normal = numpy.diff(numpy.concatenate(([0], stats.norm.cdf(edges[1:-1]), [1])))
        same_shares(f"{case}: zBins' normalShares", bins["normalShares"], normal, rtol=1e-9, atol=1e-15)


def wait_for(process, stream, needle, seconds):
    """Reads the stream until it holds needle, the program ends or the time is up; returns what was
    read."""
    seen = b""
    deadline = time.monotonic() + seconds
    while needle not in seen and time.monotonic() < deadline and process.poll() is None:
        if select.select([stream], [], [], 0.1)[0]:
            chunk = checks.read_terminal(stream)
            if not chunk:
                break
            seen += chunk
    return seen


def read_rest(terminal):
    """What is left on a terminal whose other side has closed."""
    rest = b""
    while select.select([terminal], [], [], 5)[0]:
        chunk = checks.read_terminal(terminal)
        if not chunk:
            break
        rest += chunk
    return rest


def whole_lines(name, out, first):
    """Checks that out holds whole JSON lines for the seeds from first on, in order; gives the last."""
    lines = out.decode().split("\n")
    check(f"{name}: the output ends with a whole line", lines.pop() == "", repr(out[-100:]))
    expect(f"{name}: a line for each seed in order", [json.loads(line)["seeds"] for line in lines],
           [[seed] for seed in range(first, first + len(lines))])
    return first + len(lines) - 1


def check_progress_and_interrupt():
    """On a terminal a long sweep shows its progress; Ctrl+C ends it after a whole line, and one line
    says which seeds the output holds."""
    controller, terminal = pty.openpty()
    with tempfile.TemporaryFile() as out:
        process = checks.start([DAPPLIX, "--run", "random", "--seed", "5..16777220", "--json", "--jobs", "2"],
                               stdout=out, stderr=terminal)
        os.close(terminal)
        shown = wait_for(process, controller, b"left", 60)
        check("progress: the bar shows seeds, their rate and the share done",
              b"seeds, " in shown and b"/s, " in shown and b"%" in shown, shown[-300:])
        process.send_signal(signal.SIGINT)
        process.wait(timeout=60)
        shown += read_rest(controller)
        os.close(controller)
        out.seek(0)
        written = out.read()
    expect("progress: Ctrl+C ends with status 130", process.returncode, 130)
    last = whole_lines("progress", written, 5)
    check("progress: the last line on the terminal says which seeds the output holds", shown.endswith(
        f"\r\x1b[Kdapplix: interrupted: the output holds the seeds 5..{last}\r\n".encode()), shown[-200:])


def check_walked_summary_on_a_terminal():
    """A summary longer than a period, walked over the cycle, leaves the terminal as it found it."""
    controller, terminal = pty.openpty()
    process = checks.start([DAPPLIX, "--run", "random", "--run", "lasvegas", "--seed", "5..16777220",
                            "--summary", "--jobs", "2"], stdout=subprocess.PIPE, stderr=terminal)
    os.close(terminal)
    out, _ = process.communicate(timeout=60)
    shown = read_rest(controller)
    os.close(controller)
    expect("walked summary on a terminal: status", process.returncode, 0)
    check("walked summary on a terminal: the terminal is left clear", shown == b"" or shown.endswith(b"\r\x1b[K"),
          shown[-200:])
    summary = json.loads(out)
    expect("walked summary on a terminal: every state counted once",
           (summary["distribution"]["seeds"], summary["lasVegas"]["seeds"]), (16777216, 16777216))


def check_interrupted_lines():
    """Ctrl+C in the middle of JSON lines leaves whole lines, seed after seed, and no bar where no
    terminal is."""
    process = checks.start([DAPPLIX, "--run", "random", "--seed", "1000..9999999", "--json"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = b""
    while out.count(b"\n") < 500:
        chunk = os.read(process.stdout.fileno(), 1 << 20)
        if not chunk:
            check("interrupted lines: the program writes 500 lines before it ends", False,
                  f"it ended after {len(out.splitlines())}: {process.stderr.read()!r}")
            return
        out += chunk
    process.send_signal(signal.SIGINT)
    rest, err = process.communicate(timeout=60)
    out += rest
    expect("interrupted lines: status", process.returncode, 130)
    last = whole_lines("interrupted lines", out, 1000)
    expect("interrupted lines: the one line on standard error", err.decode(),
           f"dapplix: interrupted: the output holds the seeds 1000..{last}\n")


MAX_SEED = (1 << 64) - 1


def seeds_of(lines):
    return [json.loads(line)["seeds"][0] for line in lines.decode().splitlines()]


def stopped_note(first, last, signal_number):
    how = "interrupted" if signal_number == signal.SIGINT else f"stopped by {signal.Signals(signal_number).name}"
    return f"dapplix: {how}: the output holds the seeds {first}..{last}\r\n".encode()


def start_on_terminal(command, columns=None, **options):
    """Starts the command with its standard error on a terminal (columns wide, if given); returns the
    process and the terminal's other side."""
    controller, terminal = pty.openpty()
    if columns:
        set_columns(terminal, columns)
    process = checks.start(command, stdout=subprocess.PIPE, stderr=terminal, **options)
    os.close(terminal)
    return process, controller


def set_columns(terminal, columns):
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))


def check_range_edges():
    """Every range within the limits the help names runs, its ends too: a short one or a summary to its
    end, and one too long to finish shows the exact number of its seeds and stops whole at Ctrl+C."""
    for first, last, args in [
        (0, 0, ["--json"]),
        (0, 1, ["--summary", "--jobs", "2"]),
        (MAX_SEED, MAX_SEED, ["--json"]),
        (MAX_SEED - 1, MAX_SEED, ["--summary", "--jobs", "3"]),
        (MAX_SEED - 300, MAX_SEED, ["--json", "--jobs", "4"]),
        (0, MAX_SEED, ["--json"]),
        (0, MAX_SEED, ["--summary"]),
        (0, MAX_SEED, ["--json", "--jobs", "2"]),
        (1, MAX_SEED, ["--summary", "--jobs", "2"]),
        (MAX_SEED - 10**12, MAX_SEED, ["--json"]),
    ]:
        name = f"{first}..{last} {' '.join(args)}"
        command = [DAPPLIX, "--run", "random", "--seed", f"{first}..{last}", *args]
        count = last - first + 1
        # A long summary is walked over the cycle, all 2^64 seeds too: it finishes at once, whole.
        if count < 1000 or "--summary" in args:
            done = checks.run(command, capture_output=True)
            expect(f"{name}: ends well and quietly", (done.returncode, done.stderr), (0, b""))
            out, end = done.stdout, last
        else:
            process, controller = start_on_terminal(command)
            shown = wait_for(process, controller, f"/{count} seeds".encode(), 60)
            check(f"{name}: the bar counts {count} seeds", f"/{count} seeds".encode() in shown, shown[-300:])
            process.send_signal(signal.SIGINT)
            out, _ = process.communicate(timeout=60)
            shown += read_rest(controller)
            os.close(controller)
            expect(f"{name}: status after Ctrl+C", process.returncode, 130)
            end = json.loads(out)["last"] if "--summary" in args else first + out.count(b"\n") - 1
            check(f"{name}: the note of where it stopped", shown.endswith(stopped_note(first, end, signal.SIGINT)),
                  shown[-200:])
        if "--summary" in args:
            summary = json.loads(out)
            expect(f"{name}: the summary's range", (summary["first"], summary["last"]), (first, end))
            expect(f"{name}: the summary's seeds", summary["distribution"]["seeds"], end - first + 1)
        else:
            expect(f"{name}: the lines' seeds", seeds_of(out), list(range(first, end + 1)))


def check_stop_signals():
    """SIGTERM and SIGHUP stop a range as Ctrl+C does: whole lines, the note of where it stopped and
    status 128 + N. A SIGINT the caller ignores, as a shell has its background jobs do, stays ignored."""
    ignore_sigint = lambda: signal.signal(signal.SIGINT, signal.SIG_IGN)
    for signals, args, options in [
        ([signal.SIGTERM], ["--json"], {}),
        ([signal.SIGHUP], ["--json", "--jobs", "3"], {}),
        ([signal.SIGINT, signal.SIGTERM], ["--json", "--jobs", "2"], {"preexec_fn": ignore_sigint}),
    ]:
        name = f"{[s.name for s in signals]} {' '.join(args)}"
        # A long summary is walked over the cycle and done before a signal could come.
        first, last = 1000, 99999999
        process, controller = start_on_terminal([DAPPLIX, "--run", "random", "--seed", f"{first}..{last}", *args],
                                                **options)
        shown = wait_for(process, controller, b"left", 60)
        for number in signals:
            process.send_signal(number)
        out, _ = process.communicate(timeout=60)
        shown += read_rest(controller)
        os.close(controller)
        expect(f"{name}: status", process.returncode, 128 + signals[-1])
        end = whole_lines(name, out, first)
        check(f"{name}: the note of where it stopped", shown.endswith(stopped_note(first, end, signals[-1])),
              shown[-200:])


def check_picture_range_stops_soon():
    """A range of large pictures shows its bar after about a second and stops after the seed it is on,
    at Ctrl+C as at SIGTERM; the line of every picture written is kept."""
    size = "3000x3000"
    with tempfile.TemporaryDirectory() as folder:
        started = time.monotonic()
        checks.run([DAPPLIX, "--run", "random", "--seed", "7", "--export", os.path.join(folder, "one.png"),
                    "--size", size], check=True)
        one_seed = time.monotonic() - started
        os.remove(os.path.join(folder, "one.png"))
        for number in (signal.SIGINT, signal.SIGTERM):
            name = f"{size} {number.name}"
            started = time.monotonic()
            process, controller = start_on_terminal(
                [DAPPLIX, "--run", "random", "--seed", "0..100000", "--export", os.path.join(folder, "{seed}.png"),
                 "--size", size, "--json"])
            shown = wait_for(process, controller, b"left", 60)
            bar_after = time.monotonic() - started
            check(f"{name}: the bar shows within 5 s", b"left" in shown and bar_after < 5,
                  f"after {bar_after:.1f} s (one seed takes {one_seed:.1f} s): {shown[-200:]!r}")
            asked = time.monotonic()
            process.send_signal(number)
            out, _ = process.communicate(timeout=120)
            stop_took = time.monotonic() - asked
            read_rest(controller)
            os.close(controller)
            expect(f"{name}: status", process.returncode, 128 + number)
            check(f"{name}: stops after the seed it is on", stop_took < 2 * one_seed + 3,
                  f"took {stop_took:.1f} s, one seed {one_seed:.1f} s")
            written = sorted(int(picture[:-4]) for picture in os.listdir(folder))
            check(f"{name}: pictures were written", written, os.listdir(folder))
            expect(f"{name}: a line for every picture written, in order", seeds_of(out), written)
            expect(f"{name}: the pictures of the first seeds", written, list(range(len(written))))
            for picture in os.listdir(folder):
                os.remove(os.path.join(folder, picture))


def bar_draws(shown):
    """Each drawing of the bar on the terminal, without the escape that clears the rest of the line."""
    return [draw.replace(b"\x1b[K", b"") for draw in shown.split(b"\r") if draw.strip(b"\x1b[K")]


def check_bar_fits_the_terminal():
    """The bar fits the terminal's width, and after a resize (SIGWINCH) the new width."""
    process, controller = start_on_terminal(
        [DAPPLIX, "--run", "random", "--seed", f"0..{MAX_SEED}", "--json"], 40)
    narrow = wait_for(process, controller, b"seeds", 60)
    narrow += wait_for(process, controller, b"never shown", 0.5)
    set_columns(controller, 120)
    process.send_signal(signal.SIGWINCH)
    wide = wait_for(process, controller, b"left", 10)
    process.send_signal(signal.SIGINT)
    process.communicate(timeout=60)
    os.close(controller)
    check("bar: drawn more than once within 40 columns",
          len(bar_draws(narrow)) > 1 and all(len(draw) < 40 for draw in bar_draws(narrow)), bar_draws(narrow))
    check("bar: within 120 columns after the resize",
          b"left" in wide and all(len(draw) < 120 for draw in bar_draws(wide)), bar_draws(wide))
    check("bar: wider after the resize", any(b"." * 20 in draw or b"#" * 20 in draw for draw in bar_draws(wide)),
          bar_draws(wide))


def check_threads_that_cannot_start():
    """Where the system starts no thread (a user at ulimit -u 1), a range runs on the one it has, with the
    same output as on many. The limit counts the user's processes, so it holds for nobody (under root) as
    for any other user."""
    program, added, as_user = checks.unprivileged(DAPPLIX)
    one_process = lambda: resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))
    # The leak check at exit needs a thread of its own, which the limit leaves no room for.
    environment = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0") | added
    for args in (["--summary"], ["--json", "--jobs", "8"], ["--summary", "--jobs", "400"]):
        command = ["--run", "random", "--run", "lasvegas", "--seed", "0..500", *args]
        expected = checks.run([DAPPLIX, *command], capture_output=True, check=True).stdout
        limited = checks.run([program, *command], capture_output=True, env=environment, preexec_fn=one_process,
                             **as_user)
        name = f"threads that cannot start, {' '.join(args)}"
        expect(f"{name}: ends well and quietly", (limited.returncode, limited.stderr), (0, b""))
        check(f"{name}: the same output as on many threads", limited.stdout == expected,
              f"expected {len(expected)} bytes, got {len(limited.stdout)}: {limited.stdout[:200]!r}")
    # A walk over the cycle, too.
    command = ["--run", "random", "--run", "lasvegas", "--seed", "0..16777215", "--summary"]
    expected = checks.run([DAPPLIX, *command], capture_output=True, check=True).stdout
    limited = checks.run([program, *command], capture_output=True, env=environment, preexec_fn=one_process,
                         **as_user)
    expect("threads that cannot start, the walk", (limited.returncode, limited.stderr, limited.stdout),
           (0, b"", expected))


def check_summaries():
    check_summary(100, 399, ["--run", "random", "--run", "lasvegas"])
    check_summary(7, 7, ["--run", "lasvegas"])
    # Enough seeds for the p-value of the Kolmogorov-Smirnov statistic to come from its series, and
    # for the summary to come from a walk over the cycle; and a walk across a multiple of 2^24.
    check_summary(30000, 49999, ["--run", "random"])
    check_summary(16777216 - 3000, 16777216 + 2999, ["--run", "random", "--run", "lasvegas"])


# In an order that gives the parts about as long each (the first check takes the longest).
CHECKS = [
    check_threads_that_cannot_start,
    check_summaries,
    check_range_edges,
    check_stop_signals,
    check_interrupted_lines,
    check_bar_fits_the_terminal,
    check_progress_and_interrupt,
    check_picture_range_stops_soon,
    check_walked_summary_on_a_terminal,
]
taken, part = checks.this_part(CHECKS)
checks.run_each(taken)
checks.finish(f"sweep reference {part}")
