#!/usr/bin/env python3
"""dapplix --stream: the generator's values as raw bytes, packed as its help says, read by Debian's
dieharder as a battery reads them, and ended quietly by a reader that closes the pipe."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, expect, finish, run, run_each, start  # noqa: E402

DAPPLIX = os.path.abspath(sys.argv[1])


def packed(multiplier, increment, modulus, seed, count):
    """The first count bytes of the stream: each value's k low bits (2^k <= m), lowest first, values
    of 2^k or more left out."""
    bits = modulus.bit_length() - 1
    x, pending, have, out = seed % modulus, 0, 0, bytearray()
    while len(out) < count:
        x = (multiplier * x + increment) % modulus
        if x >> bits:
            continue
        pending |= x << have
        have += bits
        while have >= 8 and len(out) < count:
            out.append(pending & 0xFF)
            pending >>= 8
            have -= 8
    return bytes(out)


def first_bytes(args, count):
    process = start([DAPPLIX, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    data = b""
    while len(data) < count:
        more = process.stdout.read(count - len(data))
        if not more:
            break
        data += more
    process.stdout.close()
    status = process.wait()
    return data, status, process.stderr.read().decode(errors="backslashreplace")


def bytes_as_packed():
    """The program's own generator (three bytes a value), RANDU (31 bits), 2^64 and an M that is
    not a power of two, as the help says they are packed."""
    for name, lcg, args in [
        ("program", (2323621, 1, 1 << 24), ["--seed", "1"]),
        ("program_seed_past_2_24", (2323621, 1, 1 << 24), ["--seed", str((1 << 40) + 5)]),
        ("randu", (65539, 0, 1 << 31), ["--lcg", "65539,0,2^31", "--seed", "1"]),
        ("modulus_2_64", (6364136223846793005, 1442695040888963407, 1 << 64),
         ["--lcg", "6364136223846793005,1442695040888963407,2^64", "--seed", "7"]),
        ("modulus_1000", (21, 7, 1000), ["--lcg", "21,7,1000", "--seed", "3"]),
    ]:
        seed = int(args[args.index("--seed") + 1])
        data, status, said = first_bytes(["--stream", *args], 30000)
        expect(f"{name}: bytes", data, packed(*lcg, seed, 30000))
        expect(f"{name}: status once the reader closes the pipe", status, 0)
        expect(f"{name}: nothing said", said, "")


def a_full_disk_is_one_line():
    """A write that fails other than by a closed pipe: one line and status 1."""
    with open("/dev/full", "wb") as full:
        done = run([DAPPLIX, "--stream", "--seed", "1"], stdout=full, capture_output=False, stderr=subprocess.PIPE,
                   text=True)
    expect("full: status", done.returncode, 1)
    expect("full: message", done.stderr, "dapplix: --stream: cannot write to standard output: No space left on device\n")


def a_generator_without_bits_is_one_line():
    """x' = 2 mod 3 never makes a value below 2^1: one line and status 2, not a stream that hangs."""
    done = run([DAPPLIX, "--stream", "--lcg", "0,2,3"], capture_output=True, text=True)
    expect("no bits: status", done.returncode, 2)
    expect("no bits: message", done.stderr, "dapplix: --stream: the generator makes no value below 2^1 to take bits from\n")
    expect("no bits: nothing written", done.stdout, "")


def dieharder(source, test):
    """dieharder -g 200 reading source's standard output; its result lines."""
    feeder = start(source, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    reader = run(["dieharder", "-g", "200", "-d", str(test)], stdin=feeder.stdout, capture_output=True, text=True)
    feeder.stdout.close()
    return reader, feeder.wait(), feeder.stderr.read().decode(errors="backslashreplace")


def dieharder_reads_it():
    """diehard_operm5 reads 10^8 words, eight times the program's period of 3 x 2^22 words: the
    stream fails it. The same reading of /dev/urandom passes diehard_birthdays, so the failure is
    the generator's, not a misread stream."""
    if not shutil.which("dieharder"):
        check("dieharder is installed (scripts/packages-test.txt)", False)
        return
    reader, status, said = dieharder([DAPPLIX, "--stream", "--seed", "1"], 1)
    results = [line for line in reader.stdout.splitlines() if "diehard_operm5" in line]
    check("operm5: a result", len(results) == 1, reader.stdout + reader.stderr)
    check("operm5: FAILED", results and results[0].rstrip().endswith("FAILED"), results)
    expect("operm5: the stream ends quietly", (status, said), (0, ""))
    reader, _, _ = dieharder(["cat", "/dev/urandom"], 0)
    results = [line for line in reader.stdout.splitlines() if "diehard_birthdays" in line]
    check("urandom birthdays: not FAILED", len(results) == 1 and not results[0].rstrip().endswith("FAILED"),
          reader.stdout + reader.stderr)


run_each([bytes_as_packed, a_full_disk_is_one_line, a_generator_without_bits_is_one_line, dieharder_reads_it])
finish("raw stream")
