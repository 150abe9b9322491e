#!/usr/bin/env python3
"""The window in the user's language, read over AT-SPI in a private X server with private buses:
under zh_CN.UTF-8 the title, the program's and Qt's dialogs and the platform's messages are
Chinese, with no Latin word but the few a Chinese desktop shows too; under C they read in English,
whatever LANGUAGE says, and elsewhere LANGUAGE's first language comes before the locale's. With DAPPLIX_SCREENSHOTS set to a folder, a picture of the screen with each dialog open
is kept there."""
import os
import re
import sys
import tempfile
import traceback
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish, run, start  # noqa: E402
from desktop_session import Session, accessible_program, find_accessible as find, wait_until  # noqa: E402

DAPPLIX = sys.argv[1]
SHOTS = os.environ.get("DAPPLIX_SCREENSHOTS")

# Latin a Chinese desktop shows as well: the program's name, formats and the papers' own names, Qt's
# measurement units, key names, and file names.
ALLOWED = re.compile(r"\b(Dapplix|PDF|PostScript|A\d+|B\d+|C\d+|DL|ANSI|JIS|ISO|Letter|Legal|Executive|Tabloid|"
                     r"Ledger|mm|pt|in|Ctrl|Alt|Shift)\b|\S*/\S*")
LATIN = re.compile(r"[A-Za-z]{2,}")

# Where each dialog is opened in the menus, and a word its Chinese reading has.
DIALOGS = [
    ("文件", "打开", "取消"),
    ("文件", "另存为", "保存"),
    ("文件", "打印设置", "纸张"),
    ("文件", "打印预览", "适应宽度"),
    ("文件", "打印", "打印机"),
    ("帮助", "关于 Dapplix", "确定"),
]


def zh_cn_locale(folder):
    """Environment entries for zh_CN.UTF-8: the system's where it is installed, else one made
    into folder with localedef (the locales package), which needs no privilege."""
    listed = run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    if "zh_cn.utf8" in listed:
        return {}
    made = run(["localedef", "-i", "zh_CN", "-f", "UTF-8", os.path.join(folder, "zh_CN.UTF-8")],
               capture_output=True, text=True)
    check("the zh_CN.UTF-8 locale can be made", os.path.isdir(os.path.join(folder, "zh_CN.UTF-8")), made.stderr)
    return {"LOCPATH": folder}


def texts(acc):
    """The names and descriptions of acc and everything below it."""
    found = [acc.name, acc.description]
    for child in acc:
        if child is not None:
            found += texts(child)
    return [text for text in found if text]


def texts_below(acc, role):
    """Everything below acc with that role."""
    found = []
    for child in acc:
        if child is not None:
            found += ([child] if child.getRole() == role else []) + texts_below(child, role)
    return found


def foreign(words):
    """The Latin words of words that a Chinese user would not meet on a Chinese desktop."""
    return sorted({word for text in words for word in LATIN.findall(ALLOWED.sub("", text))})


def screenshot(session, name):
    if not SHOTS:
        return
    from Xlib import X, display as xdisplay
    screen = xdisplay.Display(session.env["DISPLAY"]).screen()
    width, height = screen.width_in_pixels, screen.height_in_pixels
    data = screen.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
    rows = b"".join(b"\0" + bytes(b for i in range(y * width * 4, (y + 1) * width * 4, 4)
                                  for b in (data[i + 2], data[i + 1], data[i]))
                    for y in range(height))
    chunk = lambda kind, body: (len(body).to_bytes(4, "big") + kind + body
                                + zlib.crc32(kind + body).to_bytes(4, "big"))
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    with open(os.path.join(SHOTS, name + ".png"), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                  + chunk(b"IEND", b""))


def windows(app):
    return [window for window in app if window is not None]


def read_window(session, language, extra_env, run_checks):
    import pyatspi  # reads the session bus from the environment when it is first imported
    with tempfile.TemporaryDirectory() as work:
        env = dict(session.env, **extra_env, LANG=language, LC_ALL=language, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = start([DAPPLIX], cwd=work, env=env)
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_until(lambda: accessible_program(desktop, program.pid), f"the program under {language}")
        frame = wait_until(lambda: find(app, pyatspi.ROLE_FRAME), "the main window")
        try:
            run_checks(session, app, frame, pyatspi)
        finally:
            program.terminate()
            program.wait(20)
            wait_until(lambda: accessible_program(desktop, program.pid) is None, "the program to leave the bus")


def open_dialog(session, app, frame, pyatspi, menu_name, item_name, word):
    """Opens the dialog of a menu item; the dialog's window once it shows, with word once its
    contents fill in (what it shows else is for the checks to say)."""
    menu_bar = find(frame, pyatspi.ROLE_MENU_BAR)
    item = find(find(menu_bar, pyatspi.ROLE_POPUP_MENU, menu_name), pyatspi.ROLE_MENU_ITEM, item_name)
    before = len(windows(app))
    item.queryAction().doAction(0)
    wait_until(lambda: len(windows(app)) > before, f"the dialog of {item_name}")
    try:
        wait_until(lambda: any(word in text for text in texts(windows(app)[-1])), f"{word} in {item_name}")
    except TimeoutError:
        pass
    return windows(app)[-1]


def close_dialog(session, app, dialog):
    before = len(windows(app))
    session.xdotool("key", "Escape")
    wait_until(lambda: len(windows(app)) < before, f"{dialog.name} to close")


def chinese(session, app, frame, pyatspi):
    check("the title is Chinese", frame.name == "无标题 - Dapplix", repr(frame.name))
    for role, name in ((pyatspi.ROLE_MENU_BAR, "菜单栏"), (pyatspi.ROLE_TOOL_BAR, "工具栏"),
                       (pyatspi.ROLE_STATUS_BAR, "状态栏")):
        bar = find(frame, role)
        check(f"the {name} is named in Chinese", bar is not None and bar.name == name, bar.name if bar else "none")
    screenshot(session, "zh_CN-window")
    for menu_name, item_name, word in DIALOGS:
        dialog = open_dialog(session, app, frame, pyatspi, menu_name, item_name, word)
        screenshot(session, f"zh_CN-{item_name}")
        # The file dialogs show the session's home folder by its name.
        said = [text for text in texts(dialog) if text != os.path.basename(session.home)]
        check(f"{item_name} is read in Chinese", any(word in text for text in said), said)
        check(f"{item_name} has no English", not foreign(said), foreign(said))
        if item_name in ("打开", "另存为"):
            width = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
            window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
            check(f"{item_name} opens no wider than the window", width <= window, f"{width} wide, the window {window}")
        if item_name == "打印":
            # Printed without a spooler, to a file beside the untitled document: the status bar says so.
            buttons = [b for b in texts_below(dialog, pyatspi.ROLE_PUSH_BUTTON) if b.name.startswith("打印")]
            buttons[0].queryAction().doAction(0)
            status_bar = find(frame, pyatspi.ROLE_STATUS_BAR)
            pane = wait_until(lambda: next((p for p in status_bar if p is not None and p.name.startswith("已打印到")),
                                           None), "the status bar's message after printing")
            check("the print's message is Chinese", "无标题.pdf" in pane.name, repr(pane.name))
        else:
            close_dialog(session, app, dialog)


def chinese_title(session, app, frame, pyatspi):
    check("LANGUAGE comes before the locale: the title is Chinese", frame.name == "无标题 - Dapplix", repr(frame.name))


def english(session, app, frame, pyatspi, under="C"):
    check(f"the title is English under {under}", frame.name == "Untitled - Dapplix", repr(frame.name))
    for menu_name, item_name, word in (("文件", "打印设置", "Paper:"), ("文件", "另存为", "Cancel")):
        dialog = open_dialog(session, app, frame, pyatspi, menu_name, item_name, word)
        screenshot(session, f"C-{item_name}")
        said = texts(dialog)
        check(f"{item_name} reads in English under {under}", any(word in text for text in said), said)
        close_dialog(session, app, dialog)


def main():
    with Session() as session, tempfile.TemporaryDirectory() as locales:
        os.environ.update(session.env)
        read_window(session, "zh_CN.UTF-8", zh_cn_locale(locales), chinese)
        read_window(session, "C", {}, english)
        # Under C, LANGUAGE is not read, as by every program that speaks the C library's languages.
        read_window(session, "C", {"LANGUAGE": "zh_CN:en"},
                    lambda *reading: english(*reading, under="C with LANGUAGE=zh_CN:en"))
        read_window(session, "en_US.UTF-8", {"LANGUAGE": "zh_CN:en"}, chinese_title)


try:
    main()
except Exception:  # a part of the tree that is missing stops the reading
    traceback.print_exc()
    check("the reading stopped", False)
finish("translations")
