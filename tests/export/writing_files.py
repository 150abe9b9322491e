#!/usr/bin/env python3
"""Runs `dapplix --export` where writing the file meets resistance: a file the user may not write,
another user's file, a signal while the file is being written, and the file size limit. The
permission rows run as the unprivileged user nobody when the tests run as root (as under CI)."""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import IS_ROOT, check, finish, run, run_each, start, unprivileged  # noqa: E402

DAPPLIX = sys.argv[1]
NOBODY = 65534


def skip(name, reason):
    print(f"SKIP {name}: {reason}")


def environment(folder):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, ".config"), XDG_RUNTIME_DIR=folder)
    return env


USER_DAPPLIX, USER_ENVIRONMENT, AS_USER = unprivileged(DAPPLIX)


def export(folder, name, *, user=False, **options):
    program, env = (USER_DAPPLIX, environment(folder) | USER_ENVIRONMENT) if user else (DAPPLIX, environment(folder))
    return run([program, "--run", "random", "--export", name], env=env, capture_output=True,
               errors="backslashreplace", timeout=300, **((AS_USER if user else {}) | {"cwd": folder} | options))


def one_line(text):
    return text.count("\n") == 1 and text.endswith("\n")


def shared_folder():
    folder = tempfile.mkdtemp(prefix="dapplix-writing-")
    os.chmod(folder, 0o777)
    return folder


def make_file(path, owner, mode, contents=b"kept"):
    with open(path, "wb") as f:
        f.write(contents)
    os.chown(path, owner, owner)
    os.chmod(path, mode)


def refused_rows():
    """A file the user could not open for writing is refused and stays as it was."""
    for name, owner, mode in [("read-only.png", NOBODY, 0o444), ("root's.png", 0, 0o644),
                              ("root's, writable.png", 0, 0o666)]:
        if owner != NOBODY and not IS_ROOT:
            skip(name, "only root can give a file to another user; CI runs this row")
            continue
        folder = shared_folder()
        path = os.path.join(folder, name)
        make_file(path, owner if IS_ROOT else os.geteuid(), mode)
        before = os.stat(path)
        result = export(folder, name, user=True)
        after = os.stat(path)
        check(f"{name}: refused with exit 2 and one line", result.returncode == 2 and one_line(result.stderr)
              and name in result.stderr, f"{result.returncode}: {result.stderr}")
        check(f"{name}: kept", (after.st_ino, after.st_uid, after.st_mode) == (before.st_ino, before.st_uid,
              before.st_mode) and open(path, "rb").read() == b"kept", f"{after} {before}")
        check(f"{name}: nothing else", os.listdir(folder) == [name], os.listdir(folder))
        shutil.rmtree(folder)


def owner_and_acl_rows():
    """Root replacing a user's file leaves it the user's, with its mode and ACL."""
    if not IS_ROOT:
        skip("owner and ACL", "only root can write another user's file; CI runs this")
        return
    folder = shared_folder()
    path = os.path.join(folder, "theirs.png")
    make_file(path, NOBODY, 0o664)
    run(["setfacl", "-m", "u:1234:rw", path], check=True)
    acl = run(["getfacl", "-cp", path], capture_output=True, text=True, check=True).stdout
    result = export(folder, "theirs.png")
    after = os.stat(path)
    check("theirs.png: written", result.returncode == 0 and open(path, "rb").read(8) == b"\x89PNG\r\n\x1a\n",
          result.stderr)
    check("theirs.png: owner and mode kept", (after.st_uid, after.st_gid, after.st_mode & 0o7777)
          == (NOBODY, NOBODY, 0o664), after)
    check("theirs.png: ACL kept", run(["getfacl", "-cp", path], capture_output=True, text=True).stdout
          == acl, acl)
    result = export(folder, "theirs.png", user=True)
    check("theirs.png: its owner can still write it", result.returncode == 0, result.stderr)
    shutil.rmtree(folder)


def strace_works():
    try:
        return run(["strace", "-o", "/dev/null", "true"], capture_output=True).returncode == 0
    except FileNotFoundError:
        return False


def interrupted(sig, rename_folder):
    """Sends sig while the export's file is written: strace holds the program for two seconds after
    its fsync, between writing the temporary file and renaming it into place."""
    name = f"{signal.Signals(sig).name}{' after renaming the folder' if rename_folder else ''}"
    root = tempfile.mkdtemp(prefix="dapplix-signal-")
    folder = os.path.join(root, "pictures")
    os.mkdir(folder)
    with open(os.path.join(folder, "old.png"), "wb") as f:
        f.write(b"the old picture")
    trace = os.path.join(root, "trace")
    os.mkfifo(trace)
    pid_file = os.path.join(root, "pid")
    command = ["strace", "-o", trace, "-e", "trace=fsync,rename,renameat,renameat2",
               "-e", "inject=fsync:delay_exit=2000000", "--",
               "sh", "-c", 'echo $$ >"$0"; exec "$@"', pid_file, DAPPLIX, "--run", "random", "--export",
               os.path.join(folder, "old.png")]
    env = environment(root)
    # The leak check cannot run under a tracer: a program that ends by itself here would fail on it.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    process = start(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    with open(trace) as lines:
        first = next((line for line in lines if not line.startswith(("+++", "---"))), "none")
        synced = first.startswith("fsync(")
        if synced:
            with open(pid_file) as f:
                program = int(f.read())
            if rename_folder:
                os.rename(folder, folder + " renamed")
            os.kill(program, sig)
        lines.read()
    process.wait()
    left = folder + " renamed" if rename_folder else folder
    if check(f"{name}: the file is synced to disk before it replaces the old one", synced,
             f"the first of fsync and rename the program called: {first.strip()}"):
        check(f"{name}: ends by the signal", process.returncode == -sig,
              f"{process.returncode}: {process.stderr.read()}")
        check(f"{name}: no temporary file left", os.listdir(left) == ["old.png"], os.listdir(left))
        check(f"{name}: old file kept", open(os.path.join(left, "old.png"), "rb").read() == b"the old picture")
    process.stderr.close()
    shutil.rmtree(root)


def signal_rows():
    if not strace_works():
        skip("signals", "strace cannot trace here (it is in scripts/packages-test.txt; a container may forbid ptrace)")
        return
    # Each case waits seconds for its signal, in a folder of its own: they run side by side.
    cases = [(signal.SIGTERM, False), (signal.SIGINT, False), (signal.SIGHUP, False), (signal.SIGTERM, True)]
    with ThreadPoolExecutor(len(cases)) as pool:
        list(pool.map(lambda case: interrupted(*case), cases))


def size_limit_rows():
    """Past the file size limit the export fails with one line and leaves no file."""
    for existing in (False, True):
        folder = tempfile.mkdtemp(prefix="dapplix-limit-")
        path = os.path.join(folder, "f.png")
        if existing:
            with open(path, "wb") as f:
                f.write(b"kept")
        result = export(folder, "f.png", preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024)))
        name = f"size limit{' over a file' if existing else ''}"
        check(f"{name}: exit 2, one line", result.returncode == 2 and one_line(result.stderr)
              and "file size limit" in result.stderr, f"{result.returncode}: {result.stderr}")
        check(f"{name}: no file written", os.listdir(folder) == (["f.png"] if existing else []), os.listdir(folder))
        if existing:
            check(f"{name}: old file kept", open(path, "rb").read() == b"kept")
        shutil.rmtree(folder)


def cause_rows():
    """Each refusal names its real cause on one line."""
    folder = tempfile.mkdtemp(prefix="dapplix-cause-")
    os.mkfifo(os.path.join(folder, "pipe.pdf"))
    gone = os.path.join(folder, "gone")
    os.mkdir(gone)
    in_folder = []
    # The shell enters the folder and deletes it, then becomes the program.
    in_deleted_folder = ["sh", "-c", 'cd "$0" && rmdir "$0" && exec "$@"', gone]
    for name, prefix, target, cause in [("a pipe", in_folder, "pipe.pdf", "it is not a regular file"),
                                        ("/proc", in_folder, "/proc/self/x.png", "its folder takes no new files"),
                                        ("a deleted current folder", in_deleted_folder, "x.png",
                                         "its folder has been deleted")]:
        result = run([*prefix, DAPPLIX, "--run", "random", "--export", target], cwd=folder,
                     env=environment(folder), capture_output=True, text=True, timeout=300)
        check(f"{name}: exit 2 and one line naming the cause", result.returncode == 2 and one_line(result.stderr)
              and result.stderr.endswith(f": {cause}\n"), f"{result.returncode}: {result.stderr}")
    with open(os.path.join(folder, "fonts.conf"), "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n')
    result = run([DAPPLIX, "--run", "random", "--export", "x.png"], cwd=folder,
                 env=environment(folder) | {"FONTCONFIG_FILE": os.path.join(folder, "fonts.conf")},
                 capture_output=True, text=True, timeout=300)
    check("no font: exit 2 and one line saying so", result.returncode == 2 and one_line(result.stderr)
          and result.stderr.endswith(": no font was found to draw its text with\n"),
          f"{result.returncode}: {result.stderr}")
    check("causes: nothing written", sorted(os.listdir(folder)) == ["fonts.conf", "pipe.pdf"], os.listdir(folder))
    shutil.rmtree(folder)


def unwritable_home_row():
    """A user whose home takes no new folder: /p prints, and one line says the settings were not saved."""
    folder = shared_folder()
    home = os.path.join(folder, "home")
    os.mkdir(home, 0o555)
    with open(os.path.join(folder, "doc.txt"), "w") as f:
        f.write("only opened\n")
    env = environment(folder) | USER_ENVIRONMENT | {"HOME": home, "QT_QPA_PLATFORM": "offscreen"}
    env.pop("XDG_CONFIG_HOME")
    result = run([USER_DAPPLIX, "/p", "doc.txt"], env=env, capture_output=True, errors="backslashreplace",
                 **(AS_USER | {"cwd": folder}))
    lines = result.stderr.splitlines()
    check("unwritable home: printed", result.returncode == 0 and lines[:1] == [f"Printed to {folder}/doc.txt.pdf"],
          f"{result.returncode}: {result.stderr}")
    check("unwritable home: one line that the settings were not saved, and why", len(lines) == 2
          and lines[1].startswith("dapplix: the settings were not saved: ") and "Permission denied" in lines[1],
          result.stderr)
    check("unwritable home: nothing made there", os.listdir(home) == [], os.listdir(home))
    shutil.rmtree(folder)


run_each([refused_rows, cause_rows, unwritable_home_row, owner_and_acl_rows, signal_rows, size_limit_rows])

finish("writing_files")
