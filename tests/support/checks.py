"""What the Python checks share: each check is named after its case and counted once, a failing
one says at once which case it was and why, every child process runs under a time limit, and a
check that runs the program as another user finds it wherever the checkout is."""
import atexit
import functools
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import threading
import traceback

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


def expect(name, got, expected):
    """Counts one check of the case name: that got is expected. A failure says what was expected and
    what came. Returns whether it held."""
    return check(name, got == expected, f"expected {expected!r}, got {got!r}")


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


IS_ROOT = os.geteuid() == 0


@functools.cache
def unprivileged(program):
    """How to run program as a user whom permissions stop: nobody when the checks run as root (as
    under CI), else the user running them. nobody may not enter the build tree (a checkout in a home
    of mode 0700), so for nobody the program, the window program it starts from beside it and the
    sanitizer's suppressions are copied once into a folder any user can read. Gives the program to
    run, the environment to add to the run's, and the options for run and start (the user, and a
    current folder the user can enter, which a caller's own cwd replaces)."""
    if not IS_ROOT:
        return program, {}, {}
    folder = tempfile.mkdtemp(prefix="dapplix-program-")
    atexit.register(shutil.rmtree, folder, True)
    os.chmod(folder, 0o755)
    copy = shutil.copy2(program, folder)
    shutil.copy2(os.path.join(os.path.dirname(program), "dapplix-window"), folder)
    options = []
    for option in os.environ.get("LSAN_OPTIONS", "").split(":"):
        if option.startswith("suppressions="):
            option = "suppressions=" + shutil.copy2(option.split("=", 1)[1], folder)
        options.append(option)
    nobody = pwd.getpwnam("nobody")
    return copy, {"LSAN_OPTIONS": ":".join(options)}, \
        {"user": nobody.pw_uid, "group": nobody.pw_gid, "extra_groups": [], "cwd": folder}


def this_part(items):
    """The items this process takes, with PART/PARTS as its second argument: every PARTS-th from the
    PART-th on, so that CTest runs the parts side by side; all of them without one. The name of the
    part for finish, too. A part that takes nothing fails: it would pass having checked nothing."""
    part, parts = map(int, (sys.argv[2] if len(sys.argv) > 2 else "1/1").split("/"))
    taken = items[part - 1::parts]
    check(f"part {part}/{parts} has cases", taken, f"{len(items)} cases for {parts} parts")
    return taken, f"{part}/{parts}"


def run_each(cases, *args):
    """Runs each case (a function, or a functools.partial of one) on args in turn. One that stops on
    an exception fails as that case, saying what stopped it and where, and the cases after it still
    run."""
    for case in cases:
        try:
            case(*args)
        except Exception as error:  # the case failed; the others are still worth running
            where = traceback.extract_tb(error.__traceback__)[-1]
            check(_case_name(case), False, f"stopped by {type(error).__name__}: {error} "
                  f"(line {where.lineno}: {where.line})")


def _case_name(case):
    if isinstance(case, functools.partial):
        return case.func.__name__ + repr(case.args)
    return case.__name__


def read_terminal(terminal, size=65536):
    """What the terminal's other side has to read: empty once the program on it has closed it,
    where a read gives an error (EIO) rather than an end."""
    try:
        return os.read(terminal, size)
    except OSError:
        return b""


def finish(title):
    """Ends the script: how many checks passed and failed, and a failing status if any failed."""
    print(f"{title}: {len(_passed)} checks passed, {len(_failed)} failed")
    for name in _failed:
        print("FAIL", name)
    sys.exit(1 if _failed else 0)
