#!/usr/bin/env python3
"""Writes the seed corpus of the registry fuzz target (about/tests/fuzz/corpus).

Each seed is one registry value as the fuzz target reads its input, all
numbers little-endian:

    open result, query result      one byte each: 0 success, 1 file not found,
                                   2 access denied, 3 invalid handle, 4 more data
    type code, reported size       four bytes each
    StartSysInfo flags             one byte: 1 value at location 1, 2 value at
                                   location 2, 4 the tool file exists,
                                   8 launches start, 16 the file test fails
    data                           the rest; texts in UTF-16 little-endian, as
                                   the registry keeps them

    tools/gen_fuzz_corpus.py [FOLDER]   (default: about/tests/fuzz/corpus)

The folder is emptied of old seeds first, so the corpus is exactly what this
file lists.
"""

import pathlib
import struct
import sys

SUCCESS, NOT_FOUND, ACCESS_DENIED, INVALID_HANDLE, MORE_DATA = range(5)

REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_DWORD_BIG_ENDIAN = range(6)
REG_LINK, REG_MULTI_SZ, REG_RESOURCE_LIST, REG_FULL_RESOURCE_DESCRIPTOR = range(6, 10)
REG_RESOURCE_REQUIREMENTS_LIST, REG_QWORD = 10, 11

AT_1, AT_2, FILE_EXISTS, STARTS, FILE_TEST_FAILS = 1, 2, 4, 8, 16
LAUNCHABLE = AT_1 | FILE_EXISTS | STARTS  # the first location, a tool that starts
FOLDER = AT_2 | FILE_EXISTS | STARTS  # the second location, a folder with the tool

TOOL = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe"
TOOL_FOLDER = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo"
NUL = "\0"


def utf16(text):
    """A text as the registry keeps it."""
    return text.encode("utf-16-le", "surrogatepass")


def seed(data, value_type=REG_SZ, flags=LAUNCHABLE, size=None, open_result=SUCCESS,
         query_result=SUCCESS):
    if isinstance(data, str):
        data = utf16(data)
    if size is None:
        size = len(data)
    return struct.pack("<BBIIB", open_result, query_result, value_type, size & 0xFFFFFFFF,
                       flags) + data


def dword(value):
    return struct.pack("<I", value)


def seeds():
    nul = NUL
    yield "sz-with-nul", seed(TOOL + nul)
    yield "sz-without-nul", seed(TOOL)
    yield "sz-only-nul", seed(nul)
    yield "sz-two-nuls", seed("ab" + nul + nul)
    yield "sz-nul-inside", seed("C:\\a" + nul + "b.exe" + nul)
    yield "sz-accented", seed("C:\\Perch\u00e8\\\u20ac\u0081\u0178\u00ff.exe" + nul)
    yield "sz-1023-and-nul", seed("p" * 1023 + nul)
    yield "sz-1024-no-nul", seed("p" * 1024)
    yield "sz-1025-too-long", seed("p" * 1025)
    yield "sz-2048-too-long", seed("p" * 2048)
    yield "sz-size-beyond-buffer", seed("p" * 1024, size=5000)
    yield "sz-size-all-bits", seed("q" * 16, size=0xFFFFFFFF)
    yield "sz-size-shorter", seed(TOOL + nul, size=10)
    yield "sz-size-odd", seed(TOOL + nul, size=2 * len(TOOL) + 1)
    yield "sz-one-byte", seed(b"C")
    # Characters that an ANSI read would turn into ASCII look-alikes, pairs and
    # halves of pairs.
    yield "sz-fullwidth-letter", seed("C:\\t\\\uff58.exe" + nul)
    yield "sz-fullwidth-backslash", seed("C:\uff3cx.exe" + nul)
    yield "sz-fullwidth-extension", seed("C:\\t\\x\uff0e\uff45\uff58\uff45" + nul)
    yield "sz-division-slash", seed("C:\u2215t\u2215x.exe" + nul)
    yield "sz-surrogate-pair", seed("C:\\\U0001d431.exe" + nul)
    yield "sz-high-surrogate-alone", seed("C:\\\ud835.exe" + nul)
    yield "sz-low-surrogate-alone", seed("C:\\\udc31.exe" + nul)
    yield "sz-high-surrogate-last", seed("C:\\x\ud835")
    yield "folder-fullwidth-backslash", seed("C:\uff3ct3" + nul, flags=FOLDER)
    yield "folder-fullwidth-letter", seed("C:\\\uff543" + nul, flags=FOLDER)
    # Files that are no program: scripts run through the command shell.
    for name, path in [("bat", "C:\\t\\x.bat"), ("cmd", "C:\\t\\x.CMD"), ("com", "C:\\t\\x.com"),
                       ("lnk", "C:\\t\\x.lnk"), ("exe-bat", "C:\\t\\x.exe.bat"),
                       ("variable", "C:\\t\\p%PROCESSOR_ARCHITECTURE%.bat"),
                       ("ampersand", "C:\\t\\a&calc.cmd"), ("caret", "C:\\t\\a^&b.bat"),
                       ("exe-dot", "C:\\t\\x.exe."), ("upper-exe", "C:\\T\\X.EXE")]:
        yield "script-" + name, seed(path + nul)
    yield "folder-variable", seed("C:\\t\\p%PROCESSOR_ARCHITECTURE%&^" + nul, flags=FOLDER)
    yield "zero-bytes-sz", seed(b"")
    yield "zero-bytes-dword", seed(b"", REG_DWORD)
    yield "zero-bytes-size-only", seed("abc", size=0)
    yield "zero-bytes-location-2", seed(b"", flags=FOLDER)
    # Paths that a registry value may hold.
    yield "quoted-path", seed('"' + TOOL + '"' + nul)
    yield "stray-quote-start", seed('"' + TOOL + nul)
    yield "stray-quote-inside", seed('C:\\Program Files\\"MSInfo\\msinfo32.exe' + nul)
    yield "path-with-arguments", seed(TOOL + " /report x.txt" + nul)
    yield "relative-path", seed("msinfo32.exe" + nul)
    yield "relative-dotdot", seed("..\\..\\msinfo32.exe" + nul)
    yield "rooted-no-drive", seed("\\Windows\\System32\\msinfo32.exe" + nul)
    yield "drive-relative", seed("C:msinfo32.exe" + nul)
    yield "unc-path", seed("\\\\server\\share\\msinfo32.exe" + nul)
    yield "device-path", seed("\\\\?\\C:\\Windows\\msinfo32.exe" + nul)
    yield "path-of-blanks", seed("   " + nul)
    yield "folder", seed(TOOL_FOLDER + nul, flags=FOLDER)
    yield "folder-trailing-backslash", seed(TOOL_FOLDER + "\\" + nul, flags=FOLDER)
    yield "folder-relative", seed("MSInfo" + nul, flags=FOLDER)
    yield "folder-rooted", seed("\\MSInfo" + nul, flags=FOLDER)
    yield "folder-empty", seed(nul, flags=FOLDER)
    yield "folder-quoted", seed('"' + TOOL_FOLDER + '"' + nul, flags=FOLDER)
    yield "folder-without-tool", seed(TOOL_FOLDER + nul, flags=AT_2 | STARTS)
    yield "folder-test-fails", seed(TOOL_FOLDER + nul, flags=AT_2 | FILE_EXISTS | FILE_TEST_FAILS)
    yield "folder-launch-fails", seed(TOOL_FOLDER + nul, flags=AT_2 | FILE_EXISTS)
    yield "both-locations", seed(TOOL + nul, flags=AT_1 | FOLDER)
    yield "neither-location", seed(TOOL + nul, flags=FILE_EXISTS | STARTS)
    yield "launch-fails", seed(TOOL + nul, flags=AT_1 | FILE_EXISTS)
    # Numbers: the edges of 8, 16 and 32 bits, short and long data.
    for name, value in [("0", 0), ("1", 1), ("261", 261), ("7fff", 0x7FFF), ("8000", 0x8000),
                        ("ffff", 0xFFFF), ("10000", 0x10000), ("7fffffff", 0x7FFFFFFF),
                        ("80000000", 0x80000000), ("ffffffff", 0xFFFFFFFF)]:
        yield "dword-" + name, seed(dword(value), REG_DWORD)
    yield "dword-3-bytes", seed(b"\x05\x01\x07", REG_DWORD)
    yield "dword-1-byte", seed(b"\x05", REG_DWORD)
    yield "dword-0-one-byte", seed(b"\0", REG_DWORD)
    yield "dword-8-bytes-fits", seed(dword(1) + dword(0), REG_DWORD)
    yield "dword-5-bytes-too-long", seed(dword(0) + b"\x01", REG_DWORD)
    yield "dword-8-bytes-too-long", seed(b"\xff" * 8, REG_DWORD)
    yield "dword-1024-zero", seed(b"\0" * 1024, REG_DWORD)
    yield "dword-1024-last-set", seed(b"\0" * 1023 + b"\x01", REG_DWORD)
    yield "dword-1025-beyond-limit", seed(dword(261) + b"\0" * 1021, REG_DWORD)
    yield "dword-location-2", seed(dword(261), REG_DWORD, flags=FOLDER)
    # Every other type the registry knows, and one it does not.
    text = utf16(TOOL + nul)
    for name, value_type, data in [
            ("none", REG_NONE, text), ("expand-sz", REG_EXPAND_SZ, utf16("%SystemRoot%\\msinfo32.exe\0")),
            ("binary", REG_BINARY, b"\x01\x02\x03\x00"),
            ("binary-1025-beyond-limit", REG_BINARY, b"\x01" * 1025),
            ("dword-big-endian", REG_DWORD_BIG_ENDIAN, b"\x00\x00\x01\x05"),
            ("link", REG_LINK, utf16("\\Registry\\Machine")),
            ("multi-sz", REG_MULTI_SZ, utf16("a\0b\0\0")),
            ("resource-list", REG_RESOURCE_LIST, dword(1) + b"\0" * 12),
            ("full-resource-descriptor", REG_FULL_RESOURCE_DESCRIPTOR, b"\0" * 16),
            ("resource-requirements-list", REG_RESOURCE_REQUIREMENTS_LIST, dword(32) + b"\0" * 28),
            ("qword", REG_QWORD, struct.pack("<Q", 2**40 + 5)),
            ("unknown-type", 0x12345678, text), ("type-all-bits", 0xFFFFFFFF, text)]:
        yield "type-" + name, seed(data, value_type)
    yield "type-expand-sz-location-2", seed(TOOL_FOLDER + nul, REG_EXPAND_SZ, flags=FOLDER)
    yield "type-expand-sz-1024", seed("e" * 1024, REG_EXPAND_SZ)
    # Opens and queries that fail, each way Windows reports it.
    for name, result in [("not-found", NOT_FOUND), ("access-denied", ACCESS_DENIED),
                         ("invalid-handle", INVALID_HANDLE), ("more-data", MORE_DATA)]:
        yield "open-" + name, seed(TOOL + nul, open_result=result)
        yield "query-" + name, seed(TOOL + nul, query_result=result)
    yield "query-more-data-1025", seed("p" * 1024, size=2050, query_result=MORE_DATA)
    yield "empty-input", b""


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "about/tests/fuzz/corpus"
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    count = 0
    for name, data in seeds():
        (folder / name).write_bytes(data)
        count += 1
    print(f"{count} seeds in {folder}")


if __name__ == "__main__":
    main()
