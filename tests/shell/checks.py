"""What the Python checks share: each check is named after its case and counted once, a failing
one says at once which case it was and why, and every child process runs under a time limit."""
import subprocess
import sys
import threading

TIMEOUT = 120  # seconds; a child that takes longer is taken to hang

_passed = []
_failed = []


def check(name, condition, detail=""):
    """Counts one check of the case name; a failing one is printed with detail. Returns condition."""
    if condition:
        _passed.append(name)
    else:
        _failed.append(name)
        print(f"FAIL {name}" + (f": {detail}" if detail != "" else ""), flush=True)
    return bool(condition)


def run(command, timeout=TIMEOUT, **options):
    """subprocess.run under a time limit: a child that does not end in time is killed and gives
    return code None, no output and the reason on standard error."""
    try:
        return subprocess.run(command, timeout=timeout, **options)
    except subprocess.TimeoutExpired:
        said = f"did not end within {timeout} s"
        text = options.get("text") or "encoding" in options or "errors" in options
        return subprocess.CompletedProcess(command, None, "" if text else b"", said if text else said.encode())


def start(command, timeout=TIMEOUT, **options):
    """subprocess.Popen under a time limit: a child still running after timeout seconds is killed,
    so that whatever waits for it or reads from it ends too, and the reason goes to standard error."""
    process = subprocess.Popen(command, **options)
    deadline = threading.Timer(timeout, _end_late, (process, command, timeout))
    deadline.daemon = True
    deadline.start()
    return process


def _end_late(process, command, timeout):
    if process.poll() is None:
        print(f"killed {command[0]} after {timeout} s: it did not end in time", file=sys.stderr, flush=True)
        process.kill()


def this_part(items):
    """The items this process takes, with PART/PARTS as its second argument: every PARTS-th from the
    PART-th on, so that CTest runs the parts side by side; all of them without one. The name of the
    part for finish, too."""
    part, parts = map(int, (sys.argv[2] if len(sys.argv) > 2 else "1/1").split("/"))
    return items[part - 1::parts], f"{part}/{parts}"


def finish(title):
    """Ends the script: how many checks passed and failed, and a failing status if any failed."""
    print(f"{title}: {len(_passed)} checks passed, {len(_failed)} failed")
    for name in _failed:
        print("FAIL", name)
    sys.exit(1 if _failed else 0)
