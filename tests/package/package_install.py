#!/usr/bin/env python3
"""Installs the Debian package with apt-get into a throwaway copy of this machine and uses it there
as a user would, then removes it and looks for anything left behind.

The copy is an overlay of the machine's own root in a private mount namespace: the packages the
program needs are already there, every change lands in a temporary folder, the machine's own /usr
is never written, and the source and build trees are hidden, so what runs is what the package
installed."""
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile

from built_package import build_package
from checks import check, finish, run, start

SOURCE, VERSION, BUILT_DAPPLIX = sys.argv[1], sys.argv[2], sys.argv[3]
CLONE_NEWNS = 0x00020000
SKIPPED = 77
LATTICE_MODULE = "/usr/libexec/dapplix/dapplix-lattice.so"
PACKAGE_FILES = ("/usr/bin/dapplix", "/usr/libexec/dapplix/dapplix-window", LATTICE_MODULE,
                 "/usr/share/applications/org.dapplix.Dapplix.desktop",
                 "/usr/share/metainfo/org.dapplix.Dapplix.metainfo.xml",
                 "/usr/share/man/man1/dapplix.1.gz", "/usr/share/icons/hicolor/48x48/apps/dapplix.png",
                 "/usr/share/doc/dapplix/copyright")
STATE_FOLDERS = ("var/lib/dpkg", "var/lib/apt", "var/cache", "var/log")  # apt's and dpkg's own records


def skip(reason):
    print(f"SKIP package install: {reason}")
    sys.exit(SKIPPED)


class ThrowawayRoot:
    """The machine's root seen through an overlay whose changes go to a temporary folder."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="dapplix-install-")
        self.changes = os.path.join(self.folder, "changes")
        self.root = os.path.join(self.folder, "root")
        for name in ("changes", "work", "root"):
            os.mkdir(os.path.join(self.folder, name))

    def mount(self):
        """Mounts the overlay and what a system needs inside it; False where this is not allowed."""
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.unshare(CLONE_NEWNS) != 0:
            return False
        steps = [["mount", "--make-rprivate", "/"],
                 ["mount", "-t", "overlay", "overlay", "-o",
                  f"lowerdir=/,upperdir={self.changes},workdir={os.path.join(self.folder, 'work')}", self.root],
                 ["mount", "--rbind", "/dev", f"{self.root}/dev"],
                 ["mount", "-t", "proc", "proc", f"{self.root}/proc"],
                 ["mount", "--rbind", "/sys", f"{self.root}/sys"],
                 ["mount", "-t", "tmpfs", "tmpfs", f"{self.root}/tmp"],
                 ["mount", "-t", "tmpfs", "tmpfs", f"{self.root}/run"]]
        if not all(run(step, capture_output=True).returncode == 0 for step in steps):
            return False
        hidden = self.path(SOURCE)
        return not os.path.isdir(hidden) or run(["mount", "-t", "tmpfs", "tmpfs", hidden]).returncode == 0

    def path(self, inside):
        return os.path.join(self.root, inside.lstrip("/"))

    @staticmethod
    def environment(extra):
        """A plain root's environment with a home of its own, no spooler and no display."""
        return {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "HOME": "/tmp/home",
                "LANG": "C.UTF-8", "DEBIAN_FRONTEND": "noninteractive",
                "CUPS_SERVER": "/nonexistent/dapplix-tests/cups.sock", "QT_QPA_PLATFORM": "offscreen", **extra}

    def run(self, command, env=None, **options):
        """Runs command inside the root and waits for it."""
        return run(["chroot", self.root, *command], env=self.environment(env or {}), cwd=self.root,
                   capture_output=True, text=True, **options)

    def start(self, command, env=None, **options):
        """Starts command inside the root."""
        return start(["chroot", self.root, *command], env=self.environment(env or {}), cwd=self.root, **options)

    def left_behind(self):
        """What installing and removing changed outside apt's and dpkg's own records: files that the
        machine did not have, and rebuilt caches (of icons, of desktop entries) that still name the program."""
        found = []
        for folder, _, files in os.walk(self.changes):
            relative = os.path.relpath(folder, self.changes)
            if relative.startswith(STATE_FOLDERS + ("tmp", "run")):
                continue
            for name in files:
                path = os.path.join(relative, name)
                with open(os.path.join(folder, name), "rb") as f:
                    names_program = b"dapplix" in f.read()
                if not os.path.lexists(os.path.join("/", path)) or names_program:
                    found.append(path)
        return found

    def remove(self):
        run(["umount", "--recursive", "--lazy", self.root], capture_output=True)
        shutil.rmtree(self.folder, ignore_errors=True)


def parsed(text):
    """The JSON object text holds, or {} where it holds none."""
    try:
        value = json.loads(text)
    except ValueError:
        return {}
    return value if isinstance(value, dict) else {}


def check_headless(root):
    said = root.run(["dapplix", "--version"])
    check("--version", said.returncode == 0 and VERSION in said.stdout, said)
    line = ["--run", "random", "--seed", "0", "--json"]
    installed = root.run(["dapplix", *line])
    built = run([BUILT_DAPPLIX, *line], capture_output=True, text=True)
    check("a run prints what the built program prints", installed.returncode == 0 and
          installed.stdout == built.stdout and len(parsed(installed.stdout).get("data", [])) == 200, installed)
    summary = root.run(["dapplix", "--run", "lasvegas", "--seed", "0..19", "--jobs", "2", "--summary"])
    check("a sweep of 20 seeds", summary.returncode == 0 and
          parsed(summary.stdout).get("lasVegas", {}).get("seeds") == 20, summary)
    lattice = ["--run", "lattice", "--seed", "0", "--json"]
    installed = root.run(["dapplix", *lattice])
    built = run([BUILT_DAPPLIX, *lattice], capture_output=True, text=True)
    check("the lattice, computed by the installed module, prints what the built program prints",
          installed.returncode == 0 and installed.stdout == built.stdout and parsed(installed.stdout), installed)


def check_missing_module(root):
    """A broken installation without the lattice's module: the lattice fails with one line, the rest runs."""
    module = root.path(LATTICE_MODULE)
    os.rename(module, module + ".away")
    try:
        lattice = root.run(["dapplix", "--run", "lattice", "--seed", "0", "--json"])
        random = root.run(["dapplix", "--run", "random", "--seed", "0", "--json"])
    finally:
        os.rename(module + ".away", module)
    check("without the module the lattice ends with status 2 and one line",
          lattice.returncode == 2 and lattice.stdout == "" and lattice.stderr.count("\n") == 1
          and lattice.stderr.startswith("dapplix: cannot load the lattice's computations: dapplix-lattice.so"),
          lattice)
    check("without the module the other demonstrations run", random.returncode == 0 and parsed(random.stdout), random)


def png_size(path):
    """(width, height) of the PNG file at path, or None where there is none."""
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def check_window_program(root):
    export = root.run(["dapplix", "--run", "lasvegas", "--seed", "3", "--export", "/tmp/colouring.png",
                       "--size", "320x200"])
    check("an export through the window program",
          export.returncode == 0 and png_size(root.path("/tmp/colouring.png")) == (320, 200), export)
    lattice = root.run(["dapplix", "--run", "lattice", "--seed", "3", "--export", "/tmp/lattice.png",
                        "--size", "320x200"])
    check("the window program finds the lattice's module",
          lattice.returncode == 0 and png_size(root.path("/tmp/lattice.png")) == (320, 200), lattice)
    document = root.path("/tmp/notes")
    with open(document, "w") as f:
        f.write("a document\n")
    printed = root.run(["dapplix", "/p", "/tmp/notes"])
    pdf = root.path("/tmp/notes.pdf")
    check("printing without a spooler makes a PDF", printed.returncode == 0 and os.path.exists(pdf) and
          open(pdf, "rb").read(5) == b"%PDF-", printed)


def check_window(root):
    """The window on a private X server inside the root, found by its class, as a launcher finds it."""
    xvfb = root.start(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        display = ":" + xvfb.stdout.readline().decode().strip()
        window = root.start(["dapplix"], env={"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"},
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            found = root.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "org.dapplix.Dapplix"],
                             env={"DISPLAY": display}, timeout=30)
            check("the window opens", found.returncode == 0 and found.stdout.strip() != "",
                  f"{found.stderr} {window.poll()}")
        finally:
            stop(window)
    finally:
        stop(xvfb)


def stop(process):
    """Ends a process started inside the root: asked first, killed if it does not end."""
    process.terminate()
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def check_menu_entry(root):
    entry = root.run(["desktop-file-validate", "/usr/share/applications/org.dapplix.Dapplix.desktop"])
    check("menu entry is valid where installed", entry.returncode == 0, entry)
    found = root.run(["sh", "-c", "command -v dapplix"])
    check("the entry's command is on the PATH", found.stdout.strip() == "/usr/bin/dapplix", found)
    manual = root.run(["man", "-w", "dapplix"])
    check("man finds the manual page", manual.stdout.strip() == "/usr/share/man/man1/dapplix.1.gz", manual)


def main():
    if os.geteuid() != 0:
        skip("needs root, to mount the throwaway root and run apt-get in it")
    deb, said = build_package(SOURCE)
    if not check("package.sh makes the package", deb is not None, said):
        finish("package install")
    root = ThrowawayRoot()
    try:
        if not root.mount():
            skip("this machine does not allow a private overlay mount (unshare and mount as root)")
        source_inside = root.path(SOURCE)
        check("no source or build tree inside", not os.path.isdir(source_inside) or not os.listdir(source_inside))
        shutil.copy(deb, root.path("/tmp/dapplix.deb"))
        os.mkdir(root.path("/tmp/home"))
        # Everything the package depends on is on this machine, so apt installs it alone and fetches nothing.
        plan = root.run(["apt-get", "install", "--simulate", "/tmp/dapplix.deb"], timeout=300)
        extra = [line.split()[1] for line in plan.stdout.splitlines() if line.startswith("Inst ")]
        if not check("apt-get needs nothing else", extra == ["dapplix"], f"{extra} {plan.stderr}"):
            finish("package install")
        installed = root.run(["apt-get", "install", "-y", "/tmp/dapplix.deb"], timeout=300)
        if not check("apt-get install", installed.returncode == 0, installed.stdout[-2000:] + installed.stderr):
            finish("package install")
        for path in PACKAGE_FILES:
            check(f"installed {path}", os.path.isfile(root.path(path)))
        check_headless(root)
        check_missing_module(root)
        check_window_program(root)
        check_window(root)
        check_menu_entry(root)

        removed = root.run(["apt-get", "remove", "-y", "dapplix"], timeout=300)
        check("apt-get remove", removed.returncode == 0, removed.stdout[-2000:] + removed.stderr)
        status = root.run(["dpkg-query", "-W", "-f", "${Status}", "dapplix"])
        check("dpkg keeps no record of it", status.stdout in ("", "unknown ok not-installed"), status)
        gone = [p for p in (*PACKAGE_FILES, "/usr/libexec/dapplix", "/usr/share/doc/dapplix")
                if os.path.lexists(root.path(p))]
        check("removal takes the program's files and folders", not gone, gone)
        left = root.left_behind()
        check("removal leaves no file behind", not left, left)
    finally:
        root.remove()
    finish("package install")


main()
