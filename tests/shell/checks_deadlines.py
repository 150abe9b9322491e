#!/usr/bin/env python3
"""The shared harness's deadlines, which keep a hanging program from holding up the suite: a child
run past its time limit is killed and reported, and one started past its limit is killed, so that
whatever waits for it or reads from it ends too."""
import io
import os
import subprocess
import sys
import threading
import time

import checks
from checks import check, finish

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
finish("checks deadlines")
