#!/usr/bin/env python3
"""Builds the Debian package with scripts/package.sh and reads it as apt and lintian would: its
files, owners and modes, its control fields, dependencies that cover every library the programs
link, its licence against the LICENSE file, its change log, and lintian's verdict."""
import gzip
import os
import re
import shutil
import sys
import tempfile

from built_package import build_package
from checks import check, finish, run

SOURCE, VERSION = sys.argv[1], sys.argv[2]
PROGRAMS = ("usr/bin/dapplix", "usr/libexec/dapplix/dapplix-window")
LATTICE_MODULE = "usr/libexec/dapplix/dapplix-lattice.so"
BINARIES = (*PROGRAMS, LATTICE_MODULE)
ICON_SIZES = (16, 32, 48, 64, 128, 256)
EXPECTED_FILES = {  # path in the package: mode
    **{program: 0o755 for program in PROGRAMS},
    LATTICE_MODULE: 0o644,
    "usr/share/man/man1/dapplix.1.gz": 0o644,
    "usr/share/applications/org.dapplix.Dapplix.desktop": 0o644,
    "usr/share/metainfo/org.dapplix.Dapplix.metainfo.xml": 0o644,
    "usr/share/icons/hicolor/scalable/apps/dapplix.svg": 0o644,
    **{f"usr/share/icons/hicolor/{n}x{n}/apps/dapplix.png": 0o644 for n in ICON_SIZES},
    "usr/share/doc/dapplix/copyright": 0o644,
    "usr/share/doc/dapplix/changelog.gz": 0o644,
}


def listing(deb):
    """{path: (type and mode text, owner/group)} of the package's files and folders."""
    out = run(["dpkg-deb", "--contents", deb], capture_output=True, text=True, check=True).stdout
    entries = {}
    for line in out.splitlines():
        mode, owner, _size, _day, _time, path = line.split(None, 5)
        entries[path.removeprefix("./").rstrip("/")] = (mode, owner)
    return entries


def mode_bits(text):
    """'-rwxr-xr-x' as 0o755."""
    bits = 0
    for char in text[1:]:
        bits = bits << 1 | (char != "-")
    return bits


def check_contents(deb):
    entries = listing(deb)
    for path, mode in EXPECTED_FILES.items():
        entry = entries.get(path)
        check(f"file {path}", entry is not None and entry[0].startswith("-") and mode_bits(entry[0]) == mode,
              f"listed as {entry}")
    strays = [p for p in entries if p and not p.startswith("usr")]
    check("every file under /usr", not strays, strays)
    others = {p: e[1] for p, e in entries.items() if e[1] != "root/root"}
    check("owned by root", not others, others)
    unexpected = [p for p, e in entries.items() if e[0].startswith("-") and p not in EXPECTED_FILES]
    check("no file besides the expected ones", not unexpected, unexpected)


def control_fields(deb):
    out = run(["dpkg-deb", "--field", deb], capture_output=True, text=True, check=True).stdout
    fields, name = {}, None
    for line in out.splitlines():
        if line.startswith(" ") and name:
            fields[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return fields


def linked_libraries(folder, binaries=BINARIES):
    """The sonames the binaries name as NEEDED."""
    needed = set()
    for binary in binaries:
        out = run(["readelf", "-d", os.path.join(folder, binary)], capture_output=True, text=True).stdout
        needed.update(re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", out))
    return needed


def owning_package(soname):
    """The installed Debian package that holds the library soname, found through the loader's cache."""
    cache = run(["ldconfig", "-p"], capture_output=True, text=True).stdout
    match = re.search(rf"^\s*{re.escape(soname)} \(libc6,x86-64\) => (\S+)", cache, re.M)
    if not match:
        return None
    path = os.path.realpath(match.group(1))
    for candidate in (match.group(1), path, path.replace("/usr/lib/", "/lib/", 1)):
        found = run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if found.returncode == 0:
            return found.stdout.split(":")[0]
    return None


def check_control(deb, folder):
    fields = control_fields(deb)
    expected = {"Package": "dapplix", "Version": VERSION, "Architecture": "amd64",
                "Section": "education", "Priority": "optional"}
    for name, value in expected.items():
        check(f"control {name}", fields.get(name) == value, f"{fields.get(name)!r}, want {value!r}")
    check("control Maintainer", "The Dapplix developers <" in fields.get("Maintainer", ""), fields.get("Maintainer"))
    check("control Description has a long part", len(fields.get("Description", "").splitlines()) > 3)
    installed_kib = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(folder) for f in fs) / 1024
    check("control Installed-Size", abs(int(fields.get("Installed-Size", "0")) - installed_kib) < installed_kib / 10,
          f"{fields.get('Installed-Size')} KiB for {installed_kib:.0f} KiB of files")

    depends = {alternative.split()[0] for part in fields.get("Depends", "").split(",")
               for alternative in part.split("|") if alternative.strip()}
    check("depends on the Chinese font", "fonts-noto-cjk" in depends, depends)
    needed = linked_libraries(folder)
    check("the programs and the module link Qt, CUPS, zlib and fplll",
          {"libQt6Widgets.so.6", "libQt6PrintSupport.so.6", "libcups.so.2", "libz.so.1", "libfplll.so.8"} <= needed,
          needed)
    # fplll is loaded only when a lattice is computed, so the command starts without it.
    command = linked_libraries(folder, ["usr/bin/dapplix"])
    check("the command links neither fplll nor Qt", not any(s.startswith(("libfplll", "libQt")) for s in command),
          command)
    for soname in sorted(needed):
        package = owning_package(soname)
        check(f"depends on the package of {soname}", package in depends, f"{package} not in {sorted(depends)}")


def unfolded(text):
    """Words of a text, however its lines are broken or indented."""
    return " ".join(text.split())


def check_licence(folder):
    with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    with open(os.path.join(folder, "usr/share/doc/dapplix/copyright"), encoding="utf-8") as f:
        copyright_file = f.read()
    check("LICENSE is the MIT licence", licence.startswith("MIT License") and
          "Copyright (c) 2026 The Dapplix developers" in licence, licence[:120])
    grant = licence[licence.index("Permission is hereby granted"):]
    check("copyright carries the LICENSE's terms", unfolded(grant) in unfolded(copyright_file.replace("\n .\n", "\n")))
    check("copyright names the holder", "Copyright: 2026 The Dapplix developers" in copyright_file)
    check("copyright is machine-readable", copyright_file.startswith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"))
    for library in ("Qt 6", "libcups2", "zlib1g", "libfplll8", "libgmp10", "libmpfr6", "libstdc++6"):
        check(f"copyright says why {library}'s licence allows it", library in copyright_file)
    with open(os.path.join(folder, "usr/share/metainfo/org.dapplix.Dapplix.metainfo.xml"), encoding="utf-8") as f:
        metainfo = f.read()
    check("AppStream project_license is MIT", "<project_license>MIT</project_license>" in metainfo)


def check_documents(folder):
    with gzip.open(os.path.join(folder, "usr/share/doc/dapplix/changelog.gz"), "rt", encoding="utf-8") as f:
        changelog = f.read()
    check("change log starts at this version", changelog.startswith(f"dapplix ({VERSION}) "), changelog[:80])
    with gzip.open(os.path.join(folder, "usr/share/man/man1/dapplix.1.gz"), "rt", encoding="utf-8") as f:
        manual = f.read()
    check("manual page is this version's", re.search(rf'^\.TH DAPPLIX 1 .*"Dapplix {re.escape(VERSION)}"', manual, re.M)
          is not None, manual[:200])
    for binary in BINARIES:
        sections = run(["readelf", "-S", "-W", os.path.join(folder, binary)], capture_output=True, text=True).stdout
        check(f"{binary} is stripped", ".symtab" not in sections and ".debug_info" not in sections)


def notes_packaging_section():
    with open(os.path.join(SOURCE, "docs", "architecture.md"), encoding="utf-8") as f:
        notes = f.read()
    start = notes.find("## Packaging")
    if start < 0:
        return ""
    end = notes.find("\n## ", start + 1)
    return notes[start:end if end >= 0 else len(notes)]


def check_lintian(deb):
    if not check("lintian is installed", shutil.which("lintian"), "scripts/packages-test.txt lists it"):
        return
    said = run(["lintian", "--fail-on", "error", deb], capture_output=True, text=True, timeout=300)
    check("lintian finds no error", said.returncode == 0, said.stdout + said.stderr)
    explained = notes_packaging_section()
    for tag in sorted(set(re.findall(r"^W: dapplix: (\S+)", said.stdout, re.M))):
        check(f"lintian warning {tag} is explained in docs/architecture.md", tag in explained)


def main():
    deb, said = build_package(SOURCE)
    if not check("package.sh makes the package", deb is not None, said):
        finish("package contents")
    check("package file name", os.path.basename(deb) == f"dapplix_{VERSION}_amd64.deb" and os.path.isfile(deb), deb)
    check_contents(deb)
    with tempfile.TemporaryDirectory(prefix="dapplix-package-") as folder:
        run(["dpkg-deb", "--extract", deb, folder], check=True)
        check_control(deb, folder)
        check_licence(folder)
        check_documents(folder)
    check_lintian(deb)
    finish("package contents")


main()
