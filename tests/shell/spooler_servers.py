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

from checks import check, finish, run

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


def ipp_answer(request, names):
    """An IPP answer to request, successful, with one printer-name group for each name."""
    def attribute(tag, name, value):
        return struct.pack(">BH", tag, len(name)) + name + struct.pack(">H", len(value)) + value
    body = struct.pack(">BBHI", 2, 0, 0, struct.unpack(">I", request[4:8])[0]) + b"\x01"
    body += attribute(0x47, b"attributes-charset", b"utf-8") + attribute(0x48, b"attributes-natural-language", b"en")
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


def http_error(connection):
    read_request(connection)
    connection.sendall(b"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n")
    time.sleep(60)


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


def dapplix(work, server, *args):
    """Runs the program in work against the spooler at server; its result and how long it took."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(CUPS_SERVER=server, DAPPLIX_SPOOLER_WAIT_MS=str(WAIT_MS), HOME=work,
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
        ("HTTP 500", http_error, "did not answer properly: it answered with HTTP status 500 (Internal Server Error)"),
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
    """Where nothing listens, /p makes the PDF file; /pt says no spooler runs there."""
    folder = tempfile.mkdtemp(prefix="dapplix-spoolers-")
    with open(os.path.join(folder, "doc.txt"), "w") as f:
        f.write("only opened\n")
    unused = socket.socket()
    unused.bind(("127.0.0.1", 0))
    address = "127.0.0.1:%d" % unused.getsockname()[1]
    for server in (address, os.path.join(folder, "nobody.sock")):
        result, _ = dapplix(folder, server, "/p", "doc.txt")
        check(f"nobody at {server}: /p prints to a file", result.returncode == 0
              and result.stderr == "Printed to %s\n" % os.path.join(folder, "doc.txt.pdf"), result.stderr)
        os.remove(os.path.join(folder, "doc.txt.pdf"))
        result, _ = dapplix(folder, server, "/pt", "doc.txt", "PDF", "d", "p")
        check(f"nobody at {server}: /pt names the address", result.returncode == 1 and result.stderr
              == "dapplix: The printer PDF cannot be used: no print spooler is running at %s.\n" % server,
              result.stderr)
    unused.close()
    shutil.rmtree(folder)


misbehaving_server_rows()
nothing_listens_rows()
finish("spooler servers")
