#!/usr/bin/env python3
"""`dapplix /p` and `/pt` against print servers that misbehave, each a small server of this script's
own on 127.0.0.1 or on a socket in a temporary folder: one that says nothing, trickles, floods with
junk, fails or closes must cost at most the spooler's deadline (shortened here through
DAPPLIX_SPOOLER_WAIT_MS), end with status 1 and one line naming the server the user set, and leave
no PDF behind; only where nothing listens does the print become a PDF file."""
import os
import shutil
import socket
import struct
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish, run, run_each  # noqa: E402

DAPPLIX = sys.argv[1]
WAIT_MS = 1500
# The program's start under the sanitizers, beside the deadline itself.
ENDS_WITHIN = 20


def read_request(connection):
    """One HTTP request's body, or None when the client went away first."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, body = data.split(b"\r\n\r\n", 1)
    length = next((int(line.split(b":", 1)[1]) for line in head.split(b"\r\n")
                   if line.lower().startswith(b"content-length:")), 0)
    while len(body) < length:
        chunk = connection.recv(65536)
        if not chunk:
            return None
        body += chunk
    return body


def ipp_attribute(tag, name, value):
    return struct.pack(">BH", tag, len(name)) + name + struct.pack(">H", len(value)) + value


def ipp_answer(request, names, status=0, message=None):
    """An IPP answer to request with status, its message if given, and one printer-name group for
    each name."""
    attribute = ipp_attribute
    body = struct.pack(">BBHI", 2, 0, status, struct.unpack(">I", request[4:8])[0]) + b"\x01"
    body += attribute(0x47, b"attributes-charset", b"utf-8") + attribute(0x48, b"attributes-natural-language", b"en")
    if message:
        body += attribute(0x41, b"status-message", message)
    for name in names:
        body += b"\x04" + attribute(0x42, b"printer-name", name)
    body += b"\x03"
    return (b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: %d\r\n\r\n" % len(body)) + body


def silent(connection):
    read_request(connection)
    time.sleep(60)


def trickles(connection):
    """An answer one byte at a time, each well within any wait for one read."""
    read_request(connection)
    for byte in b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100\r\n\r\n" + bytes(100):
        connection.sendall(bytes([byte]))
        time.sleep(0.3)


def starts_then_stops(connection):
    read_request(connection)
    connection.sendall(b"HTTP/1.1 2")
    time.sleep(60)


def floods(connection):
    read_request(connection)
    junk = os.urandom(65536).replace(b"HTTP", b"JUNK")
    while True:
        connection.sendall(junk)


def http_status(line):
    """A server that answers every question with the HTTP status line given."""
    def answer(connection):
        read_request(connection)
        connection.sendall(b"HTTP/1.1 " + line + b"\r\nContent-Length: 0\r\n\r\n")
        time.sleep(60)
    return answer


def endless_line(connection):
    """Junk that never ends its first line."""
    read_request(connection)
    while True:
        connection.sendall(b"x" * 65536)


def header_drips(connection):
    """One byte of a header that never ends every 20 ms: each read waits less than any poll's
    timeout, so only the deadline ends the wait."""
    read_request(connection)
    connection.sendall(b"HTTP/1.1 200 OK\r\nX-Drip: ")
    while True:
        connection.sendall(b"x")
        time.sleep(0.02)


def junk_body(connection):
    read_request(connection)
    connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 64\r\n\r\n"
                       + b"\xff" * 64)
    time.sleep(60)


def closes(connection):
    pass


def lists_then_dies(connection):
    """Answers the list of printers, then goes away before the question of the default."""
    request = read_request(connection)
    if request:
        connection.sendall(ipp_answer(request, [b"PDF", b"Letter"]))


# Enough printers that their list, sent in one write, is longer than the client library's buffer.
MANY_PRINTERS = [b"Printer-%04d" % i for i in range(2000)]
CUPS_GET_PRINTERS = 0x4002
CUPS_GET_DEFAULT = struct.pack(">H", 0x4001)
PRINT_JOB = 0x0002


def spooler(names, late=0.0):
    """A spooler with the printers names, the first the default, that answers every question on a
    connection late by `late` seconds, each answer in one write, and refuses every job in its own
    words."""
    def answer(connection):
        while request := read_request(connection):
            time.sleep(late)
            if request[2:4] == struct.pack(">H", PRINT_JOB):
                connection.sendall(ipp_answer(request, [], 0x0404, b"no jobs here"))
            else:
                connection.sendall(ipp_answer(request, names[:1] if request[2:4] == CUPS_GET_DEFAULT else names))
    return answer


def answers_once():
    """Answers the first connection as a spooler with one printer does; every later one is silent."""
    connection_served = threading.Lock()

    def answer(connection):
        if connection_served.acquire(blocking=False):
            spooler([b"PDF"])(connection)
        else:
            silent(connection)
    return answer


class Server:
    """Serves each connection with behave, in a thread of its own, until closed."""

    def __init__(self, behave, family=socket.AF_INET, path=None):
        self.listener = socket.socket(family, socket.SOCK_STREAM)
        self.listener.bind(path if path else ("127.0.0.1", 0))
        self.listener.listen(16)
        self.address = path if path else "127.0.0.1:%d" % self.listener.getsockname()[1]
        self.behave = behave
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.answer, args=(connection,), daemon=True).start()

    def answer(self, connection):
        try:
            self.behave(connection)
        except OSError:
            pass
        finally:
            connection.close()

    def close(self):
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()


def dapplix(work, server, *args, wait_ms=WAIT_MS):
    """Runs the program in work against the spooler at server, with the spooler's deadline shortened
    to wait_ms; its result and how long it took."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(CUPS_SERVER=server, DAPPLIX_SPOOLER_WAIT_MS=str(wait_ms), HOME=work,
               XDG_CONFIG_HOME=os.path.join(work, "config"), QT_QPA_PLATFORM="offscreen")
    started = time.monotonic()
    result = run([DAPPLIX, *args], cwd=work, env=env, capture_output=True, errors="backslashreplace")
    return result, time.monotonic() - started


def pdf_files(work):
    return sorted(name for name in os.listdir(work) if name.endswith(".pdf"))


def misbehaving_server_rows():
    folder = tempfile.mkdtemp(prefix="dapplix-spoolers-")
    rows = [
        ("silent", silent, "did not answer within 1.5 seconds"),
        ("trickles", trickles, "did not answer within 1.5 seconds"),
        ("starts then stops", starts_then_stops, "did not answer within 1.5 seconds"),
        ("floods with junk", floods, "did not answer properly: its answer is not HTTP"),
        ("floods without a line end", endless_line, "did not answer properly: its answer is not HTTP"),
        ("drips a header", header_drips, "did not answer within 1.5 seconds"),
        ("HTTP 500", http_status(b"500 Internal Server Error"),
         "did not answer properly: it answered with HTTP status 500, Internal Server Error"),
        ("HTTP 403", http_status(b"403 Forbidden"),
         "did not answer properly: it answered with HTTP status 403, Forbidden"),
        ("HTTP 404", http_status(b"404 Not Found"), "did not answer properly: it answered with HTTP status 404, Not Found"),
        ("HTTP 401", http_status(b"401 Unauthorized"), "asks for a password (HTTP status 401, Unauthorized)"),
        ("HTTP 426", http_status(b"426 Upgrade Required"), "asks for encryption (HTTP status 426, Upgrade Required)"),
        ("junk after a good header", junk_body, "did not answer properly: its answer is not a print spooler's"),
        ("accepts and closes", closes, "did not answer properly: it closed the connection without an answer"),
        ("lists, then dies", lists_then_dies,
         "did not answer properly: it closed the connection without an answer"),
    ]

    def against(name, behave, problem, family):
        where = "socket" if family == socket.AF_UNIX else "127.0.0.1"
        work = tempfile.mkdtemp(dir=folder)
        with open(os.path.join(work, "doc.txt"), "w") as f:
            f.write("only opened\n")
        server = Server(behave, family, os.path.join(work, "cups.sock") if family == socket.AF_UNIX else None)
        for args, said in ((["/p", "doc.txt"], "dapplix: The print spooler at %s " % server.address),
                           (["/pt", "doc.txt", "PDF", "driver", "port"],
                            "dapplix: The printer PDF cannot be used: the print spooler at %s " % server.address)):
            case = f"{name} ({where}), {args[0]}"
            result, took = dapplix(work, server.address, *args)
            check(f"{case}: ends in time", took < ENDS_WITHIN, f"{took:.1f} s")
            check(f"{case}: exit 1", result.returncode == 1, f"{result.returncode}: {result.stderr}")
            check(f"{case}: says what the server at the address set did",
                  result.stderr == said + problem + ".\n", result.stderr)
            check(f"{case}: nothing printed", pdf_files(work) == [], pdf_files(work))
        server.close()

    # Each server has an address and a folder of its own, and many of them wait out the deadline:
    # they are asked side by side.
    cases = [(*row, family) for row in rows for family in (socket.AF_INET, socket.AF_UNIX)]
    with ThreadPoolExecutor(8) as pool:
        list(pool.map(lambda case: against(*case), cases))
    shutil.rmtree(folder)


def nothing_listens_rows():
    """Where nothing listens on a socket of this machine, no spooler is installed: /p makes the PDF
    file and /pt says no spooler runs there. Where the settings name a spooler elsewhere that cannot
    be reached, both name it: /p beside the PDF's name."""
    folder = tempfile.mkdtemp(prefix="dapplix-spoolers-")
    with open(os.path.join(folder, "doc.txt"), "w") as f:
        f.write("only opened\n")
    pdf = os.path.join(folder, "doc.txt.pdf")
    unused = socket.socket()
    unused.bind(("127.0.0.1", 0))
    socket_path = os.path.join(folder, "nobody.sock")
    rows = [(socket_path, "Printed to %s\n" % pdf, "no print spooler is running at %s" % socket_path)]
    for server in ("127.0.0.1:%d" % unused.getsockname()[1], "127.0.0.1:70000", "127.0.0.1:abc",
                   "printserver.invalid"):
        shown = server if ":" in server else server + ":631"
        rows.append((server, "Printed to %s; the print spooler at %s cannot be reached.\n" % (pdf, shown),
                     "the print spooler at %s cannot be reached" % shown))
    for server, printed, why in rows:
        result, _ = dapplix(folder, server, "/p", "doc.txt")
        check(f"nobody at {server}: /p prints to a file", result.returncode == 0 and result.stderr == printed,
              result.stderr)
        if os.path.exists(pdf):
            os.remove(pdf)
        result, _ = dapplix(folder, server, "/pt", "doc.txt", "PDF", "d", "p")
        check(f"nobody at {server}: /pt names the address", result.returncode == 1
              and result.stderr == "dapplix: The printer PDF cannot be used: %s.\n" % why, result.stderr)
    unused.close()
    shutil.rmtree(folder)


def long_printer_list():
    """A list of printers longer than one read: the last printer is found, and then refuses the job."""
    folder = tempfile.mkdtemp(prefix="dapplix-spoolers-")
    with open(os.path.join(folder, "doc.txt"), "w") as f:
        f.write("only opened\n")
    server = Server(spooler(MANY_PRINTERS))
    last = MANY_PRINTERS[-1].decode()
    # The whole print's deadline, unshortened: the list is long to read under the sanitizers.
    result, _ = dapplix(folder, server.address, "/pt", "doc.txt", last, "d", "p", wait_ms=5000)
    check("a long list of printers: the last one is found", result.returncode == 1
          and result.stderr == f"dapplix: The printer {last} did not take the job: no jobs here.\n",
          f"{result.returncode}: {result.stderr!r}")
    server.close()
    shutil.rmtree(folder)


def whole_print_in_time_rows():
    """Every question on the way to a print, the print library's own included, ends by the one
    deadline: a spooler that answers the program's first question and then goes silent, or that
    answers every question late, costs the deadline once, not once for each question."""
    folder = tempfile.mkdtemp(prefix="dapplix-spoolers-")
    with open(os.path.join(folder, "doc.txt"), "w") as f:
        f.write("only opened\n")
    # The program's own start, where nothing listens and nothing waits, under the sanitizers.
    started, _ = dapplix(folder, os.path.join(folder, "nobody.sock"), "/p", "doc.txt")
    _, start = dapplix(folder, os.path.join(folder, "nobody.sock"), "/p", "doc.txt")
    check("a start without a spooler prints", started.returncode == 0, started.stderr)
    ends_within = start + WAIT_MS / 1000 + 2
    for name, behaviour in (("answers once, then is silent", answers_once),
                            ("answers each question late", lambda: spooler([b"PDF"], late=0.6))):
        for args in (["/p", "doc.txt"], ["/pt", "doc.txt", "PDF", "d", "p"]):
            server = Server(behaviour())
            result, took = dapplix(folder, server.address, *args)
            case = f"{name}, {args[0]}"
            check(f"{case}: ends by the deadline", took < ends_within, f"{took:.1f} s, more than {ends_within:.1f} s")
            check(f"{case}: says so", result.returncode == 1 and result.stderr.count("\n") == 1
                  and result.stderr.startswith("dapplix: The print") and server.address in result.stderr,
                  f"{result.returncode}: {result.stderr!r}")
            server.close()
            for pdf in pdf_files(folder):
                os.remove(os.path.join(folder, pdf))
    shutil.rmtree(folder)


run_each([misbehaving_server_rows, nothing_listens_rows, long_printer_list, whole_print_in_time_rows])
finish("spooler servers")
