#!/usr/bin/python3
"""The Windows build draws what the Linux build draws.

  same_output_test.py LINUX_DRAW_DUMP LINUX_CATALOGUE_DUMP CATALOGUE_SOURCE

Runs the Linux build's dump programs and the Windows build's (from
$VELISTRA_WINDOWS_BUILD_DIR, under Wine in a fresh prefix) and compares their output
byte for byte: every question caption, all 441 answer texts, the generator's
first values and the answers of a long series of presses, and the catalogue's
distinct texts.  The Windows C library writes "\\r\\n" for each "\\n" on its
standard output, so the Windows output must equal the Linux output with
exactly that change, and nothing else.  A Windows build older than the
catalogue's source would differ for that alone: it is named as such instead.
"""

import os
import subprocess
import sys

from velistra_testing.wine_harness import WinePrefix, windows_build
from velistra_testing.x_session import PATIENCE, Failure


def linux_output(program):
    result = subprocess.run([program], capture_output=True, timeout=PATIENCE)
    if result.returncode != 0:
        raise Failure("%s failed (%d)" % (program, result.returncode))
    return result.stdout


def windows_output(prefix, program):
    result = prefix.wine(program)
    if result.returncode != 0:
        raise Failure("%s failed under Wine (%d): %s" % (program, result.returncode,
                                                        result.stderr.decode(errors="replace")[-2000:]))
    return result.stdout


def first_difference(a, b):
    lines_a, lines_b = a.split(b"\n"), b.split(b"\n")
    for number, (x, y) in enumerate(zip(lines_a, lines_b), 1):
        if x != y:
            return "line %d: Linux %r, Windows %r" % (number, x, y)
    return "Linux has %d lines, Windows %d" % (len(lines_a), len(lines_b))


def compare(what, linux, windows, expected_lines):
    lines = linux.count(b"\n")
    if lines != expected_lines:
        raise Failure("the Linux %s has %d lines, expected %d" % (what, lines, expected_lines))
    if b"\r" in linux:
        raise Failure("the Linux %s holds a carriage return" % what)
    if windows != linux.replace(b"\n", b"\r\n"):
        raise Failure("the Windows %s differs from the Linux one, %s"
                      % (what, first_difference(linux, windows.replace(b"\r\n", b"\n"))))
    print("same %s: %d lines, %d bytes" % (what, lines, len(linux)))


def require_newer_than(source, programs):
    for program in programs:
        if os.path.getmtime(program) < os.path.getmtime(source):
            raise Failure("the Windows build is older than %s: run ./build.sh windows" % source)


def main():
    linux_draws, linux_catalogue, catalogue_source = sys.argv[1:4]
    try:
        windows_draws = windows_build("velistra_draw_dump.exe")
        windows_catalogue = windows_build("catalogue_dump.exe", "engine/tests/catalogue_dump.exe")
        require_newer_than(catalogue_source, [windows_build("Velistra.exe"), windows_draws, windows_catalogue])
        with WinePrefix() as prefix:
            draws = linux_output(linux_draws)
            # 21 captions, 441 answers, 2000 generator values and 2000 presses.
            compare("texts and draws", draws, windows_output(prefix, windows_draws), 21 + 441 + 2000 + 2000)
            catalogue = linux_output(linux_catalogue)
            answers = [line.split(b" ", 3)[3] for line in draws.split(b"\n") if line.startswith(b"answer ")]
            distinct = len(set(answers))
            compare("catalogue of distinct texts", catalogue, windows_output(prefix, windows_catalogue), distinct)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
