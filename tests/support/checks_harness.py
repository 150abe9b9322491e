#!/usr/bin/env python3
"""The shared harness: its deadlines, which keep a hanging program from holding up the suite (a child
run past its time limit is killed and reported, and one started past its limit is killed, so that
whatever waits for it or reads from it ends too), and its failures, each of which names its case,
what was expected and what came."""
import io
import os
import pty
import subprocess
import sys
import tempfile
import threading
import time

import checks
from checks import check, expect, finish

HERE = os.path.dirname(os.path.abspath(__file__))

started = time.monotonic()
done = checks.run(["sleep", "30"], timeout=0.5, capture_output=True, text=True)
check("run: a child past its limit gives no status", done.returncode is None, done.returncode)
check("run: and says why", done.stderr == "did not end within 0.5 s", repr(done.stderr))
done = checks.run(["sleep", "30"], timeout=0.5, capture_output=True)
check("run: in bytes when the output is bytes", done.stdout == b"" and done.stderr == b"did not end within 0.5 s",
      repr(done))
check("run: ends soon after the limit", time.monotonic() - started < 10, time.monotonic() - started)

said = io.StringIO()
sys.stderr, before = said, sys.stderr
started = time.monotonic()
silent = checks.start(["sleep", "30"], timeout=0.5, stdout=subprocess.PIPE)
check("start: a reader of a child that never writes ends", os.read(silent.stdout.fileno(), 100) == b"")
check("start: the child was killed", silent.wait(10) == -9, silent.returncode)
check("start: soon after the limit", time.monotonic() - started < 10, time.monotonic() - started)
silent.stdout.close()
check("start: and says why", said.getvalue() == "killed sleep after 0.5 s: it did not end in time\n",
      repr(said.getvalue()))

said.truncate(0)
said.seek(0)
quick = checks.start(["true"], timeout=0.5)
check("start: a child that ends in time keeps its status", quick.wait(10) == 0, quick.returncode)
for timer in threading.enumerate():  # past its deadline: every deadline's timer has run
    if isinstance(timer, threading.Timer):
        timer.join()
check("start: nothing is said of a child that ended in time", said.getvalue() == "", repr(said.getvalue()))
sys.stderr = before


def script(text, part="1/1"):
    """Runs text as a check script that uses checks.py, as CTest runs one (the program, then the part)."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "case.py")
        with open(path, "w") as f:
            f.write(text)
        return checks.run([sys.executable, path, "dapplix", part], capture_output=True, text=True,
                          env=dict(os.environ, PYTHONPATH=HERE))


said = script("from checks import expect, finish\nexpect('the seeds', 3, 16777216)\nfinish('t')")
expect("expect: a failure names the case, what was expected and what came", (said.returncode, said.stdout),
       (1, "FAIL the seeds: expected 16777216, got 3\nt: 0 checks passed, 1 failed\nFAIL the seeds\n"))

said = script("import checks\ntaken, part = checks.this_part(['a', 'b'])\nchecks.finish(part)", "3/2")
expect("this_part: a part with no cases fails", (said.returncode, said.stdout.splitlines()[:1]),
       (1, ["FAIL part 3/2 has cases: 2 cases for 2 parts"]))
said = script("import checks\ntaken, part = checks.this_part(['a', 'b'])\nprint(taken)\nchecks.finish(part)", "2/2")
expect("this_part: a part with cases takes its share", (said.returncode, said.stdout.splitlines()[:1]), (0, ["['b']"]))

said = script("""import checks
def lost_figures():
    summary = {}
    return summary['distribution']
def still_runs():
    checks.check('the next case', True)
checks.run_each([lost_figures, still_runs])
checks.finish('t')""")
expect("run_each: a case stopped by an exception fails by its name, saying what and where, and the next runs",
       (said.returncode, said.stdout.splitlines()),
       (1, ["FAIL lost_figures: stopped by KeyError: 'distribution' (line 4: return summary['distribution'])",
            "t: 1 checks passed, 1 failed", "FAIL lost_figures"]))

controller, terminal = pty.openpty()
checks.run(["printf", "last words"], stdout=terminal)
os.close(terminal)
expect("read_terminal: what the program wrote", checks.read_terminal(controller), b"last words")
expect("read_terminal: nothing, not an error, once the program has closed it", checks.read_terminal(controller), b"")
os.close(controller)
finish("checks harness")
