#!/usr/bin/env python3
"""Runs `dapplix` with the platform's command-line switches as a user would from a shell without a
display: printing a file to PDF, registering and unregistering, the automation marks and "/dde".
Every run has its own settings folder and home, and no display."""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish, run, run_each, this_part, unprivileged  # noqa: E402
from pictures import gradient_bands, read_png  # noqa: E402

DAPPLIX = sys.argv[1]
ORGANIZATION = "应用程序向导生成的本地应用程序"
CONTENTS = b"a file the program only opens, never reads\n"

class Sandbox:
    """A folder with a home, a settings folder and a document for one run of the program."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="dapplix-cmdline-")
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.root, "config")
        self.work = os.path.join(self.root, "work")
        self.runtime = os.path.join(self.root, "runtime")
        for folder in (self.home, self.config, self.work, self.runtime):
            os.mkdir(folder, 0o700)
        self.document = os.path.join(self.work, "picture notes")
        with open(self.document, "wb") as f:
            f.write(CONTENTS)
        self.settings = os.path.join(self.config, ORGANIZATION, "Dapplix.conf")

    def write_settings(self, text):
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        with open(self.settings, "w", encoding="utf-8") as f:
            f.write(text)

    def run(self, *args, program=DAPPLIX, environment=None, **options):
        """Runs the program on args (str or bytes); environment adds to or, with None values, removes from
        the run's environment. A run that does not end in time gives return code None."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime)
        for key, value in (environment or {}).items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        if "stdout" not in options:
            options["capture_output"] = True
        options.setdefault("cwd", self.work)
        return run([program, *args], env=env, errors="backslashreplace", **options)

    def files_under(self, folder):
        return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)

    def close(self):
        shutil.rmtree(self.root)


def near(a, b, tolerance=12):
    """Whether pixel a is within tolerance of colour b, counting every channel's difference."""
    return int(numpy.abs(numpy.asarray(a, int) - b).sum()) <= tolerance


WHITE = (255, 255, 255)
GRADIENT_TOP = (9, 80, 168)
GRADIENT_BOTTOM = (15, 161, 254)


def gradient_rows(height):
    """The colour of each row of the background gradient of a picture this high."""
    rows = [None] * height
    for top, band_height, colour in gradient_bands(height):
        for y in range(max(top, 0), min(top + band_height, height)):
            rows[y] = colour
    return rows


def check_printed_picture(name, sandbox, pdf):
    """One page; at 1200 dpi (the printer's resolution) the page shows, from the top-left of its
    printable area, the gradient alone, pixel for pixel, on white paper: the picture of a document
    that was opened from a file and ran no demonstration."""
    info = run(["pdfinfo", pdf], capture_output=True, text=True)
    pages = [line.split()[-1] for line in info.stdout.splitlines() if line.startswith("Pages:")]
    check(f"{name}: one page", pages == ["1"], info.stdout + info.stderr)

    page = os.path.join(sandbox.root, "page")
    run(["pdftoppm", "-r", "1200", "-png", "-singlefile", "-x", "0", "-y", "0", "-W", "1000", "-H", "900", pdf, page],
        check=True)
    pixels = read_png(page + ".png").astype(int)
    height, width = pixels.shape[:2]
    inked = (pixels != WHITE).any(axis=2)
    sampled_y, sampled_x = numpy.nonzero(inked[::4, ::4])
    if sampled_x.size == 0:
        check(f"{name}: picture on the page", False, "the page is blank")
        return
    left, top = int(sampled_x.min()) * 4, int(sampled_y.min()) * 4
    while left > 0 and inked[top + 8, left - 1]:
        left -= 1
    while top > 0 and inked[top - 1, left + 8]:
        top -= 1
    right, bottom = left, top
    while right + 1 < width and inked[top + 8, right + 1]:
        right += 1
    while bottom + 1 < height and inked[bottom + 1, left + 8]:
        bottom += 1
    picture_width, picture_height = right - left + 1, bottom - top + 1
    check(f"{name}: picture inside the cropped page", right + 1 < width and bottom + 1 < height and picture_width > 100
          and picture_height > 100, f"{picture_width}x{picture_height} at {left},{top}")
    check(f"{name}: gradient from the top", near(pixels[top, left], GRADIENT_TOP), pixels[top, left])
    check(f"{name}: gradient to the bottom", near(pixels[bottom, left], GRADIENT_BOTTOM), pixels[bottom, left])

    expected = numpy.array(gradient_rows(picture_height))[:, numpy.newaxis, :]
    picture = pixels[top:bottom + 1, left:right + 1]
    differing = numpy.count_nonzero(numpy.abs(picture - expected).sum(axis=2) > 12)
    check(f"{name}: the gradient alone", differing == 0,
          f"{differing} of {picture_width * picture_height} pixels differ")


def print_rows():
    def printed(args):
        name = " ".join(args) + " file"
        sandbox = Sandbox()
        result = sandbox.run(*args, sandbox.document)
        pdf = sandbox.document + ".pdf"
        check(f"{name}: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
        check(f"{name}: says where", pdf in result.stderr, result.stderr)
        check(f"{name}: document untouched", open(sandbox.document, "rb").read() == CONTENTS)
        if os.path.exists(pdf):
            check_printed_picture(name, sandbox, pdf)
        else:
            check(f"{name}: writes file.pdf", False, str(sandbox.files_under(sandbox.work)))
        sandbox.close()

    # Each print has a sandbox of its own: they run side by side.
    with ThreadPoolExecutor() as pool:
        list(pool.map(printed, (["/p"], ["-p"], ["/P"], ["/Embedding", "/p"], ["/Automation", "-p"])))


def failing_print_rows():
    cases = [
        (["/p", "gone"], "gone was not found."),
        (["/pt", "picture notes", "no-such-printer", "driver", "port"], "no-such-printer"),
        (["/p"], "no file"),
        (["/p", "-x.txt"], "-x.txt is not a switch this program knows; to print a file whose name begins with \"-\", "
                           "put -- before it."),
    ]
    for args, message in cases:
        name = " ".join(args)
        sandbox = Sandbox()
        result = sandbox.run(*args)
        check(f"{name}: non-zero exit", result.returncode != 0, result.returncode)
        check(f"{name}: the message on standard error", message in result.stderr, result.stderr)
        check(f"{name}: no PDF", not any(f.endswith(".pdf") for f in sandbox.files_under(sandbox.work)),
              sandbox.files_under(sandbox.work))
        sandbox.close()


def file_rows():
    """A pipe is refused at once; the PDF goes beside the file the kernel opened, and a link at its name
    is replaced, not written through."""
    sandbox = Sandbox()
    pipe = os.path.join(sandbox.work, "pipe")
    os.mkfifo(pipe)
    result = sandbox.run("/p", "pipe")
    check("/p pipe: returns", result.returncode is not None, "waited for a writer")
    check("/p pipe: non-zero exit", result.returncode != 0, result.returncode)
    check("/p pipe: says it cannot open it", "pipe is not a regular file." in result.stderr, result.stderr)
    check("/p pipe: no PDF", sandbox.files_under(sandbox.work) == ["picture notes", "pipe"],
          sandbox.files_under(sandbox.work))
    os.remove(pipe)

    os.makedirs(os.path.join(sandbox.work, "x", "y"))
    os.symlink("x/y", os.path.join(sandbox.work, "hop"))
    shutil.copy(sandbox.document, os.path.join(sandbox.work, "x", "F.txt"))
    result = sandbox.run("/p", "hop/../F.txt")
    pdf = os.path.join(sandbox.work, "x", "F.txt.pdf")
    check("/p hop/../F.txt: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
    check("/p hop/../F.txt: names x/F.txt.pdf", pdf in result.stderr, result.stderr)
    check("/p hop/../F.txt: writes beside the opened file", os.path.isfile(pdf)
          and not os.path.exists(os.path.join(sandbox.work, "F.txt.pdf")), sandbox.files_under(sandbox.work))

    other = os.path.join(sandbox.work, "other")
    with open(other, "wb") as f:
        f.write(b"someone else's")
    os.symlink("other", sandbox.document + ".pdf")
    result = sandbox.run("/p", sandbox.document)
    second = sandbox.document + " (2).pdf"
    check("/p beside a link: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
    check("/p beside a link: the other file untouched", open(other, "rb").read() == b"someone else's")
    check("/p beside a link: the link stays", os.path.islink(sandbox.document + ".pdf"))
    check("/p beside a link: the next free name", f"Printed to {second}" in result.stderr
          and open(second, "rb").read().startswith(b"%PDF"), result.stderr)
    sandbox.close()


def never_replaces_rows():
    """What is at the PDF's name, a file of the user's, a read-only one or a folder, stays as it was:
    the print takes the next free name and says which."""
    for kind in ("file", "read-only file", "folder"):
        sandbox = Sandbox()
        thesis = os.path.join(sandbox.work, "thesis")
        with open(thesis, "wb") as f:
            f.write(b"doc")
        taken = thesis + ".pdf"
        if kind == "folder":
            os.mkdir(taken)
        else:
            with open(taken, "wb") as f:
                f.write(b"IMPORTANT")
            if kind == "read-only file":
                os.chmod(taken, 0o444)
        result = sandbox.run("/p", "thesis")
        name = f"/p thesis beside a {kind}"
        check(f"{name}: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
        check(f"{name}: says the new name", result.stderr == f"Printed to {thesis} (2).pdf\n", result.stderr)
        if kind == "folder":
            check(f"{name}: the folder stays empty", os.listdir(taken) == [])
        else:
            check(f"{name}: the file stays", open(taken, "rb").read() == b"IMPORTANT")
        check(f"{name}: the print is whole", open(thesis + " (2).pdf", "rb").read().rstrip().endswith(b"%%EOF"))
        sandbox.close()


def pdf_name_rows():
    """The PDF goes beside the name given, in a name that fits the longest file name, the first free
    one however many are taken; what cannot be printed is said plainly."""
    long_stem, longest_stem, wide_stem = "b" * 250, "c" * 252, "测" * 84

    def taken(sandbox, count):
        for n in range(1, count + 1):
            open(os.path.join(sandbox.work, "thesis.pdf" if n == 1 else f"thesis ({n}).pdf"), "wb").close()

    cases = [
        # name, prepare (gives the folder to run in), arguments, the PDF's name there or None, message
        ("link", lambda s: os.makedirs(os.path.join(s.work, "here"))
         or os.symlink("../other.txt", os.path.join(s.work, "here", "mine.txt")) or s.work,
         ["/p", "here/mine.txt"], os.path.join("here", "mine.txt.pdf"), None),
        ("250 bytes", lambda s: s.work, ["/p", long_stem], long_stem + ".pdf", None),
        ("250 bytes twice", lambda s: open(os.path.join(s.work, long_stem + ".pdf"), "wb").close() or s.work,
         ["/p", long_stem], long_stem[:247] + " (2).pdf", None),
        ("252 bytes", lambda s: s.work, ["/p", longest_stem], longest_stem[:251] + ".pdf", None),
        ("252 bytes of 3-byte characters", lambda s: s.work, ["/p", wide_stem], wide_stem[:83] + ".pdf", None),
        ("150 names taken", lambda s: taken(s, 150) or s.work, ["/p", "thesis"], "thesis (151).pdf", None),
        ("a folder", lambda s: os.mkdir(os.path.join(s.work, "f")) or s.work, ["/p", "f"], None,
         "dapplix: f is a folder, not a file.\n"),
    ]
    for name, prepare, args, pdf, message in cases:
        sandbox = Sandbox()
        with open(os.path.join(sandbox.work, "other.txt"), "wb") as f:
            f.write(CONTENTS)
        for document in (long_stem, longest_stem, wide_stem, "thesis"):
            shutil.copy(sandbox.document, os.path.join(sandbox.work, document))
        folder = prepare(sandbox)
        before = set(sandbox.files_under(sandbox.work))
        result = sandbox.run(*args, cwd=folder)
        written = sorted(set(sandbox.files_under(sandbox.work)) - before)
        if pdf is None:
            check(f"/p {name}: exit 1", result.returncode == 1, f"{result.returncode}: {result.stderr}")
            check(f"/p {name}: says so plainly", result.stderr == message, result.stderr)
            check(f"/p {name}: writes nothing", written == [], written)
        else:
            expected = os.path.relpath(os.path.join(folder, pdf), sandbox.work)
            check(f"/p {name}: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
            check(f"/p {name}: writes the one file", written == [expected], written)
            check(f"/p {name}: names it", result.stderr == f"Printed to {os.path.join(folder, pdf)}\n",
                  result.stderr)
            check(f"/p {name}: a name that fits", all(len(os.fsencode(part)) <= 255 for part in expected.split("/")))
        sandbox.close()


def deep_current_folder_rows():
    """From a current folder whose name is longer than the system takes in one path, /p prints
    there as --export writes there."""
    sandbox = Sandbox()
    depth = 22  # folders of 200 bytes: over 4400 bytes in all
    here = os.open(sandbox.work, os.O_RDONLY)
    for _ in range(depth):
        os.mkdir("d" * 200, dir_fd=here)
        inner = os.open("d" * 200, os.O_RDONLY, dir_fd=here)
        os.close(here)
        here = inner
    with open(os.open("g.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=here), "wb") as f:
        f.write(CONTENTS)
    for args, written in ((["/p", "g.txt"], "g.txt.pdf"), (["--export", "e.png"], "e.png")):
        result = sandbox.run(*args, preexec_fn=lambda: os.fchdir(here))
        check(f"deep folder {args[0]}: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
        check(f"deep folder {args[0]}: written there", written in os.listdir(here), os.listdir(here))
    os.close(here)
    sandbox.close()


def register_rows():
    for switch in ("/Register", "/Regserver", "-register", "/Embedding /Regserver"):
        for existing in (None, "[Recent%20File%20List]\nFile1=/tmp/kept\n"):
            name = f"{switch} with{'out' if existing is None else ''} settings"
            sandbox = Sandbox()
            if existing is not None:
                sandbox.write_settings(existing)
            result = sandbox.run(*switch.split(), sandbox.document)
            check(f"{name}: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
            check(f"{name}: says nothing", result.stdout == "" and result.stderr == "", result.stdout + result.stderr)
            expected = [] if existing is None else [os.path.join(ORGANIZATION, "Dapplix.conf")]
            check(f"{name}: no settings written", sandbox.files_under(sandbox.config) == expected,
                  sandbox.files_under(sandbox.config))
            if existing is not None:
                check(f"{name}: settings unchanged", open(sandbox.settings, encoding="utf-8").read() == existing)
            check(f"{name}: nothing registered", sandbox.files_under(sandbox.home) == [],
                  sandbox.files_under(sandbox.home))
            sandbox.close()


def unregister_rows():
    for switch, reported in (("/Unregister", True), ("/Unregserver", True), ("-UNREGISTER", True),
                             ("/Unregister /Embedding", False), ("/Embedding /Unregserver", False)):
        sandbox = Sandbox()
        sandbox.write_settings("[Recent%20File%20List]\nFile1=/tmp/old\n\n[Settings]\nPreviewPages=2\n")
        result = sandbox.run(*switch.split())
        check(f"{switch}: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
        check(f"{switch}: settings file removed", not os.path.exists(sandbox.settings))
        check(f"{switch}: nothing written after", sandbox.files_under(sandbox.config) == [],
              sandbox.files_under(sandbox.config))
        said = "settings" in result.stderr and "removed" in result.stderr
        check(f"{switch}: {'reported' if reported else 'not reported'}", said == reported, result.stderr)
        if not reported:
            check(f"{switch}: silent", result.stderr == "", result.stderr)
        sandbox.close()

    sandbox = Sandbox()
    not_a_folder = os.path.join(sandbox.root, "a file")
    open(not_a_folder, "wb").close()
    for where, environment in (("", {}), (" under a file", {"XDG_CONFIG_HOME": not_a_folder})):
        result = sandbox.run("/Unregister", environment=environment)
        check(f"/Unregister without settings{where}: says there were none", result.returncode == 0
              and result.stderr == "dapplix: The program had no settings to remove.\n", result.stderr)
    check("/Unregister without settings: nothing written", sandbox.files_under(sandbox.config) == []
          and os.path.getsize(not_a_folder) == 0, sandbox.files_under(sandbox.config))
    os.makedirs(sandbox.settings)
    result = sandbox.run("/Unregister")
    check("/Unregister with a folder in its place: exit 1 with the reason", result.returncode == 1
          and one_line(result.stderr) and "Is a directory" in result.stderr, f"{result.returncode}: {result.stderr}")
    check("/Unregister with a folder in its place: the folder stays", os.path.isdir(sandbox.settings))
    sandbox.close()


def marks_and_dde_rows():
    """Without a display the window cannot start: the marks and "/dde" change nothing about that."""
    sandbox = Sandbox()
    plain = sandbox.run()
    check("nothing: exit 1", plain.returncode == 1, plain.returncode)
    check("nothing: one line about the graphical session",
          plain.stderr.count("\n") == 1 and "graphical session" in plain.stderr, plain.stderr)
    for args in (["/Embedding"], ["/Automation"], ["-embedding"], ["/dde"], ["/Embedding", "picture notes"]):
        result = sandbox.run(*args)
        name = " ".join(args)
        check(f"{name}: as without it", (result.returncode, result.stderr) == (plain.returncode, plain.stderr),
              f"{result.returncode}: {result.stderr}")
    check("no settings written without a window", sandbox.files_under(sandbox.config) == [],
          sandbox.files_under(sandbox.config))
    sandbox.close()


def long_options_beside_switches():
    sandbox = Sandbox()
    result = sandbox.run("--run", "random", "--json")
    check("--run still runs headless", result.returncode == 0 and json.loads(result.stdout)["mode"] == 1,
          result.stdout[:200] + result.stderr)
    sandbox.close()


def one_line(text):
    return text.endswith("\n") and text.count("\n") == 1 and "\r" not in text and "\x1b" not in text


def names_that_are_not_text_rows():
    """A name that is not UTF-8 is refused: nothing written under it or under another name."""
    bad = b"bad\xff.txt"
    for args in ([bad], [b"/p", bad], [b"-\xff"], [b"/pt", b"picture notes", b"\xffprinter", b"d", b"p"],
                 [b"/Unregister", b"\xe4\xb8"]):
        name = repr(args)
        sandbox = Sandbox()
        with open(os.path.join(os.fsencode(sandbox.work), bad), "wb") as f:
            f.write(CONTENTS)
        sandbox.write_settings("[Settings]\nPreviewPages=2\n")
        before = sandbox.files_under(sandbox.root)
        result = sandbox.run(*args)
        check(f"{name}: exit 2", result.returncode == 2, f"{result.returncode}: {result.stderr}")
        check(f"{name}: one line naming the bytes", one_line(result.stderr) and "\\x" in result.stderr
              and "UTF-8" in result.stderr, result.stderr)
        says = "no printer has" if b"/pt" in args else "cannot open, print or save"
        check(f"{name}: says why for what it names", says in result.stderr, result.stderr)
        after = sandbox.files_under(sandbox.root)
        check(f"{name}: nothing written", after == before, after)
        sandbox.close()


def nobody_to_answer_rows():
    """On a platform where no window is seen, and with a display that cannot be reached, messages go
    to standard error and the commands that need no window still work."""
    unreachable = ":99"
    if os.path.exists("/tmp/.X11-unix/X99"):
        unreachable = None
    environments = [{"QT_QPA_PLATFORM": "offscreen"}, {"QT_QPA_PLATFORM": "minimal"}]
    if unreachable:
        environments.append({"DISPLAY": unreachable})
    for environment in environments:
        where = " ".join(f"{k}={v}" for k, v in environment.items())
        for args, status, message in [
            (["/p", "gone"], 1, "gone was not found."),
            (["/Unregister"], 0, "settings"),
            (["/pt", "picture notes", "no-such-printer", "d", "p"], 1, "no-such-printer"),
        ]:
            name = f"{where} {' '.join(args)}"
            sandbox = Sandbox()
            sandbox.write_settings("[Settings]\nPreviewPages=2\n")
            result = sandbox.run(*args, environment=environment)
            check(f"{name}: ends with {status}", result.returncode == status, f"{result.returncode}: {result.stderr}")
            check(f"{name}: the message on standard error", message in result.stderr and one_line(result.stderr),
                  result.stderr)
            sandbox.close()
        if environment.get("DISPLAY"):
            sandbox = Sandbox()
            result = sandbox.run("/p", sandbox.document, environment=environment)
            check(f"{where} /p file: printed without a window", result.returncode == 0
                  and os.path.exists(sandbox.document + ".pdf"), f"{result.returncode}: {result.stderr}")
            for args in ([], [sandbox.document]):
                result = sandbox.run(*args, environment=environment)
                check(f"{where} {args}: one line about the graphical session, exit 1", result.returncode == 1
                      and one_line(result.stderr) and "graphical session" in result.stderr,
                      f"{result.returncode}: {result.stderr}")
            sandbox.close()


def odd_platform_rows():
    """A Qt platform that is not installed or shows no window, or a display that does not answer, named in
    the environment or on the command line: printing works without a window, the window says why not."""
    for environment, options in [({"QT_QPA_PLATFORM": "nonsense"}, []), ({}, ["-platform", "nonsense"]),
                                 ({}, ["-display", ":98"]), ({"QT_QPA_PLATFORM": "offscreen"}, []),
                                 ({"QT_QPA_PLATFORM": "minimal"}, [])]:
        name = " ".join([*(f"{k}={v}" for k, v in environment.items()), *options])
        sandbox = Sandbox()
        result = sandbox.run(*options, "/p", sandbox.document, environment=environment)
        check(f"{name} /p file: printed", result.returncode == 0 and os.path.exists(sandbox.document + ".pdf"),
              f"{result.returncode}: {result.stderr}")
        result = sandbox.run(*options, sandbox.document, environment=environment)
        check(f"{name} file: one line saying why there is no window, exit 1", result.returncode == 1
              and one_line(result.stderr) and "the window needs" in result.stderr,
              f"{result.returncode}: {result.stderr}")
        sandbox.close()


def descriptor_limit_rows():
    """Too few file descriptors for the fonts: one line and no picture rather than an abort or another font.
    (At 4 the sanitizer build's own checks fail before the program starts, so the rows begin at 5.)"""
    import resource
    for limit in (5, 8, 18):
        sandbox = Sandbox()
        result = sandbox.run("--run", "random", "--export", "n.png",
                             preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit)))
        check(f"ulimit -n {limit}: exit 2 and one line", result.returncode == 2 and one_line(result.stderr)
              and "ulimit -n" in result.stderr, f"{result.returncode}: {result.stderr}")
        check(f"ulimit -n {limit}: no picture", sandbox.files_under(sandbox.work) == ["picture notes"],
              sandbox.files_under(sandbox.work))
        sandbox.close()


def screen_settings_leave_exports_alone():
    """--size and --scale alone decide an export's pixels: Qt's screen settings change nothing."""
    sandbox = Sandbox()
    pictures = {}
    for setting in ({}, {"QT_SCALE_FACTOR": "2"}, {"QT_FONT_DPI": "200"}, {"QT_USE_PHYSICAL_DPI": "1"},
                    {"QT_SCREEN_SCALE_FACTORS": "2"}):
        name = repr(setting)
        result = sandbox.run("--run", "random", "--seed", "1", "--export", "s.png", "--size", "200x150",
                             environment=setting)
        check(f"{name}: exported", result.returncode == 0, result.stderr)
        pictures[name] = open(os.path.join(sandbox.work, "s.png"), "rb").read()
    check("screen settings: the same picture", len(set(pictures.values())) == 1, list(pictures))
    sandbox.close()


def print_message_rows():
    """A print that cannot be made says why in one line, and the recent-file list stays as it was."""
    kept = "[Recent%20File%20List]\nFile1=/tmp/kept\n"
    cases = [
        (["/p", "gone"], "gone was not found."),
        (["/p", "gone\nline\x1b[2J"], "gone\\nline\\x1B[2J was not found."),
        (["/pt", "picture notes", "", "", ""], "printer name is empty"),
        (["/pt", "picture notes", "", "driver", "port"], "printer name is empty"),
        (["/pt", "picture notes"], "printer name is empty"),
    ]
    for args, message in cases:
        name = repr(args)
        sandbox = Sandbox()
        os.mkdir(sandbox.document + ".pdf")
        sandbox.write_settings(kept)
        result = sandbox.run(*args)
        check(f"{name}: exit 1", result.returncode == 1, f"{result.returncode}: {result.stderr}")
        check(f"{name}: one line naming the cause", message in result.stderr and one_line(result.stderr),
              result.stderr)
        check(f"{name}: recent files as they were", open(sandbox.settings, encoding="utf-8").read() == kept,
              open(sandbox.settings, encoding="utf-8").read())
        sandbox.close()


def printing_says_only_what_it_did():
    sandbox = Sandbox()
    for environment in ({}, {"XDG_RUNTIME_DIR": None}):
        result = sandbox.run("/p", sandbox.document, environment=environment)
        check(f"/p with {environment}: only where it printed to",
              result.returncode == 0 and result.stderr == f"Printed to {sandbox.document}.pdf\n", result.stderr)
        os.remove(sandbox.document + ".pdf")
    sandbox.close()


def implausible_recent_entries_are_dropped():
    sandbox = Sandbox()
    sandbox.write_settings("[Recent%20File%20List]\nFile1=/" + "a" * 20000 + "\nFile2=/tmp/kept\n")
    result = sandbox.run("/p", sandbox.document)
    check("long recent entry: printed", result.returncode == 0, f"{result.returncode}: {result.stderr}")
    written = open(sandbox.settings, encoding="utf-8").read()
    check("long recent entry: dropped", written == "[Recent%20File%20List]\n"
          f"File1={sandbox.document}\nFile2=/tmp/kept\n", written[:300])
    sandbox.close()


def foreign_settings_files_are_left_alone():
    """A settings file that does not hold the program's settings is moved aside whole, with a note, and the
    program starts without settings; where it cannot be moved it stays as it was and nothing is saved."""
    for name, contents in [("plain text", b"notes the user keeps here\nnot settings at all\n"),
                           ("random bytes", random.Random(7).randbytes(3 << 20)),
                           ("NUL bytes", b"[Settings]\nPreviewPages=1\n\0\0\0\n"),
                           ("an unclosed section", b"[Recent%20File%20List\nFile1=/tmp/x\n"),
                           ("a big file of settings lines", b"[Settings]\n" + b"Key=value\n" * 200000)]:
        sandbox = Sandbox()
        sandbox.write_settings("")
        with open(sandbox.settings, "wb") as f:
            f.write(contents)
        aside = sandbox.settings + ".unreadable"
        result = sandbox.run("/p", sandbox.document)
        lines = result.stderr.splitlines()
        check(f"settings of {name}: printed", result.returncode == 0, f"{result.returncode}: {result.stderr}")
        check(f"settings of {name}: one line about them", len(lines) == 2 and "moved it to" in lines[0]
              and aside in lines[0], result.stderr)
        check(f"settings of {name}: moved aside whole", open(aside, "rb").read() == contents)
        written = open(sandbox.settings, encoding="utf-8").read() if os.path.exists(sandbox.settings) else ""
        check(f"settings of {name}: started clean", written == f"[Recent%20File%20List]\nFile1={sandbox.document}\n",
              written[:200])

        with open(sandbox.settings, "wb") as f:
            f.write(contents)
        result = sandbox.run("/p", sandbox.document)
        check(f"settings of {name}, once more: printed", result.returncode == 0, result.stderr)
        check(f"settings of {name}, once more: left alone", open(sandbox.settings, "rb").read() == contents
              and open(aside, "rb").read() == contents and "left it as it is" in result.stderr, result.stderr)
        sandbox.close()


def a_held_settings_lock_is_reported():
    """A lock on the settings file that another host holds: /p prints, saves no settings and says so."""
    sandbox = Sandbox()
    sandbox.write_settings("[Recent%20File%20List]\nFile1=/tmp/kept\n")
    with open(sandbox.settings + ".lock", "w") as f:
        f.write("4242\ndapplix\nanother-host\n")
    result = sandbox.run("/p", sandbox.document)
    lines = result.stderr.splitlines()
    check("held lock: printed", result.returncode == 0, f"{result.returncode}: {result.stderr}")
    check("held lock: one line saying so", len(lines) == 2 and "settings were not saved" in lines[1]
          and "another-host" in lines[1], result.stderr)
    check("held lock: settings as they were",
          open(sandbox.settings).read() == "[Recent%20File%20List]\nFile1=/tmp/kept\n")
    sandbox.close()


def unsaved_settings_are_reported():
    """Where the settings folder cannot be made (HOME, or XDG_CONFIG_HOME, is a file), /p prints and
    says once that the recent files were not saved."""
    sandbox = Sandbox()
    not_a_folder = os.path.join(sandbox.root, "a file")
    open(not_a_folder, "wb").close()
    for name in ("HOME", "XDG_CONFIG_HOME"):
        environment = {"HOME": not_a_folder, "XDG_CONFIG_HOME": None} if name == "HOME" else {name: not_a_folder}
        result = sandbox.run("/p", sandbox.document, environment=environment)
        lines = result.stderr.splitlines()
        check(f"{name} a file: printed", result.returncode == 0 and lines[:1] == [f"Printed to {sandbox.document}.pdf"],
              f"{result.returncode}: {result.stderr}")
        check(f"{name} a file: one line saying the settings were not saved", len(lines) == 2
              and lines[1].startswith("dapplix: the settings were not saved: ") and "Not a directory" in lines[1],
              result.stderr)
        os.remove(sandbox.document + ".pdf")
    sandbox.close()


def options_end_at_double_dash():
    sandbox = Sandbox()
    switch_named = os.path.join(sandbox.work, "-p")
    with open(switch_named, "wb") as f:
        f.write(CONTENTS)
    result = sandbox.run("/p", "--", "-p")
    check("/p -- -p: prints the file named -p", result.returncode == 0 and os.path.exists(switch_named + ".pdf"),
          f"{result.returncode}: {result.stderr}")
    qt_option = os.path.join(sandbox.work, "-reverse")
    with open(qt_option, "wb") as f:
        f.write(CONTENTS)
    result = sandbox.run("/p", "--", "-reverse")
    check("/p -- -reverse: prints the file named like Qt's option", result.returncode == 0
          and os.path.exists(qt_option + ".pdf"), f"{result.returncode}: {result.stderr}")
    result = sandbox.run("/p", "--", "--json")
    check("/p -- --json: the file named --json", result.returncode == 1 and "--json was not found." in result.stderr,
          f"{result.returncode}: {result.stderr}")
    result = sandbox.run("--json", "--", "x")
    check("--json -- x: refused", result.returncode == 2 and one_line(result.stderr) and "'x'" in result.stderr,
          f"{result.returncode}: {result.stderr}")
    sandbox.close()


def unknown_switch_rows():
    """Without a display, a name that begins with "-" is explained as it is with a window, while Qt's own
    options and their values, and whatever follows "--", are never taken for the program's switches."""
    def mistaken(switch, verb="open"):
        return (f"dapplix: {switch} is not a switch this program knows; to {verb} a file whose name begins with "
                "\"-\", put -- before it.\n")
    for args, said in [
        (["-dash.txt"], mistaken("-dash.txt")),
        (["picture notes", "-x"], mistaken("-x")),
        (["/p", "-dash.txt"], mistaken("-dash.txt", "print")),
        (["/pt", "-dash.txt", "printer", "driver", "port"], mistaken("-dash.txt", "print")),
        (["/Embedding", "-dash.txt"], mistaken("-dash.txt")),
        (["-platform", "offscreen", "-dash.txt"], mistaken("-dash.txt")),
        (["-display", ":98", "-dash.txt"], mistaken("-dash.txt")),
        (["-style", "fusion", "-reverse", "-dash.txt"], mistaken("-dash.txt")),
        (["-geometry", "10x10", "-qwindowtitle", "-title", "-name", "n", "-dash.txt"], mistaken("-dash.txt")),
        (["-style=fusion", "-qmljsdebugger=port:1", "-y", "-z"], mistaken("-y")),
        (["-reverse"], None),
        (["-style", "-x"], None),
        (["-session", "-x", "-nograb", "picture notes"], None),
        (["--", "-dash.txt"], None),
        (["-Embedding"], None),
    ]:
        name = " ".join(args)
        sandbox = Sandbox()
        result = sandbox.run(*args)
        check(f"{name}: exit 1", result.returncode == 1, f"{result.returncode}: {result.stderr}")
        if said:
            check(f"{name}: says how to name the file", result.stderr == said, result.stderr)
        else:
            check(f"{name}: only that there is no graphical session", one_line(result.stderr)
                  and "graphical session" in result.stderr and "not a switch" not in result.stderr, result.stderr)
        check(f"{name}: nothing written", sandbox.files_under(sandbox.root) == ["work/picture notes"],
              sandbox.files_under(sandbox.root))
        sandbox.close()


def arguments_too_many_rows():
    """An argument that no command takes is refused with one line and exit 2, and nothing is printed."""
    for args, takes in [
        (["/p", "picture notes", "extra"], "the program takes one file"),
        (["picture notes", "second"], "the program takes one file"),
        (["/pt", "picture notes", "PDF", "driver", "port", "extra"], "/pt takes a file, a printer, a driver and a port"),
    ]:
        name = " ".join(args)
        sandbox = Sandbox()
        result = sandbox.run(*args)
        check(f"{name}: exit 2", result.returncode == 2, f"{result.returncode}: {result.stderr}")
        check(f"{name}: one line naming it", result.stderr
              == f"dapplix: '{args[-1]}' is one argument too many: {takes}\n", result.stderr)
        check(f"{name}: nothing written", sandbox.files_under(sandbox.root) == ["work/picture notes"],
              sandbox.files_under(sandbox.root))
        sandbox.close()


def long_option_rows():
    """Every refused line: exit 2, one line on standard error naming the cause, nothing on standard output."""
    for args, needle in [
        (["--seed", "1\n2"], "'1\\n2'"),
        (["--run", "\x1b]0;owned\x07"], "'\\x1B]0;owned\\x07'"),
        (["--seed", "5"], "--run"),
        (["--seed", "5", "--json"], "--run"),
        (["--run", "random", "--seed", "1", "--seed", "2"], "twice"),
        (["--export", "a.png", "--size", "2x2", "--size=4x4"], "twice"),
        (["--export", ".png"], "empty file name"),
        (["--export", "sub/.pdf"], "empty file name"),
        (["--run", "random", "--export", "no such\nfolder/x.png"], "'no such\\nfolder/x.png'"),
        (["--run", "random", "--export", "\x1b]0;PWNED\x07\x1b[2J/x.pdf"], "'\\x1B]0;PWNED\\x07\\x1B[2J/x.pdf'"),
    ]:
        sandbox = Sandbox()
        result = sandbox.run(*args)
        name = repr(args)
        check(f"{name}: exit 2", result.returncode == 2, f"{result.returncode}: {result.stderr}")
        check(f"{name}: one line", one_line(result.stderr) and needle in result.stderr and result.stdout == "",
              result.stderr)
        check(f"{name}: nothing written", sandbox.files_under(sandbox.work) == ["picture notes"],
              sandbox.files_under(sandbox.work))
        sandbox.close()


def unwritable_output_rows():
    sandbox = Sandbox()
    for args in (["--json"], ["--help"], ["--version"], ["--run", "random", "--json"],
                 ["--run", "random", "--seed", "0..20000", "--json"], ["--run", "lasvegas", "--seed", "0..3", "--summary"]):
        with open("/dev/full", "w") as full:
            result = sandbox.run(*args, stdout=full, stderr=subprocess.PIPE)
        check(f"{args} >/dev/full: exit 2 with one line", result.returncode == 2 and one_line(result.stderr)
              and "No space left" in result.stderr, f"{result.returncode}: {result.stderr}")
        result = sandbox.run(*args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=lambda: os.close(1))
        check(f"{args} >&-: exit 2 with one line", result.returncode == 2 and one_line(result.stderr),
              f"{result.returncode}: {result.stderr}")
    sandbox.close()


def runtime_folder_rows():
    """Without a session's runtime folder, and with a TMPDIR where none can be made, an export and /p say
    nothing about it: Qt's notes about the folder it could not make, or made at the root of the file
    system for a TMPDIR that names no folder, are nothing the user can act on."""
    program, environment, as_user = unprivileged(DAPPLIX)
    sandbox = Sandbox()
    if as_user:
        for path in (sandbox.root, sandbox.home, sandbox.config, sandbox.work, sandbox.document):
            os.chown(path, as_user["user"], as_user["group"])
    read_only = os.path.join(sandbox.root, "read-only")
    os.mkdir(read_only, 0o555)
    for tmpdir in (read_only, "/nonexistent/x"):
        for args in (["--run", "random", "--export", "r.png"], ["/p", sandbox.document]):
            name = f"TMPDIR={tmpdir} {' '.join(args)}"
            result = sandbox.run(*args, program=program,
                                 environment={"XDG_RUNTIME_DIR": None, "TMPDIR": tmpdir} | environment,
                                 **(as_user | {"cwd": sandbox.work}))
            check(f"{name}: exit 0", result.returncode == 0, f"{result.returncode}: {result.stderr}")
            check(f"{name}: no note about a runtime folder", "runtime" not in result.stderr, result.stderr)
    sandbox.close()


ROWS = [
    print_rows,
    failing_print_rows,
    pdf_name_rows,
    deep_current_folder_rows,
    names_that_are_not_text_rows,
    nobody_to_answer_rows,
    odd_platform_rows,
    descriptor_limit_rows,
    screen_settings_leave_exports_alone,
    print_message_rows,
    printing_says_only_what_it_did,
    implausible_recent_entries_are_dropped,
    foreign_settings_files_are_left_alone,
    a_held_settings_lock_is_reported,
    unsaved_settings_are_reported,
    options_end_at_double_dash,
    unknown_switch_rows,
    arguments_too_many_rows,
    long_option_rows,
    unwritable_output_rows,
    runtime_folder_rows,
    file_rows,
    never_replaces_rows,
    register_rows,
    unregister_rows,
    marks_and_dde_rows,
    long_options_beside_switches,
]
taken, part = this_part(ROWS)
run_each(taken)

finish(f"command_line {part}")
