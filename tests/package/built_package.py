"""The Debian package as scripts/package.sh makes it from this source tree."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import run  # noqa: E402

BUILD_TIMEOUT = 840  # seconds: on a new machine the package's build tree is built from nothing


def build_package(source):
    """Runs scripts/package.sh and returns (the path it printed last, what it said on standard error);
    the path is None when it failed."""
    made = run([os.path.join(source, "scripts", "package.sh")], timeout=BUILD_TIMEOUT,
               capture_output=True, text=True)
    lines = made.stdout.splitlines()
    if made.returncode != 0 or not lines:
        return None, made.stderr[-4000:]
    return lines[-1], made.stderr
