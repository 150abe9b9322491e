#!/usr/bin/env python3
"""The window as a screen reader reads it over AT-SPI: the program runs in a private X server with
a private session bus and accessibility bus, and the tree is read with pyatspi. Names, roles and
states of the menus, bars and panes; commands' keys; the picture's name and description after
each demonstration; a dialog opened by an action that answers at once."""
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish  # noqa: E402
from desktop_session import Session, accessible_program, find_accessible as find, wait_until  # noqa: E402

DAPPLIX = sys.argv[1]


def main():
    with Session() as session:
        os.environ.update(session.env)
        import pyatspi  # reads the session bus from the environment when it is imported

        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The platform's own names (the bars', the size grip's) follow the language: English under C.
        session.env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # On one core the whole period's walk takes long enough for its progress to be read.
        core = min(os.sched_getaffinity(0))
        program = session.start([DAPPLIX], preexec_fn=lambda: os.sched_setaffinity(0, {core}))
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_until(lambda: accessible_program(desktop, program.pid), "the program on the accessibility bus")
        check("application name", app.name == "Dapplix", repr(app.name))
        # The desktop ties the window to its entry, StartupWMClass=org.dapplix.Dapplix.
        windows = session.xdotool("search", "--classname", "org.dapplix.Dapplix").split()
        check("the window's WM_CLASS names the desktop entry", windows, "no window of that class")

        def states(acc):
            return acc.getState()

        frame = wait_until(lambda: find(app, pyatspi.ROLE_FRAME), "the main window")
        menu_bar = find(frame, pyatspi.ROLE_MENU_BAR)
        check("menu bar is named", menu_bar is not None and menu_bar.name == "Menu Bar",
              menu_bar.name if menu_bar else "no menu bar")
        tool_bar = find(frame, pyatspi.ROLE_TOOL_BAR)
        check("tool bar is named", tool_bar is not None and tool_bar.name == "Toolbar",
              tool_bar.name if tool_bar else "no tool bar")
        status_bar = find(frame, pyatspi.ROLE_STATUS_BAR)
        check("status bar is named", status_bar is not None and status_bar.name == "Status Bar",
              status_bar.name if status_bar else "no status bar")

        # Every control of the bars has a name; what is no control has no place in the tree.
        for bar in (tool_bar, status_bar):
            for child in bar or []:
                showing = states(child).contains(pyatspi.STATE_SHOWING)
                # A label is named by the text it shows, none while it shows nothing.
                check("bar parts are named", not showing or child.name
                      or child.getRole() in (pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_LABEL),
                      f"{child.getRoleName()} in {bar.name}")
                check("bar parts have a role", child.getRole() != pyatspi.ROLE_UNKNOWN, f"{child.name}")
        grip = find(status_bar, pyatspi.ROLE_UNKNOWN) if status_bar else None
        check("size grip has a role", grip is None, grip.name if grip else "")

        # A lock indicator is named by what it shows: nothing while its lock is off.
        for name in ("CAP", "NUM", "SCRL"):
            check(f"no {name} pane while its lock is off", find(status_bar, pyatspi.ROLE_LABEL, name) is None)
        session.xdotool("key", "Caps_Lock")
        wait_until(lambda: find(status_bar, pyatspi.ROLE_LABEL, "CAP"), "the CAP pane once Caps Lock is on")
        session.xdotool("key", "Caps_Lock")
        wait_until(lambda: find(status_bar, pyatspi.ROLE_LABEL, "CAP") is None, "no CAP pane once Caps Lock is off")

        # Menu items: plain names; the key binding in AT-SPI's three slots, the mnemonic, the path and
        # the accelerator, which only a command with a key has; state right before any menu opens.
        cases = [
            ("文件", "新建", "N;;Ctrl+N", True),
            ("文件", "打开", "O;;Ctrl+O", True),
            ("文件", "另存为", "A;;", True),
            ("文件", "打印预览", "V;;", True),
            ("文件", "退出", "X;;", True),
            ("编辑", "撤消", "U;;Ctrl+Z", False),
            ("编辑", "复制", "C;;Ctrl+C", False),
            ("任务", "测试随机数分布", "", True),
            ("帮助", "关于 Dapplix", "A;;", True),
        ]
        for menu_name, item_name, key, enabled in cases:
            menu = find(menu_bar, pyatspi.ROLE_POPUP_MENU, menu_name)
            item = find(menu, pyatspi.ROLE_MENU_ITEM, item_name) if menu else None
            check(f"menu item {item_name}", item is not None, f"not found in {menu_name}")
            if item is None:
                continue
            action = item.queryAction()
            binding = action.getKeyBinding(0)
            check(f"{item_name}'s key", binding == key, repr(binding))
            check(f"{item_name} enabled", states(item).contains(pyatspi.STATE_ENABLED) == enabled,
                  "enabled" if not enabled else "disabled")

        button = find(tool_bar, pyatspi.ROLE_PUSH_BUTTON, "新建") if tool_bar else None
        check("tool button named by its command", button is not None,
              [c.name for c in tool_bar] if tool_bar else "")
        check("tool button described by its prompt", button is not None and button.description == "创建新文档",
              repr(button.description) if button else "")

        # The File menu holds the recent files it shows (none yet: the placeholder), no empty slots.
        file_menu = find(menu_bar, pyatspi.ROLE_POPUP_MENU, "文件")
        items = [item.name for item in file_menu if item.getRole() == pyatspi.ROLE_MENU_ITEM]
        check("no unnamed items in the File menu", all(items) and "最近的文件" in items, repr(items))

        tasks = find(menu_bar, pyatspi.ROLE_POPUP_MENU, "任务")

        # The picture says what it shows after each demonstration.
        picture = find(frame, pyatspi.ROLE_IMAGE)
        check("the picture is an image", picture is not None, "no image")
        for item_name, caption, sentence in (("测试随机数分布", "分布", "卡方"),
                                             ("拉斯维加斯算法着色", "拉斯维加斯", "平均尝试次数")):
            item = find(tasks, pyatspi.ROLE_MENU_ITEM, item_name)
            item.queryAction().doAction(0)
            wait_until(lambda: sentence in picture.description, f"the picture after {item_name}")
            check(f"picture name after {item_name}", caption in picture.name, repr(picture.name))
        check("the picture can take the focus", states(picture).contains(pyatspi.STATE_FOCUSABLE), "not focusable")

        # While the whole period is tested its item is checked and cannot be chosen again, and the
        # status bar holds its progress as a progress bar with a value.
        whole_period = find(tasks, pyatspi.ROLE_MENU_ITEM, "测试整个周期")
        whole_period.queryAction().doAction(0)
        progress = wait_until(lambda: find(status_bar, pyatspi.ROLE_PROGRESS_BAR), "the whole period's progress")
        check("the progress is named", progress.name == "测试整个周期", repr(progress.name))
        value = progress.queryValue()
        check("the progress has a value out of 100", value.maximumValue == 100
              and 0 <= value.currentValue <= 100, f"{value.currentValue} of {value.maximumValue}")
        running = states(whole_period)
        check("the running item is checked and disabled", running.contains(pyatspi.STATE_CHECKED)
              and not running.contains(pyatspi.STATE_ENABLED), [pyatspi.stateToString(s) for s in running.getStates()])
        wait_until(lambda: "p值" in picture.description, "the verdict")
        check("no progress once the verdict is shown", find(status_bar, pyatspi.ROLE_PROGRESS_BAR) is None)

        # A command that opens a dialog answers at once; the dialog then comes up.
        about = find(find(menu_bar, pyatspi.ROLE_POPUP_MENU, "帮助"), pyatspi.ROLE_MENU_ITEM, "关于 Dapplix")
        started = time.monotonic()
        about.queryAction().doAction(0)
        check("the About action answers at once", time.monotonic() - started < 2,
              f"{time.monotonic() - started:.1f} s")
        dialog = wait_until(lambda: find(app, pyatspi.ROLE_DIALOG), "the About box")
        check("the About box is named", dialog.name == "关于 Dapplix", repr(dialog.name))
        check("the About box is modal", states(dialog).contains(pyatspi.STATE_MODAL), "not modal")
        icon = find(dialog, pyatspi.ROLE_IMAGE, "Dapplix")
        check("the About box's icon is named", icon is not None, [c.name for c in dialog])
        ok = find(dialog, pyatspi.ROLE_PUSH_BUTTON, "确定")
        ok.queryAction().doAction(0)
        wait_until(lambda: find(app, pyatspi.ROLE_DIALOG) is None, "the About box to close")

        # So does a tool-bar button that opens a dialog.
        about_button = find(tool_bar, pyatspi.ROLE_PUSH_BUTTON, "关于 Dapplix")
        started = time.monotonic()
        about_button.queryAction().doAction(0)
        check("the About button answers at once", time.monotonic() - started < 2,
              f"{time.monotonic() - started:.1f} s")
        dialog = wait_until(lambda: find(app, pyatspi.ROLE_DIALOG), "the About box from the tool bar")
        find(dialog, pyatspi.ROLE_PUSH_BUTTON, "确定").queryAction().doAction(0)
        wait_until(lambda: find(app, pyatspi.ROLE_DIALOG) is None, "the About box to close")

        # File › Exit ends the program as the user would.
        exit_item = find(find(menu_bar, pyatspi.ROLE_POPUP_MENU, "文件"), pyatspi.ROLE_MENU_ITEM, "退出")
        exit_item.queryAction().doAction(0)
        check("Exit ends the program", program.wait(20) == 0, f"status {program.returncode}")


try:
    main()
except Exception:  # a part of the tree that is missing stops the reading
    traceback.print_exc()
    check("the reading stopped", False)
finish("screen_reader")
