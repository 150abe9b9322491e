#!/usr/bin/env python3
"""The window under a Wayland compositor (weston, in an X server of the test's own), driven with the
mouse through xdotool and read over AT-SPI: start, both demonstrations, a dialog, the tool bar
floated, moved, resized and docked by dragging, and Exit. A Wayland client learns nothing of where
its windows are, so where they are on the screen is read from the screen's pixels."""
import os
import re
import sys
import time
import traceback

from Xlib import X, display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish  # noqa: E402
from desktop_session import Session, accessible_program, find_accessible as find, wait_until  # noqa: E402

DAPPLIX = sys.argv[1]
CAPTION = (0x30, 0x8C, 0xC6)  # the floating bar's caption: the style's highlight colour
PICTURE_TOP = (0x09, 0x50, 0xA8)  # the top band of the picture's background


class Screen:
    """The X server's pixels, in which weston shows its output."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        root = self.display.screen().root
        geometry = root.get_geometry()
        self.root, self.width, self.height = root, geometry.width, geometry.height

    def bounds(self, rgb):
        """The smallest rectangle (left, top, right, bottom) holding every pixel of colour rgb."""
        image = self.root.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xFFFFFFFF).data
        pixel = bytes((rgb[2], rgb[1], rgb[0]))  # 32 bits a pixel: blue, green, red, unused
        stride = self.width * 4
        left = top = right = bottom = None
        for y in range(self.height):
            row = image[y * stride:(y + 1) * stride]
            at = row.find(pixel)
            while at >= 0 and at % 4:
                at = row.find(pixel, at + 1)
            if at < 0:
                continue
            last = row.rfind(pixel)
            while last % 4:
                last = row.rfind(pixel, 0, last)
            left = at // 4 if left is None else min(left, at // 4)
            right = last // 4 if right is None else max(right, last // 4)
            top = y if top is None else top
            bottom = y
        return None if left is None else (left, top, right, bottom)


class ProtocolLog:
    """The program's side of the Wayland protocol (WAYLAND_DEBUG=client on its standard error): what
    weston told the program and what it asked, so that each step of a drag waits until the program
    or the compositor has taken the one before."""

    POINTER = r"wl_pointer@\d+\."
    ACKNOWLEDGED = r" -> xdg_surface@\d+\.ack_configure\("  # the program took a new size
    # ... and showed it: weston places a window resized by its left edge by the size it was shown at.
    SHOWN = ACKNOWLEDGED + r"[^\n]*\n(?:[^\n]*\n)*?\[ *[\d.]+\]  -> wl_surface@\d+\.commit\("

    def __init__(self, path):
        self.path = path
        self.start = 0

    def mark(self):
        """Later waits look at what comes after this."""
        self.start = os.path.getsize(self.path)

    def wait(self, pattern, what):
        """Waits for a line matching pattern (after its time stamp, milliseconds padded to seven
        digits) since the mark."""
        line = re.compile(r"^\[ *[\d.]+\] (?:" + pattern + ")", re.MULTILINE)

        def arrived():
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.start)
                return line.search(log.read())
        wait_until(arrived, what)


def main():
    with Session(wayland=True) as session:
        os.environ.update(session.env)
        import pyatspi  # reads the session bus from the environment when it is imported

        # Under C the floating bar is named by the platform's English word for a tool bar.
        session.env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", WAYLAND_DEBUG="client", LANG="C.UTF-8",
                           LC_ALL="C.UTF-8")
        said = os.path.join(session.root, "stderr")
        with open(said, "w") as stderr:
            program = session.start([DAPPLIX], stderr=stderr)
        screen = Screen(session.env["DISPLAY"])

        app = wait_until(lambda: accessible_program(pyatspi.Registry.getDesktop(0), program.pid),
                         "the program on the accessibility bus")

        def showing(acc):
            return acc.getState().contains(pyatspi.STATE_SHOWING)

        def extents(acc):  # in the window's own coordinates, all a Wayland client knows
            box = acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            return box.x, box.y, box.width, box.height

        def command(menu, item):
            popup = find(app, pyatspi.ROLE_POPUP_MENU, menu)
            find(popup, pyatspi.ROLE_MENU_ITEM, item).queryAction().doAction(0)

        frame = wait_until(lambda: find(app, pyatspi.ROLE_FRAME), "the main window")
        picture = wait_until(lambda: find(frame, pyatspi.ROLE_IMAGE), "the picture")
        bar = find(frame, pyatspi.ROLE_TOOL_BAR)
        wait_until(lambda: showing(picture) and showing(bar), "the window shown")

        for item, sentence in (("测试随机数分布", "卡方"), ("拉斯维加斯算法着色", "平均尝试次数")):
            command("任务", item)
            wait_until(lambda: sentence in picture.description, f"the picture after {item}")

        command("帮助", "关于 Dapplix")
        dialog = wait_until(lambda: find(app, pyatspi.ROLE_DIALOG), "the About box")
        find(dialog, pyatspi.ROLE_PUSH_BUTTON, "确定").queryAction().doAction(0)
        wait_until(lambda: find(app, pyatspi.ROLE_DIALOG) is None, "the About box to close")

        # Where the window's contents begin on the screen: the picture's top band lies one pixel
        # inside the view's edge.
        band = wait_until(lambda: screen.bounds(PICTURE_TOP), "the picture on the screen")
        view_x, view_y, view_w, view_h = extents(picture)
        origin = (band[0] - view_x - 1, band[1] - view_y - 1)

        def on_screen(x, y):
            return origin[0] + x, origin[1] + y

        protocol = ProtocolLog(said)

        def point_at(x, y):
            protocol.mark()
            session.xdotool("mousemove", x, y)
            protocol.wait(protocol.POINTER + r"(?:enter|motion)\(", f"the pointer at {x},{y}")

        def drag(start, end, grab=None, steps=8):
            """Presses at start, moves to end and lets go. The program follows the pointer itself,
            or, with grab "move" or "resize", asks weston on the press to move or resize its window,
            and weston takes the pointer from it (and, resizing, gives it a new size at each step)."""
            # The pointer leaves weston's output and comes back, so that weston follows it.
            session.xdotool("mousemove", screen.width - 2, screen.height - 2)
            point_at(*start)
            protocol.mark()
            session.xdotool("mousedown", 1)
            if grab:
                protocol.wait(protocol.POINTER + r"leave\(", f"weston taking the pointer to {grab} the window")
            else:
                protocol.wait(protocol.POINTER + r"button\([^)]*, 1\)", "the press")
            for i in range(1, steps + 1):
                step = (start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
                if grab is None:
                    point_at(*step)
                    continue
                protocol.mark()
                session.xdotool("mousemove", *step)
                if grab == "resize":
                    protocol.wait(protocol.SHOWN, f"the window's size at {step}")
            session.xdotool("mouseup", 1)

        def floating():
            for window in app:
                if window is not None and window.name == "Toolbar" and showing(window):
                    return window
            return None

        def changed_from(before, what, expected=lambda bounds: True):
            """The caption's place once it has left before, stopped moving and is as expected: on a
            busy machine the compositor may show a size on the way for a while. The last place it
            stopped at, if it never is."""
            last = [before]

            def settled():
                first = screen.bounds(CAPTION)
                time.sleep(0.2)
                if not first or first == before or first != screen.bounds(CAPTION):
                    return None
                last[0] = first
                return first if expected(first) else None
            try:
                return wait_until(settled, what)
            except TimeoutError:
                return last[0]

        # Float: the docked bar taken by its grip and let go over the picture.
        bar_x, bar_y, bar_w, bar_h = extents(bar)
        drag(on_screen(bar_x + 3, bar_y + bar_h // 2), on_screen(view_x + view_w // 2, view_y + view_h // 2))
        wait_until(floating, "the bar floating")
        check("floated: the docked bar is gone", not showing(bar))
        caption = changed_from(None, "the floating caption on the screen")

        # Move: the caption dragged; the compositor moves the frame with the mouse.
        start = ((caption[0] + caption[2]) // 2, (caption[1] + caption[3]) // 2)
        drag(start, (start[0] - 120, start[1] + 80), grab="move")

        def moved_with_the_mouse(bounds):
            return abs(bounds[0] - caption[0] + 120) <= 3 and abs(bounds[1] - caption[1] - 80) <= 3
        moved = changed_from(caption, "the floating bar moved", moved_with_the_mouse)
        check("moved with the mouse", moved_with_the_mouse(moved), f"{caption} -> {moved}")

        # Resize: the left edge dragged outwards widens the frame to the left.
        edge = (moved[0] - 3, moved[3] + 8)
        drag(edge, (edge[0] - 60, edge[1]), grab="resize")

        def widened_to_the_left(bounds):
            return abs(bounds[0] - (moved[0] - 60)) <= 3 and abs(bounds[2] - moved[2]) <= 1
        wider = changed_from(moved, "the floating bar resized", widened_to_the_left)
        check("widened to the left", widened_to_the_left(wider), f"{moved} -> {wider}")

        # Dock: a double click on the caption docks the bar where it was; dragged by its grip to the
        # picture's left edge, it docks there.
        point_at((wider[0] + wider[2]) // 2, (wider[1] + wider[3]) // 2)
        session.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        wait_until(lambda: showing(bar) and not floating(), "the bar docked again")
        bar_x, bar_y, bar_w, bar_h = extents(bar)
        view_x, view_y, view_w, view_h = extents(picture)
        drag(on_screen(bar_x + 3, bar_y + bar_h // 2), on_screen(view_x + 3, view_y + view_h // 2))
        wait_until(lambda: (lambda e: e[3] > e[2])(extents(bar)), "the bar docked on the left")
        check("docked, not floating", showing(bar) and not floating())

        command("文件", "退出")
        status = program.wait(20)
        with open(said, encoding="utf-8", errors="replace") as stderr:
            text = stderr.read()
        messages = [line for line in text.splitlines() if not line.startswith("[")]  # not the protocol
        check("Exit ends the program", status == 0, f"status {status}: {messages[-20:]}")
        check("the window's app id is the desktop entry's name", 'set_app_id("org.dapplix.Dapplix")' in text)
        check("no mouse grab refused", "grabbing the mouse" not in text,
              [line for line in text.splitlines() if "grabbing" in line][:2])


try:
    main()
except Exception:  # a step that never came stops the run
    traceback.print_exc()
    check("the run stopped", False)
finish("wayland_window")
