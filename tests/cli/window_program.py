#!/usr/bin/env python3
"""The `dapplix` command and the window program it starts: the command answers every line of long
options that draws nothing itself, without loading Qt, and starts the window program only from
beside its own file, never from the current folder."""
import os
import resource
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish, run, run_each  # noqa: E402

DAPPLIX = os.path.abspath(sys.argv[1])
WINDOW = os.path.join(os.path.dirname(DAPPLIX), "dapplix-window")


def one_line(text):
    return text.endswith("\n") and text.count("\n") == 1


def environment():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def dapplix(*args, program=DAPPLIX, cwd=None, **options):
    return run([program, *args], cwd=cwd, env=environment(), capture_output=True, errors="backslashreplace",
               **options)


def answers_without_the_window_program():
    """With no window program beside it, dapplix still answers a bad line, --help and --version and runs
    what draws nothing; what needs the window program says where it looked."""
    folder = tempfile.mkdtemp(prefix="dapplix-alone-")
    alone = os.path.join(folder, "dapplix")
    shutil.copy2(DAPPLIX, alone)
    for args, status, needle in [
        (["--bogus"], 2, "unknown option '--bogus'"),
        (["--run", "dice"], 2, "unknown task 'dice'"),
        (["--jobs", "1024"], 2, "--jobs needs a range"),
        (["--version"], 0, "Dapplix "),
        (["--help"], 0, "--run TASK"),
        (["--run", "random", "--seed", "1", "--json"], 0, '"mode":1'),
    ]:
        result = dapplix(*args, program=alone, cwd=folder)
        said = result.stdout + result.stderr
        check(f"alone {args}: status {status}", result.returncode == status, f"{result.returncode}: {said}")
        check(f"alone {args}: its own answer", needle in said and "window program" not in said, said)
    for args in ([], ["--run", "random", "--export", "x.png"]):
        result = dapplix(*args, program=alone, cwd=folder)
        check(f"alone {args}: one line naming both places looked, status 1", result.returncode == 1
              and result.stderr == f"dapplix: cannot start the window program: neither '{folder}/dapplix-window' "
              f"nor '{os.path.dirname(folder)}/libexec/dapplix/dapplix-window' exists\n",
              f"{result.returncode}: {result.stderr}")
    check("alone: no picture", not os.path.exists(os.path.join(folder, "x.png")), os.listdir(folder))
    shutil.rmtree(folder)


def answers_with_few_descriptors():
    """--help, --version and a bad line load no font, no Qt: a dozen descriptors are enough."""
    for args, status in ((["--version"], 0), (["--help"], 0), (["--colour"], 2)):
        result = dapplix(*args, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (12, 12)))
        check(f"ulimit -n 12 {args}: status {status}", result.returncode == status and
              (result.stdout if status == 0 else result.stderr) != "", f"{result.returncode}: {result.stderr}")


def loads_no_qt():
    """The dynamic loader's own record of what --help and --version load: no Qt library."""
    for args in (["--help"], ["--version"], ["--nonsense"]):
        env = environment()
        env["LD_DEBUG"] = "files"
        result = run([DAPPLIX, *args], env=env, capture_output=True, errors="backslashreplace")
        loaded = [line for line in result.stderr.splitlines() if "file=" in line]
        check(f"{args}: the loader's record is there", loaded != [], result.stderr[-300:])
        check(f"{args}: no Qt library loaded", not any("libQt6" in line for line in loaded),
              [line for line in loaded if "libQt6" in line][:3])


def handed_on_options_only():
    """The window program takes long options only as dapplix hands them on."""
    result = run([WINDOW, "--run", "random", "--export", "x.png"], env=environment(), capture_output=True,
                 errors="backslashreplace")
    check("dapplix-window --run: refused, status 2", result.returncode == 2 and one_line(result.stderr)
          and "dapplix" in result.stderr, f"{result.returncode}: {result.stderr}")


FAKE = "#!/bin/sh\necho ran > \"$(dirname \"$0\")/fake-ran\"\n"


def without_proc():
    """Without /proc the window program is still found beside the real file only: a program of that name
    in the current folder (or in ../libexec beside it) never runs."""
    probe = run(["unshare", "-m", "true"], capture_output=True)
    if os.geteuid() != 0 or probe.returncode != 0:
        print("SKIP without_proc: needs root and unshare -m to hide /proc in a private mount namespace "
              f"(uid {os.geteuid()}, unshare: {probe.returncode})")
        return
    root = tempfile.mkdtemp(prefix="dapplix-noproc-")
    here = os.path.join(root, "bin")
    libexec = os.path.join(root, "libexec", "dapplix")
    os.makedirs(here)
    os.makedirs(libexec)
    for folder in (here, libexec):
        with open(os.path.join(folder, "dapplix-window"), "w") as f:
            f.write(FAKE)
        os.chmod(os.path.join(folder, "dapplix-window"), 0o755)
    alone = os.path.join(root, "elsewhere", "bin")
    os.makedirs(alone)
    shutil.copy2(DAPPLIX, alone)
    link = os.path.join(root, "link-to-dapplix")
    os.symlink(DAPPLIX, link)

    def hidden(program, *args):
        """Runs the program where /proc holds only the environment the sanitizers read their options
        from (without a /proc/self/task their leak check cannot run): no /proc/self/exe."""
        script = ('umount -l /proc && mount -t tmpfs none /proc && mkdir /proc/self && '
                  'printf "ASAN_OPTIONS=detect_leaks=0\\000" > /proc/self/environ && exec "$0" "$@"')
        result = run(["unshare", "-m", "sh", "-c", script, program, *args], cwd=here, env=environment(),
                     capture_output=True, errors="backslashreplace")
        # The sanitizers' own notes that they cannot name the executable either.
        result.stderr = "".join(line for line in result.stderr.splitlines(True) if not line.startswith("=="))
        return result

    picture = os.path.join(here, "real.png")
    for name, program in (("by its path", DAPPLIX), ("through a link", link)):
        result = hidden(program, "--run", "random", "--seed", "3", "--export", picture, "--size", "40x30")
        check(f"no /proc, {name}: the real window program draws", result.returncode == 0
              and os.path.exists(picture), f"{result.returncode}: {result.stderr}")
        check(f"no /proc, {name}: the current folder's program never runs",
              not os.path.exists(os.path.join(here, "fake-ran")) and not os.path.exists(
                  os.path.join(libexec, "fake-ran")), os.listdir(here))
        if os.path.exists(picture):
            os.remove(picture)
    result = hidden(os.path.join(alone, "dapplix"), "--run", "random", "--export", picture)
    check("no /proc, no window program beside it: one line naming where it looked, status 1",
          result.returncode == 1 and one_line(result.stderr) and f"'{alone}/dapplix-window'" in result.stderr,
          f"{result.returncode}: {result.stderr}")
    check("no /proc, no window program beside it: nothing else runs",
          not os.path.exists(os.path.join(here, "fake-ran")) and not os.path.exists(os.path.join(libexec, "fake-ran"))
          and not os.path.exists(picture), os.listdir(here))
    result = hidden(os.path.join(alone, "dapplix"), "--help")
    check("no /proc: --help is answered", result.returncode == 0 and "--run" in result.stdout, result.stderr)
    shutil.rmtree(root)


run_each([answers_without_the_window_program, answers_with_few_descriptors, loads_no_qt, handed_on_options_only,
          without_proc])
finish("window_program")
