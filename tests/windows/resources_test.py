#!/usr/bin/python3
"""What Windows reads from the program's and the installer's resources, from $VELISTRA_WINDOWS_BUILD_DIR.

  resources_test.py VERSION

Velistra.exe carries a manifest (resource 24, number 1): Windows 10 and 11 as
its systems, per-monitor DPI awareness version 2 (what Qt asks for), Common
Controls 6 and no elevation (asInvoker); and Wine, starting it, reads the
same DPI awareness and loads version 6 of the common controls.  The installer
carries a version
record of its own, product Velistra at VERSION, and a manifest that makes it
DPI-aware.
"""

import glob
import os
import sys
import xml.etree.ElementTree as ElementTree

import pefile

from velistra_testing.wine_harness import WinePrefix, windows_build
from velistra_testing.x_session import Failure, check

RT_MANIFEST = 24
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
NAMESPACES = {
    "asm1": "urn:schemas-microsoft-com:asm.v1",
    "asm3": "urn:schemas-microsoft-com:asm.v3",
    "compat": "urn:schemas-microsoft-com:compatibility.v1",
    "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
    "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
}


def manifest(pe, path):
    """The manifest of a program: resource type 24, number 1, as XML."""
    found = []
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != RT_MANIFEST:
            continue
        for entry in kind.directory.entries:
            for language in entry.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                found.append((entry.id, data))
    check([number for number, _ in found] == [1], "%s: manifests %s, expected number 1 alone"
          % (path, [number for number, _ in found] or "none"))
    return ElementTree.fromstring(found[0][1])


def texts(root, path):
    return [(element.text or "").strip() for element in root.findall(path, NAMESPACES)]


def version_strings(pe, path):
    """{(language and code page, key): value} of the version record's string tables."""
    found = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                for key, value in table.entries.items():
                    found[(table.LangID.decode(), key.decode())] = value.decode()
    check(found, "%s has no version record" % path)
    return found


def check_program(path):
    pe = pefile.PE(path)
    root = manifest(pe, path)
    check(texts(root, "compat:compatibility/compat:application/compat:supportedOS") == [""]
          and [e.get("Id") for e in root.findall("compat:compatibility/compat:application/compat:supportedOS",
                                                 NAMESPACES)] == [WINDOWS_10],
          "%s: supported systems are not Windows 10 and 11 alone" % path)
    settings = "asm3:application/asm3:windowsSettings/"
    check(texts(root, settings + "ws2016:dpiAwareness") == ["PerMonitorV2"],
          "%s: dpiAwareness %s, expected PerMonitorV2" % (path, texts(root, settings + "ws2016:dpiAwareness")))
    check(texts(root, settings + "ws2005:dpiAware") == ["true/pm"],
          "%s: dpiAware %s, expected true/pm (for Windows before 10 1607)" % (path, texts(root, settings + "ws2005:dpiAware")))
    controls = [e.attrib for e in root.findall("asm1:dependency/asm1:dependentAssembly/asm1:assemblyIdentity", NAMESPACES)]
    check([(c.get("name"), c.get("version")) for c in controls] == [("Microsoft.Windows.Common-Controls", "6.0.0.0")],
          "%s: depends on %s, expected Common Controls 6" % (path, controls))
    levels = [e.get("level") for e in root.iter("{%s}requestedExecutionLevel" % NAMESPACES["asm3"])]
    check(levels == ["asInvoker"], "%s: execution level %s, expected asInvoker" % (path, levels))
    print("program manifest: Windows 10 and 11, PerMonitorV2, Common Controls 6, asInvoker")


def check_under_wine(program):
    probe = windows_build("velistra_manifest_probe.exe")
    with WinePrefix() as prefix:
        result = prefix.wine(probe, "Z:" + os.path.abspath(program).replace("/", "\\"))
    said = result.stdout.decode(errors="replace").strip()
    words = said.split(" ", 6)
    check(result.returncode == 0 and len(words) == 7 and words[0] == "dpiAwareness",
          "the manifest probe said %r" % said)
    check(words[1] == "PerMonitorV2" and words[3] == "true/pm",
          "under Wine the program is DPI-aware as %s / %s, expected PerMonitorV2 / true/pm" % (words[1], words[3]))
    # Wine's common controls 6 come from its side-by-side assembly (their DllGetVersion says 5.81).
    check("microsoft.windows.common-controls_6595b64144ccf1df_6." in words[6].lower(),
          "under Wine the program gets the common controls %s from %s, not version 6" % (words[5], words[6]))
    print("under Wine: PerMonitorV2, common controls from %s" % words[6])


def check_installer(path, version):
    pe = pefile.PE(path)
    strings = version_strings(pe, path)
    # Italian (0x0410), in whichever code page the installer's maker writes.
    italian = {key: value for (language, key), value in strings.items() if language.lower().startswith("0410")}
    check(italian.get("ProductName") == "Velistra", "%s: ProductName %r" % (path, italian.get("ProductName")))
    check(italian.get("ProductVersion") == version, "%s: ProductVersion %r, expected %s"
          % (path, italian.get("ProductVersion"), version))
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
               fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
    check(numbers == tuple(int(n) for n in (version + ".0").split(".")[:4]),
          "%s: product version numbers %s" % (path, numbers))
    root = manifest(pe, path)
    aware = texts(root, "asm3:application/asm3:windowsSettings/ws2005:dpiAware")
    check(aware and aware[0].lower() == "true", "%s is not DPI-aware (dpiAware %s)" % (path, aware))
    print("installer: %s" % ", ".join("%s %s" % item for item in sorted(italian.items())))


def main():
    version = sys.argv[1]
    try:
        program = windows_build("Velistra.exe")
        installers = glob.glob(os.path.join(os.path.dirname(program), "Velistra-*-win64.exe"))
        check(len(installers) == 1, "expected one installer beside %s, found %s" % (program, installers))
        check_program(program)
        check_under_wine(program)
        check_installer(installers[0], version)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
