#!/usr/bin/python3
"""The Windows installer and zip, from $VELISTRA_WINDOWS_BUILD_DIR, in a fresh Wine prefix.

  installer_test.py VERSION

A silent install (/S) puts Velistra.exe, the program of the build, into
C:\\Program Files\\Velistra\\ with the licences, adds a Start-menu shortcut named
Velistra that starts it, and registers the program in the list of installed
programs (name, version, publisher, icon, uninstaller); the silent uninstall
then leaves nothing of it.  (The packages hold the program of the build as it is, byte for byte.)
The zip holds the same program and the licences, flat, with no Unix folders.

Then, under LANG=it_IT.UTF-8 in a prefix and an X session of their own, the
installer's pages as a user goes through them with Enter, each screenshotted
(into $VELISTRA_SCREENSHOT_DIR when set) and read back through its controls:
every page in Italian, the GPL shown for information with "Avanti >" and no
"Accetto", and a last page whose ticked "Esegui Velistra" starts the program.
"""

import glob
import os
import re
import subprocess
import sys
import zipfile

from velistra_testing.wine_harness import WinePrefix, windows_build
from velistra_testing.x_session import Failure, XSession, check, wait_for

INSTALL_DIR = r"C:\Program Files\Velistra"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
START_MENUS = [r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs",
               r"C:\users\%s\AppData\Roaming\Microsoft\Windows\Start Menu\Programs"]
GPL = b"GNU GENERAL PUBLIC LICENSE"
LGPL = b"GNU LESSER GENERAL PUBLIC LICENSE"


def one_file(pattern):
    found = [p for p in glob.glob(os.path.join(os.path.dirname(windows_build("Velistra.exe")), pattern))
             if os.path.basename(p) != "Velistra.exe"]
    check(len(found) == 1, "expected one %s in the Windows build, found %s: build it with ./build.sh windows"
          % (pattern, found or "none"))
    return found[0]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def same_program(a, b):
    return a == b


def licence_kinds(contents):
    return {name for name, mark in (("GPL-3", GPL), ("LGPL-3", LGPL)) for data in contents if mark in data}


def uninstall_entries(prefix):
    """{subkey: {value name: data}} below the Uninstall key, as reg.exe lists them."""
    result = prefix.wine("reg.exe", "query", UNINSTALL_KEY, "/s")
    entries, current = {}, None
    for line in result.stdout.decode("utf-8", errors="replace").splitlines():
        if line.startswith("HKEY_"):
            current = entries.setdefault(line.strip(), {})
            continue
        match = re.match(r"\s+(\S.*?)\s+(REG_\w+)\s+(.*)$", line)
        if match and current is not None:
            current[match.group(1)] = match.group(3).strip()
    return {key: values for key, values in entries.items() if values}


def registry_mentions(prefix):
    """Every key and value of the machine's and the user's software that names Velistra."""
    return [line for root in (r"HKLM\Software", r"HKCU\Software") for line in prefix.registry_lines(root)
            if "velistra" in line.lower()]


def velistra_entries(prefix):
    return {k: v for k, v in uninstall_entries(prefix).items() if "velistra" in (v.get("DisplayName", "") + k).lower()}


def shortcuts(prefix):
    found = []
    for menu in START_MENUS:
        if "%s" in menu:
            users = os.listdir(prefix.drive_c("users"))
            menus = [menu % user for user in users]
        else:
            menus = [menu]
        for windows_folder in menus:
            folder = prefix.host_path(windows_folder)
            for root, dirs, files in os.walk(folder):
                found += [os.path.join(root, f) for f in files if "velistra" in f.lower()]
                found += [os.path.join(root, d) for d in dirs if "velistra" in d.lower()]
    return sorted(found)


def check_install(prefix, program, version):
    install_dir = prefix.host_path(INSTALL_DIR)
    check(os.path.isdir(install_dir), "no folder %s after the install" % INSTALL_DIR)
    installed = os.listdir(install_dir)
    check("Velistra.exe" in installed, "no Velistra.exe in %s: %s" % (INSTALL_DIR, installed))
    check(same_program(read(os.path.join(install_dir, "Velistra.exe")), program),
          "the installed Velistra.exe is not the program of the build")
    check(not any(name.lower() in ("bin", "usr") for name in installed), "Unix folders in %s: %s"
          % (INSTALL_DIR, installed))
    texts = [read(os.path.join(install_dir, n)) for n in installed if os.path.isfile(os.path.join(install_dir, n))]
    check(licence_kinds(texts) == {"GPL-3", "LGPL-3"}, "the install lacks licences: it holds %s" % installed)

    links = [p for p in shortcuts(prefix) if p.lower().endswith(".lnk")]
    check([os.path.basename(p) for p in links] == ["Velistra.lnk"],
          "expected one Start-menu shortcut Velistra.lnk, found %s" % links)
    link = read(links[0])
    target = INSTALL_DIR + "\\Velistra.exe"
    check(target.encode("utf-16-le") in link or target.encode("ascii") in link
          or target.lower().encode("utf-16-le") in link.lower(),
          "the shortcut %s does not start %s" % (links[0], target))

    entries = velistra_entries(prefix)
    check(len(entries) == 1, "expected one uninstall entry for Velistra, found %s" % (entries or "none"))
    (key, values), = entries.items()
    check(values.get("DisplayName", "").startswith("Velistra"), "%s: DisplayName %r" % (key, values.get("DisplayName")))
    check(values.get("DisplayVersion") == version, "%s: DisplayVersion %r, expected %s"
          % (key, values.get("DisplayVersion"), version))
    check(values.get("Publisher"), "%s: no Publisher" % key)
    check(values.get("DisplayIcon", "").lower().startswith(INSTALL_DIR.lower()), "%s: DisplayIcon %r"
          % (key, values.get("DisplayIcon")))
    uninstaller = values.get("UninstallString", "").strip('"')
    check(uninstaller.lower().startswith(INSTALL_DIR.lower() + "\\") and uninstaller.lower().endswith(".exe")
          and os.path.isfile(prefix.host_path(uninstaller)),
          "%s: UninstallString %r names no uninstaller in the program folder" % (key, values.get("UninstallString")))
    return uninstaller


def check_zip(path, program):
    with zipfile.ZipFile(path) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        check(archive.testzip() is None, "%s is damaged" % path)
        parts = {part.lower() for name in names for part in name.split("/")[:-1]}
        check(not parts & {"bin", "usr", "share"}, "Unix folders in %s: %s" % (path, names))
        # Flat: the files lie at the top, or in the one folder that holds it all.
        check(len({name.rsplit("/", 1)[0] if "/" in name else "" for name in names}) == 1,
              "%s is not flat: %s" % (path, names))
        programs = [n for n in names if n.lower().endswith(".exe")]
        check([n.rsplit("/", 1)[-1] for n in programs] == ["Velistra.exe"],
              "%s holds the programs %s, expected Velistra.exe alone" % (path, programs))
        check(same_program(archive.read(programs[0]), program), "the zip's Velistra.exe is not the program of the build")
        others = [archive.read(n) for n in names if n not in programs]
        check(licence_kinds(others) == {"GPL-3", "LGPL-3"}, "%s lacks licences: %s" % (path, names))
    print("zip: %s" % ", ".join(names))


# Each page as the Italian installer shows it: texts it must hold, and the button Enter presses.
ITALIAN_PAGES = [
    ("benvenuto", ["Installazione di Velistra", "Avanti >"], "Avanti >"),
    ("licenza", ["Accordo di licenza", "non chiede di essere accettata",
                 "Avanti >"], "Avanti >"),
    ("cartella", ["Selezione cartella installazione", "Avanti >"], "Avanti >"),
    ("menu-start", ["Selezione cartella menu Start", "Installa"], "Installa"),
    ("fine", ["Installazione di Velistra completata.", "Esegui Velistra", "Chiudi"], "Chiudi"),
]
ENGLISH = ["Next >", "Cancel", "I Agree", "Install", "Finish", "Close", "Welcome", "License Agreement"]


def page_texts(prefix, helper):
    """[(class, text, enabled, checked)] of the installer's window, its caption first."""
    # Into a file, not a pipe: a Wine server that this start brings up keeps
    # what it inherited open for as long as the installer runs.
    path, _ = prefix.scratch_file("texts.txt")
    with open(path, "wb") as out:
        subprocess.run(["wine", helper, "Velistra"], env=prefix.env(), stdin=subprocess.DEVNULL, stdout=out,
                       stderr=subprocess.DEVNULL, timeout=60, cwd=prefix.drive_c())
    with open(path, "rb") as f:
        rows = [line.split("|") for line in f.read().decode("utf-8", errors="replace").splitlines()]
    return [(r[0], r[1].replace("&", ""), r[2] == "1", r[3] == "1") for r in rows if len(r) == 4]


def walk_italian_pages(installer, helper):
    os.environ["LANG"] = os.environ["LC_ALL"] = "it_IT.UTF-8"
    shots = os.environ.get("VELISTRA_SCREENSHOT_DIR")
    with XSession() as session:
        with WinePrefix(display=session.display) as prefix:
            wine_env = {k: v for k, v in prefix.env().items() if k.startswith("WINE") or k in ("LANG", "LC_ALL")}
            session.launch(["wine", installer], name="installer", env=wine_env)
            shots = shots or session.scratch_dir()
            os.makedirs(shots, exist_ok=True)
            for name, wanted, button in ITALIAN_PAGES:
                def shown():
                    rows = page_texts(prefix, helper)
                    texts = " | ".join(text for _, text, _, _ in rows)
                    ready = any(cls == "Button" and text == button and enabled for cls, text, enabled, _ in rows)
                    return rows if ready and all(w in texts for w in wanted) else None
                try:
                    rows = wait_for(shown, "the installer's page '%s'" % name)
                except Failure:
                    raise Failure("the page '%s' does not read %s; it reads %s"
                                  % (name, wanted, [t for _, t, _, _ in page_texts(prefix, helper)]))
                session.screenshot().save(os.path.join(shots, "installer-%s.png" % name))
                english = [t for _, t, _, _ in rows for word in ENGLISH if t == word or t.startswith(word + " ")]
                check(not english, "the page '%s' shows English: %s" % (name, english))
                check(not any(text == "Accetto" for _, text, _, _ in rows),
                      "the page '%s' asks to accept the licence" % name)
                if name == "fine":
                    run = [checked for cls, text, _, checked in rows if text == "Esegui Velistra"]
                    check(run == [True], "'Esegui Velistra' is not ticked on the last page: %s" % run)
                windows = session.run("xdotool", "search", "--name", "Velistra").split()
                check(windows, "no installer window on the screen")
                session.run("xdotool", "windowactivate", "--sync", windows[0], check=False)
                session.key("Return")
            wait_for(lambda: prefix.running_programs(["Velistra.exe"]), "the last page to start Velistra")
            print("Italian pages: %s, screenshots in %s; Velistra started from the last page"
                  % (", ".join(name for name, _, _ in ITALIAN_PAGES), shots))


def main():
    version = sys.argv[1]
    try:
        program = read(windows_build("Velistra.exe"))
        installer = one_file("Velistra-*.exe")
        check_zip(one_file("Velistra-*.zip"), program)

        with WinePrefix() as prefix:
            check(not os.path.exists(prefix.host_path(INSTALL_DIR)) and not registry_mentions(prefix)
                  and not shortcuts(prefix), "a fresh prefix already has Velistra")
            result = prefix.wine(installer, "/S")
            check(result.returncode == 0, "the silent install ended with status %d" % result.returncode)
            # The installer has returned; its registry writes are on disk once the prefix is idle.
            prefix.wait_idle()
            uninstaller = check_install(prefix, program, version)
            print("installed: %s" % ", ".join(sorted(os.listdir(prefix.host_path(INSTALL_DIR)))))

            result = prefix.wine(uninstaller, "/S")
            check(result.returncode == 0, "the silent uninstall ended with status %d" % result.returncode)
            # The uninstaller copies itself away and returns at once; the copy does the work.
            wait_for(lambda: not os.path.exists(prefix.host_path(INSTALL_DIR)), "the program folder to go")
            prefix.wait_idle()
            left = shortcuts(prefix)
            check(not left, "the uninstall left Start-menu entries: %s" % left)
            left = velistra_entries(prefix)
            check(not left, "the uninstall left its registry entry: %s" % left)
            left = registry_mentions(prefix)
            check(not left, "the uninstall left registry keys or values that name Velistra: %s" % left)
            print("uninstalled: no folder, no shortcut, no registry key or value naming Velistra")
        walk_italian_pages(installer, windows_build("velistra_window_texts.exe"))
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
