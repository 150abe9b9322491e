#!/usr/bin/env python3
"""Checks `dapplix ... --export FILE [--size WxH]` against a picture computed here, pixel by pixel,
from the description of the gradient, the histogram and the colouring grid, and checks the export's
errors. Text is not rendered here: in the rows where text may lie (caption, labels, statistics)
every channel must be at least the expected one, since white text only brightens what is below it."""
import functools
import json
import math
import os
import re
import sys
import tempfile

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish, run, run_each, this_part  # noqa: E402
from pictures import f32, gradient_bands, read_png  # noqa: E402

DAPPLIX = sys.argv[1]


def expected_picture(w, h, mode, data, max_count):
    """The picture without its texts, and the rows where text may lie."""
    pic = [[(0, 0, 0)] * w for _ in range(h)]

    def fill(x, y, cx, cy, color):
        x0, x1 = sorted((x, x + cx))
        y0, y1 = sorted((y, y + cy))
        for yy in range(max(y0, 0), min(y1, h)):
            row = pic[yy]
            for xx in range(max(x0, 0), min(x1, w)):
                row[xx] = color

    for top, band_height, color in gradient_bands(h):
        fill(0, top, w, band_height, color)
    text_rows = set(range(0, 42))

    if mode == 1 and w > 0 and h > 0:
        axis = h * 0.9
        for x in range(w):
            p = x % 24
            if p < 9 or 15 <= p < 18:
                fill(x, math.trunc(axis), 1, 1, (255, 255, 255))
        step = f32(w * 0.8 / 200)
        scale = f32(max_count / (0.8 * h))
        width = math.trunc(step + 1.0)
        margin = w * 0.1
        for i in range(200):
            count = f32(data[i])
            bar = count / scale
            green = math.trunc(count * 255 / max_count) & 255
            fill(math.trunc(i * step + margin), math.trunc(axis - bar), width, math.trunc(bar - 1.0), (234, green, 0))
        text_rows |= set(range(math.trunc(axis + 2.0), h))
    elif mode == 2 and w > 0 and h > 0:
        side = f32(min(w, h) * 0.8)
        left = f32((w - side) * 0.5)
        top = f32((h - side) * 0.5)
        cell = f32(side / 10)

        def in_ellipse(l, t, r, b, x, y):
            if not (l <= x < r and t <= y < b):
                return False
            ew, eh = r - l, b - t
            dx, dy = 2 * x + 1 - (l + r), 2 * y + 1 - (t + b)
            return dx * dx * eh * eh + dy * dy * ew * ew <= ew * ew * eh * eh

        def in_round(l, t, r, b, x, y):
            if not (l <= x < r and t <= y < b):
                return False
            cw, ch = min(5, r - l), min(5, b - t)
            lz, rz = 2 * x + 1 < 2 * l + cw, 2 * x + 1 > 2 * r - cw
            tz, bz = 2 * y + 1 < 2 * t + ch, 2 * y + 1 > 2 * b - ch
            if (lz or rz) and (tz or bz):
                ex, ey = (l if lz else r - cw), (t if tz else b - ch)
                return in_ellipse(ex, ey, ex + cw, ey + ch, x, y)
            return True

        for r in range(10):
            for c in range(10):
                box = (math.trunc(left + cell * c + 5), math.trunc(top + cell * r + 5),
                       math.trunc(left + cell * (c + 1) - 5), math.trunc(top + cell * (r + 1) - 5))
                l, rr = sorted((box[0], box[2]))
                t, b = sorted((box[1], box[3]))
                color = (32, 239, 244) if data[10 * r + c] != 0 else (238, 79, 38)
                for y in range(max(t, 0), min(b, h)):
                    for x in range(max(l, 0), min(rr, w)):
                        if in_ellipse(l, t, rr, b, x, y):
                            pic[y][x] = color
        for i in range(5):
            for j in range(2):
                box = (math.trunc(left + 5 * j * cell + 2), math.trunc(top + 2 * i * cell + 2),
                       math.trunc(left + 5 * (j + 1) * cell - 2), math.trunc(top + 2 * (i + 1) * cell - 2))
                l, rr = sorted((box[0], box[2]))
                t, b = sorted((box[1], box[3]))
                for y in range(max(t, 0), min(b, h)):
                    for x in range(max(l, 0), min(rr, w)):
                        if in_round(l, t, rr, b, x, y) and not all(
                                in_round(l, t, rr, b, x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                            pic[y][x] = (255, 255, 255)
        text_rows |= set(range(math.trunc(h * 0.9 + 2.0), h))
    return pic, text_rows


def dapplix(*args, **options):
    return run([DAPPLIX, *args], capture_output=True, text=True, **options)


def check_png(runs, seed, size, folder):
    w, h = size
    out = os.path.join(folder, "picture.png")
    seeded = ["--seed", str(seed)] if runs else []
    args = [a for task in runs for a in ("--run", task)] + seeded + ["--json", "--export", out]
    if size != (800, 600):
        args += ["--size", f"{w}x{h}"]
    p = dapplix(*args)
    name = f"{' '.join(runs) or 'reset'} seed {seed} {w}x{h}"
    if not check(f"{name}: status", p.returncode == 0 and p.stderr.strip() == "", f"{p.returncode}, {p.stderr!r}"):
        return
    doc = json.loads(p.stdout)
    image = read_png(out, with_alpha=True).astype(int)
    ph, pw = image.shape[:2]
    if not check(f"{name}: size", (pw, ph) == (w, h), f"PNG is {pw}x{ph}"):
        return
    expected, text_rows = expected_picture(w, h, doc["mode"], doc["data"], doc["maxCount"])
    want = numpy.array(expected).reshape(h, w, 3)
    got = image[:, :, :3]
    in_text = numpy.isin(numpy.arange(h), list(text_rows))[:, numpy.newaxis]
    other = (got != want).any(axis=2)
    darker = (got < want).any(axis=2)
    differs = (image[:, :, 3] != 255) | numpy.where(in_text, darker, other)
    wrong_y, wrong_x = numpy.nonzero(differs)
    first = None if wrong_y.size == 0 else (int(wrong_x[0]), int(wrong_y[0]), tuple(image[wrong_y[0], wrong_x[0]]),
                                            tuple(want[wrong_y[0], wrong_x[0]]))
    check(f"{name}: pixels", wrong_y.size == 0, f"{wrong_y.size} differ, first {first}")
    # Outside the text rows nothing but the computed picture: the text really is confined to them.
    lit = numpy.count_nonzero(in_text & other)
    check(f"{name}: text", lit > 0 or w < 20 or h < 20, "no text drawn")
    os.remove(out)


def check_errors(folder):
    cases = [
        (["--export", "x.png", "--size", "0x5"], "--size"),
        (["--export", "x.png", "--size", "12x"], "--size"),
        (["--export", "x.png", "--size", "99999x10"], "--size"),
        (["--export", "x.png", "--size", "-3x4"], "--size"),
        (["--export", "x.png", "--size", "axb"], "--size"),
        (["--export", "x.png", "--size", "16385x1"], "--size"),
        (["--size", "10x10"], "--export"),
        (["--export", "x.png", "--scale", "5"], "--scale"),
        (["--export", "x.png", "--scale", "0.9"], "--scale"),
        (["--export", "x.png", "--scale", "1,5"], "--scale"),
        (["--export", "x.png", "--size", "9000x10", "--scale", "2"], "18000x20"),
        (["--scale", "2"], "--export"),
        (["--export", "x.jpg"], "x.jpg"),
        (["--export", "x"], "'x'"),
        (["--export", os.path.join(folder, "missing", "x.png")], "missing"),
        (["--export", "/proc/x.png"], "/proc/x.png"),
        (["--export", folder + "/dir.png"], "dir.png"),
    ]
    os.mkdir(os.path.join(folder, "dir.png"))
    for args, named in cases:
        before = sorted(os.listdir(folder))
        p = dapplix("--run", "random", *args, cwd=folder)
        lines = p.stderr.splitlines()
        name = " ".join(args)
        check(f"{name}: status", p.returncode == 2, p.returncode)
        check(f"{name}: one line naming {named}", len(lines) == 1 and named in lines[0], repr(p.stderr))
        check(f"{name}: standard output", p.stdout == "", repr(p.stdout))
        check(f"{name}: leaves nothing", sorted(os.listdir(folder)) == before, sorted(os.listdir(folder)))
    os.rmdir(os.path.join(folder, "dir.png"))


def check_pdf(folder):
    out = os.path.join(folder, "Picture.PDF")
    p = dapplix("--run", "lasvegas", "--seed", "0", "--export", out, "--size", "640x480")
    if not check("pdf: status", p.returncode == 0, f"{p.returncode} {p.stderr!r}"):
        return
    data = open(out, "rb").read()
    check("pdf: a PDF", data.startswith(b"%PDF"), data[:8])
    pages = re.findall(rb"/Type\s*/Page\b(?!s)", data)
    check("pdf: one page", len(pages) == 1, f"{len(pages)} pages")
    box = re.search(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]", data)
    check("pdf: media box", box and abs(float(box.group(1)) - 480) < 1 and abs(float(box.group(2)) - 360) < 1,
          box.groups() if box else None)
    check("pdf: nothing else written", sorted(os.listdir(folder)) == ["Picture.PDF"], os.listdir(folder))
    os.remove(out)


def check_scale(folder):
    """A scaled PNG has that many more pixels; a scaled PDF keeps its page and draws more finely."""
    out = os.path.join(folder, "scaled.png")
    p = dapplix("--run", "random", "--seed", "0", "--export", out, "--size", "201x101", "--scale", "1.5")
    if check("scaled png: status", p.returncode == 0, f"{p.returncode} {p.stderr!r}"):
        h, w = read_png(out).shape[:2]
        check("scaled png: size", (w, h) == (302, 152), f"{w}x{h}, not 302x152")
        os.remove(out)
    out = os.path.join(folder, "scaled.pdf")
    p = dapplix("--run", "lasvegas", "--seed", "0", "--export", out, "--size", "640x480", "--scale", "2")
    if check("scaled pdf: status", p.returncode == 0, f"{p.returncode} {p.stderr!r}"):
        box = re.search(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]", open(out, "rb").read())
        check("scaled pdf: media box",
              box and abs(float(box.group(1)) - 480) < 1 and abs(float(box.group(2)) - 360) < 1,
              box.groups() if box else None)
        os.remove(out)


def check_files(folder):
    """Exact names as bytes, kept modes, links replaced, and a full disk that keeps the old file."""
    base = os.fsencode(folder)
    for name in (b"\xff.png", b"bad\xfe.PDF"):
        p = run([DAPPLIX, b"--export", os.path.join(base, name), b"--size", b"20x20"], capture_output=True)
        check(f"{name}: status", p.returncode == 0, f"{p.returncode} {p.stderr!r}")
    check("exact names", sorted(os.listdir(base)) == [b"bad\xfe.PDF", b"\xff.png"], sorted(os.listdir(base)))

    private = os.path.join(folder, "private.png")
    os.replace(os.path.join(base, b"\xff.png"), private)
    os.chmod(private, 0o600)
    os.symlink("private.png", os.path.join(folder, "link.pdf"))
    for name in ("private.png", "link.pdf"):
        p = dapplix("--export", os.path.join(folder, name), "--size", "30x30")
        check(f"{name}: status", p.returncode == 0, f"{p.returncode} {p.stderr!r}")
    check("private.png: mode kept", os.stat(private).st_mode & 0o777 == 0o600, f"{os.stat(private).st_mode:o}")
    check("link.pdf: replaced", not os.path.islink(os.path.join(folder, "link.pdf")), "still a link")
    check("link.pdf: its target untouched", open(private, "rb").read().startswith(b"\x89PNG"),
          "wrote through the link")

    disk = os.path.join(folder, "disk")
    os.mkdir(disk)
    if run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", disk], capture_output=True).returncode != 0:
        print("export_reference: no small file system to fill (mounting needs root); full-disk rows skipped")
    else:
        try:
            good = os.path.join(disk, "good.png")
            dapplix("--export", good, "--size", "40x30")
            before = open(good, "rb").read()
            p = dapplix("--run", "lasvegas", "--export", good, "--size", "4000x3000")
            check("full disk: status", p.returncode == 2, p.returncode)
            check("full disk: one line", p.stderr.count("\n") == 1 and "No space left on device" in p.stderr,
                  repr(p.stderr))
            check("full disk: the good file kept", open(good, "rb").read() == before, "it changed")
            check("full disk: nothing left", os.listdir(disk) == ["good.png"], os.listdir(disk))
        finally:
            run(["umount", disk])
    for name in os.listdir(base):
        path = os.path.join(base, name)
        os.rmdir(path) if os.path.isdir(path) else os.remove(path)


def check_locales(folder):
    """The program's texts are Simplified Chinese in every locale, and drawn as such: the language
    that fontconfig reads from the environment (FC_LANG, LC_ALL, LC_CTYPE, LANG, whether or not the
    locale is installed) would set their characters in Japanese, Traditional or Hong Kong forms."""
    plain = {k: v for k, v in os.environ.items()
             if k not in ("LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "FC_LANG")}
    languages = [{"LANG": "zh_CN.UTF-8"}, {"LANG": "C"}, {"LANG": "zh_TW.UTF-8"}, {"LANG": "zh_HK"}, {"LANG": "zh"},
                 {"LC_ALL": "ja_JP.UTF-8"}, {"LC_CTYPE": "ko_KR.UTF-8"}, {"FC_LANG": "zh-tw"}]
    pictures = {"colouring": ["--run", "lasvegas", "--seed", "3"],
                "verdict": ["--run", "random", "--run", "lasvegas", "--seed", "0..99", "--summary"]}
    for picture, args in pictures.items():
        drawn = {}
        for language in languages:
            out = os.path.join(folder, "locale.png")
            p = dapplix(*args, "--export", out, env={**plain, **language})
            if check(f"{picture} under {language}: status", p.returncode == 0, f"{p.returncode} {p.stderr!r}"):
                drawn[str(language)] = read_png(out)
                os.remove(out)
        first, *others = drawn.items()
        for language, pixels in others:
            check(f"{picture} under {language}: the pixels of {first[0]}", numpy.array_equal(pixels, first[1]),
                  f"{numpy.count_nonzero(numpy.any(pixels != first[1], axis=-1))} pixels differ")


PICTURES = [
    (["random"], 0, (660, 420)),
    (["lasvegas"], 0, (660, 420)),
    ([], 0, (800, 600)),
    (["random"], 1497635, (400, 300)),
    (["lasvegas"], 1497635, (400, 300)),
    (["random", "lasvegas"], 7, (150, 333)),
    (["lasvegas"], 42, (1000, 180)),
    (["random"], 99, (137, 91)),
    (["lasvegas"], 5, (100, 100)),
    (["random"], 3, (1, 1)),
    (["lasvegas"], 3, (2, 3)),
    (["random"], 3, (1, 300)),
]
ROWS = [functools.partial(check_png, *picture) for picture in PICTURES] + [check_errors, check_pdf, check_scale,
                                                                          check_files, check_locales]
taken, part = this_part(ROWS)
with tempfile.TemporaryDirectory() as folder:
    run_each(taken, folder)

finish(f"export_reference {part}")
