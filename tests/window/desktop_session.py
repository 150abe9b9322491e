"""A private desktop for one test: an X server of its own (Xvfb), optionally a Wayland compositor
in it (weston), and a private session bus with the accessibility bus. Nothing of the machine's own
display, buses or printers is reached, and every wait is bounded."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

from checks import run, start

WAIT = 20  # seconds any one thing may take to come up


def wait_until(condition, what, timeout=WAIT):
    """Polls condition until it gives a true value, which it returns; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what}: nothing after {timeout} s")
        time.sleep(0.05)


def accessible_program(desktop, pid):
    """The program with that process id on the accessibility bus (pyatspi's desktop), once it shows
    something; else None."""
    for app in desktop:
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def find_accessible(root, role, name=None):
    """The first of root's descendants, breadth first, with that role (and name). A part that goes
    away while the tree is read (a dialog closing) is no longer there to find."""
    from gi.repository import GLib  # pyatspi's own bindings, imported once the session bus is set

    level = [root]
    while level:
        below = []
        for acc in level:
            try:
                for child in acc:
                    if child is None:
                        continue
                    if child.getRole() == role and (name is None or child.name == name):
                        return child
                    below.append(child)
            except GLib.GError:
                continue
        level = below
    return None


class Session:
    """Start it with `with Session(wayland=...) as session:`; session.env is the environment a program
    of the session runs in."""

    def __init__(self, wayland=False, size=(1280, 900)):
        self.wayland = wayland
        self.size = size
        self.processes = []
        self.bus_pid = None
        self.root = tempfile.mkdtemp(prefix="dapplix-desktop-")
        self.runtime = os.path.join(self.root, "runtime")
        self.home = os.path.join(self.root, "home")
        os.mkdir(self.runtime, 0o700)
        os.mkdir(self.home, 0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                                 "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE")}
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_RUNTIME_DIR=self.runtime, CUPS_SERVER=os.path.join(self.root, "no-cups"))

    def __enter__(self):
        try:
            self._start_x()
            self._start_bus()
            if self.wayland:
                self._start_weston()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if self.bus_pid:
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self, args, **options):
        """Starts a program of the session; it is ended with the session."""
        process = start(args, env=self.env, **options)
        self.processes.append(process)
        return process

    def _start_x(self):
        read, write = os.pipe()
        width, height = self.size
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
                   pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as display:
            number = wait_until(display.readline, "Xvfb's display number").strip()
        self.env["DISPLAY"] = f":{number}"

    def _start_bus(self):
        out = run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                  env=self.env, capture_output=True, text=True, timeout=WAIT, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"], self.bus_pid = out[0], int(out[1])
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stderr=subprocess.DEVNULL)
        # A program that starts before the accessibility registry is up is never read: a call
        # starts the registry, and its answer says it is there.
        address = wait_until(self._accessibility_bus, "the accessibility bus")
        wait_until(lambda: "method return" in self._dbus(f"--bus={address}", "--dest=org.a11y.atspi.Registry",
                                                         "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer.Ping"),
                   "the accessibility registry")

    def _dbus(self, *args):
        return run(["dbus-send", "--print-reply", *args], env=self.env, capture_output=True, text=True,
                   timeout=WAIT).stdout

    def _accessibility_bus(self):
        reply = self._dbus("--session", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        return reply.split('"')[1] if '"' in reply else None

    def _start_weston(self):
        socket = "dapplix-test"
        width, height = self.size
        self.start(["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={socket}",
                    f"--width={width - 40}", f"--height={height - 40}", "--idle-time=0",
                    f"--log={os.path.join(self.root, 'weston.log')}"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, socket)), "weston's socket")
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["QT_QPA_PLATFORM"] = "wayland"

    def xdotool(self, *args):
        return run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                   timeout=WAIT).stdout
