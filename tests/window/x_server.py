#!/usr/bin/env python3
"""The window on an X server with no other client, as a script that makes screenshots starts it: such
a server resets when its last client leaves (or, started with -terminate, ends), so the program's
question whether the server answers must not leave it without a client before Qt connects. Each
start shows the window and ends with status 0 at File › Exit; nothing else connects to the server
until the program's own connection has stayed."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish, run, start  # noqa: E402
from desktop_session import wait_until  # noqa: E402

DAPPLIX = sys.argv[1]
STARTS = 8  # on one server; a start fell into the reset about once in ten


def x_server(*options):
    """A private Xvfb and its display number."""
    read, write = os.pipe()
    server = start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp", *options],
                   pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as display:
        return server, display.readline().strip()


def clients(number):
    """How many clients the server of display number has, read from the kernel's table of sockets:
    the server's ends of their connections. Asking the server would make a client of its own."""
    path = f"/tmp/.X11-unix/X{number}"
    connected = "03"
    with open("/proc/net/unix") as table:
        return sum(1 for line in table
                   if len(line.split()) == 8 and line.split()[7].lstrip("@") == path and line.split()[5] == connected)


def environment(folder, number):
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE")}
    # No session bus to find, so none is started through the X server either.
    env.update(DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb", HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_RUNTIME_DIR=folder, DBUS_SESSION_BUS_ADDRESS=f"unix:path={folder}/no-bus")
    return env


def starts_and_exits(case, env, number, folder):
    """One start of the window program: its window, then File › Exit from the keyboard."""
    log_path = os.path.join(folder, "stderr")
    with open(log_path, "w") as log:
        program = start([DAPPLIX], env=env, stdout=subprocess.DEVNULL, stderr=log)

    def said():
        with open(log_path) as log:
            return log.read()

    def own_connection():
        if program.poll() is not None:
            return "ended"
        if clients(number) == 0:
            return None
        time.sleep(0.3)  # the question before Qt's connection is over in a few milliseconds
        return clients(number) > 0 and program.poll() is None

    try:
        if not check(f"{case}: the program connects and stays", wait_until(own_connection, case) is True,
                     f"status {program.returncode}: {said()}"):
            return

        def xdotool(*args):
            return run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=20).stdout.split()

        windows = xdotool("search", "--sync", "--onlyvisible", "--classname", "org.dapplix.Dapplix")
        if not check(f"{case}: the window shows", windows, said()):
            return
        xdotool("windowfocus", "--sync", windows[0])
        xdotool("key", "alt+f")
        wait_until(lambda: len(xdotool("search", "--onlyvisible", "--classname", "org.dapplix.Dapplix")) > 1,
                   f"{case}: the File menu")
        xdotool("key", "x")
        check(f"{case}: File › Exit ends it with status 0", program.wait(30) == 0,
              f"status {program.returncode}: {said()}")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def main():
    folder = tempfile.mkdtemp(prefix="dapplix-x-")
    server, number = x_server()
    try:
        for n in range(1, STARTS + 1):
            starts_and_exits(f"start {n} of {STARTS} on one server", environment(folder, number), number, folder)
    finally:
        server.terminate()
        server.wait()
    # A server that ends when its last client leaves ends at once when the question leaves it alone.
    server, number = x_server("-terminate")
    try:
        starts_and_exits("on a server that ends with its last client", environment(folder, number), number, folder)
    finally:
        if server.poll() is None:
            server.terminate()
        server.wait()
    shutil.rmtree(folder, ignore_errors=True)


main()
finish("x_server")
