#!/usr/bin/python3
"""End-to-end checks of the Windows program, Velistra.exe, under Wine on Xvfb with openbox.

  velistra_wine_e2e.py SCENARIO       run one scenario, exit 0 when it holds

The program is the Windows build's Velistra.exe (the folder in $VELISTRA_WINDOWS_BUILD_DIR).
Every scenario makes its own Wine prefix and its own X session, and drives the
program like a user, through xdotool; it checks window properties, pixels of
screenshots and the exit status that wine hands back.

Scenarios:
  splash     the splash: its size, centred, no title bar, no task-bar entry; a letter, Esc
             and Enter each end the program with status 0 and open no other window; arrow
             keys leave it open, and a click on its frame then opens the maximised main window
  answers    VAI draws into the selected question's slot only (pixel regions of every slot),
             a second question's answer leaves the first one's, Ricomincia empties them all,
             Esci ends the program with status 0
  about      "Informazioni" opens one About window however often it is chosen; OK, Enter and
             Esc each close it; "System Info..." with nothing registered shows the message and
             leaves the About window open; Esci with the About window open ends with status 0
  sysinfo    hostile registry values at both locations, beside planted stand-in programs
             where a split, re-quoted or relative command line would find them: none of
             them ever runs and the message box comes up each time; a valid location 1
             runs that tool exactly, with no arguments, and location 2 with a rooted
             folder runs the MSINFO32.EXE in it; values with characters outside the ANSI
             code page never start their ASCII look-alikes, and no batch or command script
             (nor any file but a .exe) runs; such a tool path, or one with %VAR% in it,
             starts exactly as stored
  scale-144  with LogPixels 144 (150 %) the splash shows at its scaled size with its picture
             painted, a click on its frame opens the main window, F1 the About window and its
             "System Info..." the message box, and the program stays alive throughout
  scale-168  the same with LogPixels 168 (175 %)
  no-display with DISPLAY and WAYLAND_DISPLAY unset the program ends at once with status 1 and
             one line saying that no display could be reached

Wine specifics: openbox does not give a newly mapped Wine window the focus, so
the scenarios activate a window (xdotool windowactivate) before typing into
it; Wine repaints a little after an event, so a "before" picture is taken once
the screen has settled.  Glyphs come from Wine's substitute fonts, so text is
checked by where it is drawn, never by its shape.
"""

import argparse
import os
import shlex
import subprocess
import sys

from PIL import ImageChops

from velistra_testing.layout import (ABOUT_CAPTION, ABOUT_CLIENT, ABOUT_OK, ABOUT_SYS_INFO, ESCI, LABEL1, LABEL4,
                                     RICOMINCIA, SPLASH_CLIENT, SPLASH_FREE_SURFACE, SPLASH_PICTURE, VAI,
                                     WINDOW_YELLOW, Rect, option_rect, slot_rect)
from velistra_testing.pixels import changed_outside, dark_pixels, region_pixels
from velistra_testing.program import MainWindow, Velistra
from velistra_testing.wine_harness import RegValue, WinePrefix, windows_build
from velistra_testing.x_session import ClientListSpy, Failure, Window, XSession, check, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))

TITLE = "Velistra"

LOCATION1 = r"SOFTWARE\Microsoft\Shared Tools\MSINFO"
LOCATION2 = r"SOFTWARE\Microsoft\Shared Tools Location"


# ---- the screen

class WineXSession(XSession):
    def click(self, x, y, button=1):
        # xdotool's "mousemove --sync" waits for the pointer to move, some 15 s when it is
        # already there (a second click on the same button): step aside first.
        self.run("xdotool", "mousemove", str(x + 1), str(y))
        super().click(x, y, button)


def settled(session, first=None):
    """A screenshot once two in a row are the same: Wine has finished repainting."""
    state = {"last": first}

    def same():
        shot = session.screenshot()
        last, state["last"] = state["last"], shot
        return shot if last is not None and ImageChops.difference(last, shot).getbbox() is None else None
    return wait_for(same, "the screen to settle")


def activate(session, window):
    """Gives a window the keyboard focus, as a user's click on it would (openbox does not for Wine)."""
    def focused():
        if session.focused_window() == window.id:
            return True
        session.run("xdotool", "windowactivate", str(window.id), check=False)
        return False
    wait_for(focused, "window 0x%x to have the keyboard focus" % window.id)


class WineVelistra(Velistra):
    """One run of Velistra.exe through wine in a session whose environment holds the prefix."""

    def __init__(self, session, exe):
        # Started through wine; alive() and wait_exit() are the Linux run's.
        self.session = session
        self.process = session.launch(["wine", exe], name="velistra")

    def windows(self):
        """The program's viewable top-level windows, managed by openbox or not."""
        check(self.alive(), "the program ended unexpectedly (status %s): %s"
              % (self.process.returncode, self.session.log_text("velistra")[-2000:]))
        out = self.session.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                               "--name", "", check=False)
        found = []
        for wid in sorted({int(v) for v in out.split()}):
            geometry = self.session.geometry(wid)
            if geometry and self.session.property(wid, "WM_NAME"):
                found.append(geometry)
        return found

    def titled(self, caption):
        return [w for w in self.windows() if self.session.wm_name(w.id) == caption]

    def wait_splash(self):
        def shown():
            found = self.windows()
            return found[0] if len(found) == 1 else None
        splash = wait_for(shown, "the splash window to be shown")

        # Once openbox has placed it, it stays put: two looks in a row find it in one place.
        last = [splash]

        def placed():
            now = self.session.geometry(splash.id)
            before, last[0] = last[0], now
            if now and before and (now.x, now.y, now.width, now.height) == (before.x, before.y, before.width,
                                                                            before.height):
                return now
            return None
        return wait_for(placed, "the splash to stay in place")

    def wait_splash_painted(self, splash):
        box = Rect(splash.x, splash.y, splash.width, splash.height)
        wait_for(lambda: dark_pixels(self.session.screenshot(), box) > 500, "the splash to be painted")

    def wait_main_window(self, splash):
        def opened():
            for window in self.windows():
                if window.id != splash.id and self.session.wm_name(window.id) == TITLE:
                    return window
            return None
        main = wait_for(opened, 'a window titled "%s"' % TITLE)
        wait_for(lambda: {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
                 <= self.session.atoms(main.id, "_NET_WM_STATE"), "the main window to be maximised")
        return wait_for(lambda: (lambda g: g if g and g.width > self.session.width * 0.9 else None)(
            self.session.geometry(main.id)), "the main window to fill the screen")


class Run:
    """A fresh prefix and X session for a scenario."""

    def __init__(self, session, prefix):
        self.session, self.prefix = session, prefix
        self.exe = windows_build("Velistra.exe")
        # The program's current folder: C:\work, so that relative paths land there and not in C:\ itself.
        os.makedirs(prefix.drive_c("work"), exist_ok=True)
        os.chdir(prefix.drive_c("work"))

    def start(self):
        return WineVelistra(self.session, self.exe)

    def main_window(self):
        """Starts the program and clicks its splash's frame: the program and its main window."""
        program = self.start()
        splash = program.wait_splash()
        program.wait_splash_painted(splash)
        program.click_splash_frame(splash)
        main = program.wait_main_window(splash)
        wait_for(lambda: self.session.geometry(splash.id) is None, "the splash to close")
        form = MainWindow(self.session, main)
        settled(self.session)
        return program, main, form


# ---- splash

def scenario_splash(run):
    session = run.session
    for key in ("a", "Escape", "Return"):
        with ClientListSpy(session) as spy:
            program = run.start()
            splash = program.wait_splash()
            if key == "a":
                check_splash_window(session, program, splash)
            program.wait_splash_painted(splash)
            activate(session, splash)
            session.key(key)
            status = program.wait_exit()
            check(status == 0, "the program ended with status %s after the key %s" % (status, key))
            others = spy.seen() - {splash.id}
        check(not others, "the key %s on the splash opened other windows: %s"
              % (key, ", ".join("0x%x" % w for w in others)))

    program = run.start()
    splash = program.wait_splash()
    program.wait_splash_painted(splash)
    activate(session, splash)
    for key in ("Right", "Left", "Up", "Down", "F5"):
        session.key(key)
    # X delivers the events in order: the click reaches the program after the keys.
    # Had a key closed the splash, the program would be gone and no main window could open.
    program.click_splash_frame(splash)
    main = program.wait_main_window(splash)
    wait_for(lambda: session.geometry(splash.id) is None, "the splash to close")
    check([w.id for w in program.windows()] == [main.id], "windows besides the main window: %s" % program.windows())
    extents = session.frame_extents(main.id)
    check(extents and extents[2] > 0, "the main window has no title bar (frame extents %s)" % (extents,))
    form = MainWindow(session, main)
    image = settled(session)
    check(image.getpixel((form.origin[0] + 2, form.origin[1] + 2)) == WINDOW_YELLOW, "window is not yellow")
    activate(session, main)
    session.key("alt+F4")
    check(program.wait_exit() == 0, "closing the main window did not end the program with status 0")


def check_splash_window(session, program, splash):
    check(program.alive(), "the program ended by itself")
    check(SPLASH_CLIENT[0] <= splash.width <= SPLASH_CLIENT[0] + 8
          and SPLASH_CLIENT[1] <= splash.height <= SPLASH_CLIENT[1] + 8,
          "splash is %dx%d, expected its %dx%d client area and at most a thin border"
          % ((splash.width, splash.height) + SPLASH_CLIENT))
    dx = splash.x + splash.width / 2 - session.width / 2
    dy = splash.y + splash.height / 2 - session.height / 2
    check(abs(dx) <= 1 and abs(dy) <= 1, "splash %r is not centred on the %dx%d screen"
          % (splash, session.width, session.height))
    managed = splash.id in session.client_list()
    extents = session.frame_extents(splash.id)
    check(not managed or extents in (None, (0, 0, 0, 0)),
          "openbox decorates the splash (frame extents %s): it has a title bar" % (extents,))
    kinds = session.atoms(splash.id, "_NET_WM_WINDOW_TYPE")
    states = session.atoms(splash.id, "_NET_WM_STATE")
    check(not managed or "_NET_WM_STATE_SKIP_TASKBAR" in states or kinds & {
        "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_UTILITY"},
        "the splash would get a task-bar entry: type %s, state %s" % (kinds, states))


# ---- answers

def ask(run, form, index, answered):
    """Selects a question, presses VAI and checks that exactly its slot received text."""
    session = run.session
    before_click = session.screenshot()
    form.click(option_rect(index))
    # The option's mark is drawn when Wine has delivered the click: wait for it, then for quiet.
    option = form.on_screen(option_rect(index))
    wait_for(lambda: list(region_pixels(before_click, option)) != list(region_pixels(session.screenshot(), option)),
             "question %d to show as selected" % index)
    before = settled(session)
    form.click(VAI)
    after = wait_for(lambda: (lambda shot: shot if dark_pixels(shot, form.slot(index)) >= 20 else None)(
        session.screenshot()), "text in the slot of question %d" % index)
    after = settled(session, after)
    allowed = [form.on_screen(slot_rect(index)), form.on_screen(option_rect(index)).grown(3)]
    allowed += [form.on_screen(b).grown(3) for b in (ESCI, VAI, RICOMINCIA)]
    stray = changed_outside(before, after, allowed)
    check(stray is None, "VAI on question %d also changed pixels elsewhere, within %s" % (index, stray))
    expected_empty = [i for i in range(21) if i != index and i not in answered]
    check(form.empty_slots(after) == expected_empty, "after VAI on question %d the empty slots are %s, expected %s"
          % (index, form.empty_slots(after), expected_empty))
    return after


def scenario_answers(run):
    session = run.session
    program, main, form = run.main_window()
    image = session.screenshot()
    check(form.empty_slots(image) == list(range(21)), "slots not empty at start: %s"
          % sorted(set(range(21)) - set(form.empty_slots(image))))

    first, second = 13, 4  # Label2 in the right column, Label9 in the left one
    shot = ask(run, form, first, answered=[])
    answer = list(region_pixels(shot, form.slot(first)))
    shot = ask(run, form, second, answered=[first])
    check(list(region_pixels(shot, form.slot(first))) == answer, "the earlier answer changed")
    shot = ask(run, form, 0, answered=[first, second])

    title = list(region_pixels(shot, form.on_screen(LABEL1)))
    instructions = list(region_pixels(shot, form.on_screen(LABEL4)))
    form.click(RICOMINCIA)
    wait_for(lambda: form.empty_slots(session.screenshot()) == list(range(21)), "Ricomincia to empty every slot")
    shot = settled(session)
    check(form.empty_slots(shot) == list(range(21)), "a slot filled again after Ricomincia")
    check(list(region_pixels(shot, form.on_screen(LABEL1))) == title, "Ricomincia changed the title")
    check(list(region_pixels(shot, form.on_screen(LABEL4))) == instructions, "Ricomincia changed the instructions")
    check(program.alive(), "Ricomincia ended the program")

    form.click(ESCI)
    status = program.wait_exit()
    check(status == 0, "Esci ended the program with status %s" % status)


# ---- About

class About:
    def __init__(self, run, program, main, form):
        self.run, self.session, self.program, self.main, self.form = run, run.session, program, main, form

    def choose_informazioni(self):
        self.form.choose_informazioni()

    def open(self):
        """Opens the About window; its client area on the screen (the id is the window's)."""
        self.choose_informazioni()
        about = wait_for(lambda: (self.program.titled(ABOUT_CAPTION) or [None])[0], 'a window "%s"' % ABOUT_CAPTION)
        activate(self.session, about)
        settled(self.session)
        return self.client_area(about)

    def client_area(self, about):
        """Wine draws this window's own frame and caption: the client area lies inside the X window,
        with borders of one width on the left, the right and at the bottom, and the caption on top."""
        window = self.session.geometry(about.id)
        border = (window.width - ABOUT_CLIENT.width) // 2
        top = window.height - ABOUT_CLIENT.height - border
        check(0 <= border <= 8 and window.width == ABOUT_CLIENT.width + 2 * border,
              "the About window is %dx%d: no %dx%d client area in a frame" % (window.width, window.height,
                                                                             ABOUT_CLIENT.width, ABOUT_CLIENT.height))
        check(top - border >= 12, "the About window has no title bar: %r" % window)
        return Window(about.id, window.x + border, window.y + top, ABOUT_CLIENT.width, ABOUT_CLIENT.height)

    def ok_shows_the_focus(self, about):
        """The OK button draws its focus frame, one pixel inside its bevel, once the program has
        made the About window active and given OK the focus: only then do keys reach OK."""
        frame = Rect(about.x + ABOUT_OK.x + 8, about.y + ABOUT_OK.y + 3, ABOUT_OK.width - 16, 1)
        return dark_pixels(self.session.screenshot(), frame) == frame.width

    def click_in(self, about, rect):
        x, y = rect.centre()
        self.session.click(about.x + x, about.y + y)

    def gone(self, about):
        return self.session.geometry(about.id) is None

    def message_box(self, known, after="System Info..."):
        """The message box: a new window of the program bearing its title."""
        def shown():
            for window in self.program.windows():
                if window.id not in known and self.session.wm_name(window.id) == TITLE:
                    return window
            return None
        return wait_for(shown, "the message box after %s (markers: %s)" % (after, self.run.prefix.markers()))

    def message_box_or_run(self, known, planted):
        """After "System Info..." on a hostile value: (the message box or None, what ran of the planted programs).

        The launch, if there was one, has returned before the box comes up, so a planted
        program that was started is then either running or has left its marker."""
        prefix = self.run.prefix

        def ran():
            return prefix.markers() + prefix.running_programs(planted)

        def outcome():
            for window in self.program.windows():
                if window.id not in known and self.session.wm_name(window.id) == TITLE:
                    return window, ran()
            # No box, but something ran: once it has ended, the box had its time to come.
            found = ran()
            if found and not prefix.running_programs(planted):
                return None, found
            return None
        return wait_for(outcome, "the message box, or a planted program to run")

    def dismiss(self, box, about):
        activate(self.session, box)
        self.session.key("Return")
        wait_for(lambda: self.session.geometry(box.id) is None, "the message box to close")
        check(self.session.geometry(about.id) is not None, "the About window closed with the message box")

    def wait_only(self, known, why):
        """Waits until the program shows exactly the known windows (a closed box may linger a moment)."""
        def only():
            extra = [w for w in self.program.windows() if w.id not in known]
            for w in extra:
                sys.stderr.write("%s: still open: %r %r\n" % (why, w, self.session.wm_name(w.id)))
            return not extra
        wait_for(only, "only the main and About windows to be open (%s)" % why)

    def system_info(self, about):
        """Clicks "System Info..." like a user; the About window must be usable (no box in front)."""
        activate(self.session, about)
        self.click_in(about, ABOUT_SYS_INFO)


def scenario_about(run):
    session = run.session
    program, main, form = run.main_window()
    about_window = About(run, program, main, form)

    # Nothing is registered in a fresh prefix (Wine keeps the location 1 key, but no PATH in it).
    for key, name in ((LOCATION1, "PATH"), (LOCATION2, "MSINFO")):
        result = run.prefix.wine("reg.exe", "query", "HKLM\\" + key, "/v", name)
        check(result.returncode != 0, "a fresh prefix has %s\\%s registered" % (key, name))

    about = about_window.open()
    kinds = session.atoms(about.id, "_NET_WM_WINDOW_TYPE")
    states = session.atoms(about.id, "_NET_WM_STATE")
    check("_NET_WM_WINDOW_TYPE_UTILITY" in kinds or "_NET_WM_STATE_SKIP_TASKBAR" in states,
          "the About window would get a task-bar entry: type %s, state %s" % (kinds, states))
    check((about.x, about.y) == (ABOUT_CLIENT.x, ABOUT_CLIENT.y),
          "the About window's client area is at %d, %d, expected %d, %d" % (about.x, about.y, ABOUT_CLIENT.x,
                                                                           ABOUT_CLIENT.y))
    owner = session.property(about.id, "WM_TRANSIENT_FOR")
    check(("0x%x" % main.id) not in owner, "the main window owns the About window: %s" % owner)

    # Chosen again while open: no second About window. The program handles events in
    # their order, so once the question clicked after the menu shows as selected, the
    # menu's click has been handled too.
    activate(session, main)
    before = settled(session)
    about_window.choose_informazioni()
    form.click(option_rect(1))
    wait_for(lambda: list(region_pixels(before, form.on_screen(option_rect(1)))) != list(region_pixels(
        session.screenshot(), form.on_screen(option_rect(1)))), "the question clicked after the menu to be selected")
    check(len(program.titled(ABOUT_CAPTION)) == 1, "more than one About window: %s" % program.titled(ABOUT_CAPTION))

    # "System Info..." with nothing registered: the message, the About window stays.
    about_window.system_info(about)
    box = about_window.message_box({main.id, about.id})
    check(len(program.titled(ABOUT_CAPTION)) == 1, "the About window went under the message box")
    about_window.dismiss(box, about)

    # OK closes it; opened again it comes back; Enter (on OK, which has the focus) and Esc close it too.
    about_window.click_in(about, ABOUT_OK)
    wait_for(lambda: about_window.gone(about), '"OK" to close the About window')
    check(program.alive(), '"OK" ended the program')
    for key in ("Return", "Escape"):
        about = about_window.open()
        wait_for(lambda: about_window.ok_shows_the_focus(about), "OK to have the keyboard focus")
        session.key(key)
        wait_for(lambda: about_window.gone(about), "%s to close the About window" % key)
        check(program.alive(), "%s on the About window ended the program" % key)
        check(session.geometry(main.id) is not None, "the main window went with the About window")

    # Esci with the About window open ends everything.
    about_window.open()
    activate(session, main)
    form.click(ESCI)
    status = program.wait_exit()
    check(status == 0, "Esci with the About window open ended the program with status %s" % status)


# ---- the launcher against hostile registry values

def command_line_arguments(marker_text):
    """A Windows command line split as the C run-time splits it (enough for paths and plain words)."""
    return shlex.split(marker_text.replace("\\", "\\\\"), posix=True)


class Plants:
    """Stand-in programs wherever a wrong reading of a registry value would find one."""

    def __init__(self, prefix, marker_tool):
        self.prefix = prefix
        self.paths = [
            r"C:\Program.exe",                 # "C:\Program Files\..." split at its first blank
            r"C:\Program Files\x.exe",         # a quoted "C:\Program Files\x" taken as the program
            r"C:\planted.exe",                 # the program named after a stray quote
            r"C:\MSINFO32.EXE",                # an empty folder at location 2, on the current drive
            r"C:\Tools\MSINFO32.EXE",          # a folder rooted on the current drive, "\Tools"
            r"C:\work\MSINFO32.EXE",           # "." at location 2: the current folder
            r"C:\work\Tools\MSINFO32.EXE",     # a relative folder "Tools"
            r"C:\work\262\MSINFO32.EXE",       # a REG_DWORD 262 read as a folder at location 2
            r"C:\work\261",                    # ... or as a program at location 1
            r"C:\work\261.exe",
            r"C:\work\planted.exe",            # a relative program name at location 1
            r"C:\work\msinfo32.exe",
            # ASCII look-alikes that an ANSI read of the registry would find
            "C:\\t\\x.exe",                      # of C:\t\<fullwidth x>.exe, C:\t\x<fullwidth .exe>
            "C:\\t\\a.exe",                      # of C:\t\<a with macron>.exe
            "C:\\t\\y.exe",                      # of C:\t\<fullwidth y>.exe
            "C:\\x.exe",                         # of C:<fullwidth backslash>x.exe
            "C:\\t3\\MSINFO32.EXE",              # of the folder C:<fullwidth backslash>t3
            "C:\\tI\\MSINFO32.EXE",              # of the folder C:\t<fullwidth I>
            "C:\\t\\pAMD64\\MSINFO32.EXE",       # the folder C:\t\p%PROCESSOR_ARCHITECTURE% expanded
            # program files by their content, not by their names
            "C:\\t\\x.com",
            "C:\\t\\x.lnk",
        ]
        for path in self.paths:
            prefix.plant(marker_tool, path)
        # Scripts, which Windows runs through the command shell; the shell expands
        # C:\t\p%PROCESSOR_ARCHITECTURE%.bat into C:\t\pAMD64.bat.
        self.scripts = [
            "C:\\t\\pAMD64.bat",
            "C:\\t\\p%PROCESSOR_ARCHITECTURE%.bat",
            "C:\\t\\x.cmd",
            "C:\\t\\x.exe.bat",
            "C:\\t\\a&calc.cmd",
            "C:\\t\\a^b.bat",
        ]
        for path in self.scripts:
            prefix.plant_script(path)
        # The real tools of the positive cases, in folders with blanks.
        self.location1_tool = r"C:\Velistra Tools\msinfo32.exe"
        self.location2_folder = r"C:\Velistra Info"
        prefix.plant(marker_tool, self.location1_tool)
        prefix.plant(marker_tool, self.location2_folder + r"\MSINFO32.EXE")
        # Tools whose paths hold characters outside the ANSI code page, or that a
        # command shell would read as its own: started exactly as stored.
        self.exact_tools = [
            ("C:\\t\\\uff58.exe", None),
            (None, "C:\\t\uff29"),
            (None, "C:\\t\\p%PROCESSOR_ARCHITECTURE%"),
        ]
        for tool, folder in self.exact_tools:
            prefix.plant(marker_tool, tool or folder + r"\MSINFO32.EXE")

    def names(self):
        return {p.rsplit("\\", 1)[-1] for p in self.paths + self.scripts}


def hostile_cases(plants):
    tool = plants.location1_tool
    folder = plants.location2_folder
    overlong = "C:\\planted.exe" + " " * 1100
    return [
        # (what, location 1 value, location 2 value)
        ("a stray quote in the path", RegValue.text('C:\\Program Files\\x" C:\\planted.exe'), None),
        ("a stray quote, no terminating NUL", RegValue.text('C:\\Program Files\\x" C:\\planted.exe', False), None),
        ("a quoted program with an argument", RegValue.text('"C:\\planted.exe" /x'), None),
        ("a program with an argument", RegValue.text("C:\\planted.exe /x"), None),
        ("a path with blanks that names no file", RegValue.text("C:\\Program Files\\Nothing Here\\tool.exe"), None),
        ("a relative program name", RegValue.text("planted.exe"), None),
        ("a program from the current drive's root", RegValue.text("\\planted.exe"), None),
        ("a relative program name without extension", RegValue.text("msinfo32"), None),
        ("a REG_DWORD 261", RegValue.dword(261), None),
        ("a folder", RegValue.text("C:\\Program Files"), None),
        ("expandable text naming the tool", RegValue.text(tool, type_code=2), None),
        ("REG_BINARY with the tool's path, no terminator", RegValue.binary(tool.encode("ascii")), None),
        ("only a terminating NUL", RegValue.text(""), None),
        ("zero bytes of data", RegValue(1, b""), RegValue.text(folder)),
        ("overlong, more than 1024 bytes", RegValue.text(overlong), None),
        ("overlong expandable text", RegValue.text(overlong, type_code=2), None),
        # location 1 missing, hostile folders at location 2
        ("location 2: an empty folder", None, RegValue.text("")),
        ("location 2: a folder rooted on the current drive", None, RegValue.text("\\Tools")),
        ("location 2: the current folder", None, RegValue.text(".")),
        ("location 2: a relative folder", None, RegValue.text("Tools")),
        ("location 2: a relative folder, no terminating NUL", None, RegValue.text("Tools", False)),
        ("location 2: a REG_DWORD 262", None, RegValue.dword(262)),
        ("location 2: expandable text naming the folder", None, RegValue.text(folder, type_code=2)),
        ("location 2: REG_BINARY naming the folder", None, RegValue.binary(folder.encode("ascii"))),
        ("location 2: a stray quote", None, RegValue.text('C:\\Program Files\\x" C:\\Velistra Info')),
        ("location 2: a folder without the tool", None, RegValue.text("C:\\Program Files")),
        ("location 2: overlong", None, RegValue.text("C:\\" + "x" * 1100)),
        ("location 2: the tool itself, not its folder", None, RegValue.text(folder + "\\MSINFO32.EXE")),
        # characters that an ANSI read turns into ASCII look-alikes
        ("a fullwidth backslash", RegValue.text("C:\uff3cx.exe"), None),
        ("a fullwidth extension", RegValue.text("C:\\t\\x\uff0e\uff45\uff58\uff45"), None),
        ("an a with macron, no such file", RegValue.text("C:\\t\\\u0101.exe"), None),
        ("a fullwidth y, no such file", RegValue.text("C:\\t\\\uff59.exe"), None),
        ("location 2: a fullwidth backslash", None, RegValue.text("C:\uff3ct3")),
        ("location 2: a fullwidth t, no such folder", None, RegValue.text("C:\\\uff543")),
        # files that are no program: scripts for the command shell, and others
        ("a batch file with a variable", RegValue.text("C:\\t\\p%PROCESSOR_ARCHITECTURE%.bat"), None),
        ("a command script", RegValue.text("C:\\t\\x.cmd"), None),
        ("a batch file named .exe.bat", RegValue.text("C:\\t\\x.exe.bat"), None),
        ("a command script with &", RegValue.text("C:\\t\\a&calc.cmd"), None),
        ("a batch file with ^", RegValue.text("C:\\t\\a^b.bat"), None),
        ("a .com file", RegValue.text("C:\\t\\x.com"), None),
        ("a .lnk file", RegValue.text("C:\\t\\x.lnk"), None),
    ]


def set_locations(prefix, location1, location2):
    prefix.write_registry({LOCATION1: {"PATH": location1}, LOCATION2: {"MSINFO": location2}})


def check_stored(run, probe, key, name, value):
    """The registry holds the value as meant, as the program's reader sees it (through RegQueryValueExW)."""
    seen = run.prefix.read_registry(probe, key, name)
    if value is None:
        check(seen is None, "%s\\%s should be missing but reads %r" % (key, name, seen))
        return
    if len(value.data) > 2048:
        check(seen is None, "the overlong %s\\%s is readable: %r" % (key, name, seen))
    elif value.type in (1, 2):
        # A text stored without its NUL may come back with one.
        check(seen is not None and seen[0] == value.type and seen[1].rstrip(b"\0") == value.data.rstrip(b"\0"),
              "%s\\%s reads %r, expected type %d %r" % (key, name, seen, value.type, value.data))
    else:
        check(seen == (value.type, value.data), "%s\\%s reads %r, expected %r" % (key, name, seen,
                                                                                 (value.type, value.data)))


def scenario_sysinfo(run):
    session, prefix = run.session, run.prefix
    probe = windows_build("velistra_registry_probe.exe")
    plants = Plants(prefix, windows_build("velistra_marker_tool.exe"))
    check(prefix.markers() == [], "markers before anything ran: %s" % prefix.markers())

    # A planted program that does run is seen: its marker turns up.
    prefix.wine("C:\\Program.exe")
    wait_for(lambda: prefix.markers() == ["C:\\Program.exe.ran"], "the marker of C:\\Program.exe run by hand")
    prefix.remove_markers()

    program, main, form = run.main_window()
    about_window = About(run, program, main, form)
    about = about_window.open()
    known = {main.id, about.id}

    # Every case is tried, so that a failure lists all the values that went wrong.
    faults = []
    for what, location1, location2 in hostile_cases(plants):
        set_locations(prefix, location1, location2)
        check_stored(run, probe, LOCATION1, "PATH", location1)
        check_stored(run, probe, LOCATION2, "MSINFO", location2)
        about_window.system_info(about)
        box, ran = about_window.message_box_or_run(known, plants.names())
        if ran:
            faults.append("%s: a planted program ran (%s)" % (what, ", ".join(ran)))
        if not box:
            faults.append("%s: no message box" % what)
            wait_for(lambda: not prefix.running_programs(plants.names()), "the planted program to end")
            prefix.remove_markers()
            continue
        about_window.dismiss(box, about)
        about_window.wait_only(known, what)
        prefix.remove_markers()
    check(not faults, "hostile registry values went wrong:\n  " + "\n  ".join(faults))

    # Location 1 names the tool, in a folder with a blank: exactly that program, with no arguments.
    set_locations(prefix, RegValue.text(plants.location1_tool), RegValue.text(plants.location2_folder))
    check_stored(run, probe, LOCATION1, "PATH", RegValue.text(plants.location1_tool))
    launched(run, about_window, about, known, plants.location1_tool)

    # Location 1 missing, location 2 a rooted folder holding MSINFO32.EXE: that one.
    set_locations(prefix, None, RegValue.text(plants.location2_folder))
    check_stored(run, probe, LOCATION1, "PATH", None)
    launched(run, about_window, about, known, plants.location2_folder + "\\MSINFO32.EXE")

    # Exactly the path stored, beside the look-alikes and the expanded names planted above.
    for tool, folder in plants.exact_tools:
        set_locations(prefix, tool and RegValue.text(tool), folder and RegValue.text(folder))
        launched(run, about_window, about, known, tool or folder + "\\MSINFO32.EXE")

    activate(session, main)
    form.click(ESCI)
    check(program.wait_exit() == 0, "Esci did not end the program with status 0")


def launched(run, about_window, about, known, tool):
    prefix = run.prefix
    marker = tool + ".ran"
    prefix.remove_markers()
    about_window.system_info(about)
    wait_for(lambda: [m.lower() for m in prefix.markers()] == [marker.lower()],
             "%s to run (markers so far: %s)" % (tool, prefix.markers()))
    with open(prefix.host_path(prefix.markers()[0]), "rb") as f:
        command_line = f.read().decode("utf-16-le")
    arguments = command_line_arguments(command_line)
    check([a.lower() for a in arguments] == [tool.lower()],
          "%s ran with the command line %r, expected the program alone" % (tool, command_line))
    # No message after a launch: with the same values the next click launches again, and
    # then a hostile value brings exactly one box, in front of a usable About window.
    wait_for(lambda: not prefix.running_programs([tool.rsplit("\\", 1)[-1]]), "the tool to end")
    set_locations(prefix, RegValue.text(""), None)
    about_window.system_info(about)
    box = about_window.message_box(known)
    about_window.dismiss(box, about)
    about_window.wait_only(known, "a second message box after launching %s" % tool)
    prefix.remove_markers()


# ---- scales

def scenario_scale(dpi):
    def run(run):
        session, ratio = run.session, dpi / 96
        # The display setting of Windows' control panel, read by every program at its start.
        run.prefix.write_registry({r"Control Panel\Desktop": {"LogPixels": RegValue.dword(dpi)}},
                                  root="HKEY_CURRENT_USER")
        run.prefix.wait_idle()
        program = run.start()
        splash = program.wait_splash()
        client = (round(SPLASH_CLIENT[0] * ratio), round(SPLASH_CLIENT[1] * ratio))
        border = round(8 * ratio)  # the thin border the splash draws around its client area, scaled too
        check(client[0] <= splash.width <= client[0] + border and client[1] <= splash.height <= client[1] + border,
              "splash is %dx%d, expected %dx%d and at most a thin border at %d dpi"
              % ((splash.width, splash.height) + client + (dpi,)))
        x0, y0 = splash.x + (splash.width - client[0]) // 2, splash.y + (splash.height - client[1]) // 2
        picture = SPLASH_PICTURE
        picture = Rect(x0 + round(picture.x * ratio), y0 + round(picture.y * ratio), round(picture.width * ratio),
                       round(picture.height * ratio))

        def painted():
            shot = session.screenshot()
            red = sum(1 for r, g, b in region_pixels(shot, picture) if r > 150 and g < 120)
            return red > picture.width * picture.height // 20
        wait_for(painted, "the splash's picture to be painted")
        settled(session)
        check(program.alive(), "the program ended after painting the splash")
        session.click(x0 + round(SPLASH_FREE_SURFACE[0] * ratio), y0 + round(SPLASH_FREE_SURFACE[1] * ratio))
        main = program.wait_main_window(splash)
        settled(session)
        check(program.alive(), "the program ended after opening the main window")
        # The About window (F1) and, from its "System Info..." (Alt+S) with nothing registered, the message box.
        activate(session, main)
        session.key("F1")
        about = wait_for(lambda: (program.titled(ABOUT_CAPTION) or [None])[0], 'a window "%s"' % ABOUT_CAPTION)
        activate(session, about)
        settled(session)
        session.key("alt+s")
        known = {main.id, about.id}
        box = wait_for(lambda: next((w for w in program.windows() if w.id not in known
                                     and session.wm_name(w.id) == TITLE), None), "the message box")
        settled(session)
        check(program.alive(), "the program ended after showing the message box")
        activate(session, box)
        session.key("Return")
        wait_for(lambda: session.geometry(box.id) is None, "the message box to close")
        check(program.alive(), "the program ended after the message box closed")
    return run


# ---- no display

def scenario_no_display(run):
    env = run.prefix.env()
    for key in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(key, None)
    try:
        result = subprocess.run(["wine", run.exe], env=env, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        raise Failure("with no display the program did not end within 120 s")
    said = [line for line in (result.stdout + result.stderr).decode(errors="replace").splitlines()
            if line.startswith("Velistra: ")]
    check(result.returncode == 1, "with no display the program ended with status %s" % result.returncode)
    check(len(said) == 1 and "nessun display grafico" in said[0], "with no display the program said %r" % said)


SCENARIOS = {
    "splash": scenario_splash,
    "answers": scenario_answers,
    "about": scenario_about,
    "sysinfo": scenario_sysinfo,
    "scale-144": scenario_scale(144),
    "scale-168": scenario_scale(168),
    "no-display": scenario_no_display,
}


def run_scenario(name):
    try:
        windows_build("Velistra.exe")  # before any prefix is made: a missing build fails at once
        with WineXSession() as session:
            with WinePrefix(display=session.display) as prefix:
                prefix.apply_to_environment()
                try:
                    SCENARIOS[name](Run(session, prefix))
                except Failure:
                    sys.stderr.write("program output:\n%s\n" % session.log_text("velistra")[-4000:])
                    raise
                finally:
                    os.chdir(HERE)
    except Failure as failure:
        print("FAILED %s: %s" % (name, failure))
        return 1
    print("passed %s" % name)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    return run_scenario(parser.parse_args().scenario)


if __name__ == "__main__":
    sys.exit(main())
