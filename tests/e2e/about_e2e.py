#!/usr/bin/python3
"""End-to-end checks of the About window on the real program, under Xvfb and openbox.

  about_e2e.py BINARY SCENARIO     run one scenario, exit 0 when it holds

Scenarios:
  about-window         "Informazioni" opens "Informazioni su Velistra": client area at (156, 129), 382 x 237,
                       fixed, no task-bar entry, no owner, the focus on it, the separator painted; choosing
                       "Informazioni" again opens no second window; Esc closes it and the program goes on
  about-sysinfo        "System Info..." (click and Alt+S) shows the message box over the open About window,
                       which stays open; "OK" then closes it
  about-keeps-running  with the About window open, closing the main window leaves the program running;
                       "OK" on the About window then ends it with status 0
  about-esci           "Esci" on the main window ends the program, About window and all, with status 0
  about-minimised      minimised by the window manager, the About window comes back, viewable and active, when
                       "Informazioni" is chosen and on F1; closing the main window while it is minimised brings it
                       back, and the program goes on with it
  about-keys           F1 opens the About window; Alt alone and F10 put the keyboard on the menu bar, where
                       Return chooses "Informazioni"; Ctrl+Q in the About window ends the program, status 0
  ctrl-q               Ctrl+Q on the main window ends the program, About window and all, with status 0

Driven like a user through xdotool; checked through window properties and screenshots. The harness (the X
session, the splash and the main window) comes from velistra_testing (tests/support).
"""

import argparse
import os
import sys

from velistra_testing.layout import ABOUT_CAPTION as CAPTION
from velistra_testing.layout import ABOUT_CLIENT as CLIENT
from velistra_testing.layout import ABOUT_OK as OK
from velistra_testing.layout import ABOUT_SYS_INFO as SYS_INFO
from velistra_testing.layout import ESCI, Rect
from velistra_testing.program import MainWindow, Velistra, run_scenario
from velistra_testing.x_session import ClientListSpy, check, wait_for

PIC_ICON = Rect.twips(240, 240, 540, 540)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)


class Program:
    """The program from its splash to the main window, with the About window's moves."""

    def __init__(self, session, binary):
        self.session = session
        self.velistra = Velistra(session, binary)
        splash = self.velistra.wait_splash()
        self.velistra.click_splash_frame(splash)
        self.main = self.velistra.wait_main_window(splash)
        self.form = MainWindow(session, self.main)

    def titled(self, caption):
        return [w for w in self.velistra.windows() if self.session.wm_name(w.id) == caption]

    def choose_informazioni(self):
        self.form.choose_informazioni()

    def open_about(self):
        self.choose_informazioni()
        about = wait_for(lambda: (self.titled(CAPTION) or [None])[0], 'a window "%s"' % CAPTION)
        wait_for(lambda: self.session.frame_extents(about.id) is not None, "openbox to take the About window in")
        wait_for(lambda: self.session.focused_window() == about.id, "the About window to have the focus")
        return wait_for(lambda: self.session.geometry(about.id), "the About window to stay viewable")

    def click_in(self, about, rect):
        x, y = rect.centre()
        self.session.click(about.x + x, about.y + y)

    def about_gone(self, about):
        return self.session.geometry(about.id) is None

    def message_box(self, about):
        """The message box that "System Info..." shows: a new window of the program bearing its title."""
        def shown():
            for window in self.velistra.windows():
                if window.id not in (about.id, self.main.id) and self.session.wm_name(window.id) == "Velistra":
                    return window
            return None
        box = wait_for(shown, "the message box")
        wait_for(lambda: self.session.focused_window() == box.id, "the message box to have the focus")
        return box

    def dismiss(self, box, about):
        self.session.key("Return")
        wait_for(lambda: self.session.geometry(box.id) is None, "the message box to close")
        wait_for(lambda: self.session.focused_window() == about.id, "the focus back on the About window")


def scenario_window(session, binary):
    program = Program(session, binary)
    with ClientListSpy(session) as spy:
        about = program.open_about()
        check((about.x, about.y, about.width, about.height) == (CLIENT.x, CLIENT.y, CLIENT.width, CLIENT.height),
              "About client area is %r, expected %r" % (about, CLIENT))

        kinds = session.atoms(about.id, "_NET_WM_WINDOW_TYPE")
        states = session.atoms(about.id, "_NET_WM_STATE")
        check("_NET_WM_WINDOW_TYPE_UTILITY" in kinds or "_NET_WM_STATE_SKIP_TASKBAR" in states,
              "the About window would get a task-bar entry: type %s, state %s" % (kinds, states))
        hints = session.property(about.id, "WM_NORMAL_HINTS")
        for bound in ("minimum", "maximum"):
            check("specified %s size: 382 by 237" % bound in hints, "not a fixed size: %s" % hints)
        # Qt tells the window manager through the Motif hints that the window offers
        # neither minimising nor maximising (openbox still draws those buttons by policy).
        hints = session.property(about.id, "_MOTIF_WM_HINTS").split("=", 1)[-1]
        fields = [int(field, 16) for field in hints.replace(" ", "").split(",") if field]
        check(len(fields) >= 2 and fields[0] & 0x1, "no Motif function hints: %r" % hints)
        check(not fields[1] & (0x8 | 0x10), "the About window offers minimise or maximise: %r" % hints)
        owner = session.property(about.id, "WM_TRANSIENT_FOR")
        check(("0x%x" % program.main.id) not in owner, "the main window owns the About window: %s" % owner)
        extents = session.frame_extents(about.id)
        check(extents[2] > extents[0], "no title bar above the About window: frame %s" % (extents,))

        image = session.screenshot()
        x0, y0 = about.x, about.y
        for x in (6, 200, 377):
            check(image.getpixel((x0 + x, y0 + 163)) == GREY, "Line1(1) is not grey at x %d" % x)
        for x in (7, 200, 377):
            for y in (164, 165):
                check(image.getpixel((x0 + x, y0 + y)) == WHITE, "Line1(0) is not white at %d, %d" % (x, y))
        icon = image.crop((x0 + PIC_ICON.x, y0 + PIC_ICON.y, x0 + PIC_ICON.x + PIC_ICON.width,
                           y0 + PIC_ICON.y + PIC_ICON.height))
        check(len(icon.getcolors(4096) or []) >= 4, "picIcon shows no picture")

        # Chosen again while open: the open window comes back to the front, no second one opens.
        session.click(program.main.x + program.main.width // 2, program.main.y + program.main.height - 20)
        wait_for(lambda: session.focused_window() == program.main.id, "the main window to have the focus")
        program.choose_informazioni()
        wait_for(lambda: session.focused_window() == about.id, "the About window to come back to the front")
        check(len(program.titled(CAPTION)) == 1, "more than one About window")

        session.key("Escape")
        wait_for(lambda: program.about_gone(about), "Esc to close the About window")
        check(program.velistra.alive(), "closing the About window ended the program")
        check(session.geometry(program.main.id) is not None, "the main window went with the About window")
        opened = spy.seen() - {program.main.id, about.id}
        check(not opened, "other windows appeared: %s" % sorted(hex(w) for w in opened))
    program.form.click(ESCI)
    check(program.velistra.wait_exit() == 0, "Esci did not end the program with status 0")


def scenario_sysinfo(session, binary):
    program = Program(session, binary)
    about = program.open_about()

    program.click_in(about, SYS_INFO)
    box = program.message_box(about)
    check(session.geometry(about.id) is not None, "the About window closed under the message box")
    program.dismiss(box, about)

    # The access key: Alt+S presses "System Info..." too.
    session.key("alt+s")
    box = program.message_box(about)
    program.dismiss(box, about)
    check(session.geometry(about.id) is not None, "the About window closed after the message")

    program.click_in(about, OK)
    wait_for(lambda: program.about_gone(about), '"OK" to close the About window')
    check(program.velistra.alive(), '"OK" ended the program')
    program.form.click(ESCI)
    check(program.velistra.wait_exit() == 0, "Esci did not end the program with status 0")


def scenario_keeps_running(session, binary):
    program = Program(session, binary)
    about = program.open_about()

    session.run("xdotool", "windowactivate", "--sync", str(program.main.id))
    wait_for(lambda: session.focused_window() == program.main.id, "the main window to have the focus")
    session.key("alt+F4")  # openbox closes the focused window
    wait_for(lambda: session.geometry(program.main.id) is None, "the main window to close")

    # Still running and answering: the About window's access key still shows the message.
    session.run("xdotool", "windowactivate", "--sync", str(about.id))
    wait_for(lambda: session.focused_window() == about.id, "the About window to have the focus")
    session.key("alt+s")
    box = program.message_box(about)
    program.dismiss(box, about)

    program.click_in(about, OK)
    check(program.velistra.wait_exit() == 0, "the program did not end with status 0 after its last window")


def scenario_esci(session, binary):
    program = Program(session, binary)
    # With the About window open and viewable (open_about waits for that), Esci
    # ends the whole program: the About window must not keep it running.
    program.open_about()
    program.form.click(ESCI)
    check(program.velistra.wait_exit() == 0, "Esci did not end the program with status 0")


def minimise(session, window):
    session.run("xdotool", "windowminimize", "--sync", str(window.id))
    wait_for(lambda: session.geometry(window.id) is None, "the window manager to minimise the About window")
    check("_NET_WM_STATE_HIDDEN" in session.atoms(window.id, "_NET_WM_STATE"), "the About window is not minimised")


def settled(session, window, what):
    """The window's geometry once it has stopped moving (openbox animates minimising and restoring)."""
    last = [None]

    def still():
        now = session.geometry(window.id)
        now_key = now and (now.x, now.y, now.width, now.height)
        same, last[0] = now_key is not None and now_key == last[0], now_key
        return now if same else None
    return wait_for(still, what, interval=0.2)


def wait_back(session, about, how):
    settled(session, about, "the About window to be viewable again after " + how)
    wait_for(lambda: session.active_window() == about.id, "the About window to be active after " + how)
    check("_NET_WM_STATE_HIDDEN" not in session.atoms(about.id, "_NET_WM_STATE"),
          "the About window is still marked minimised after " + how)


def activate(session, window):
    session.run("xdotool", "windowactivate", "--sync", str(window.id))
    wait_for(lambda: session.focused_window() == window.id, "the window 0x%x to have the focus" % window.id)


def scenario_minimised(session, binary):
    program = Program(session, binary)
    about = program.open_about()
    first = program.titled(CAPTION)

    minimise(session, about)
    program.choose_informazioni()
    wait_back(session, about, '"Informazioni"')
    check(program.titled(CAPTION) and [w.id for w in program.titled(CAPTION)] == [w.id for w in first],
          "not the same single About window")

    minimise(session, about)
    activate(session, program.main)
    session.key("F1")
    wait_back(session, about, "F1")

    # The main window closes while the About window is minimised: the program
    # would run on with nothing to reach, so the About window comes back.
    minimise(session, about)
    activate(session, program.main)
    session.key("alt+F4")
    wait_for(lambda: session.geometry(program.main.id) is None, "the main window to close")
    back = settled(session, about, "the About window to come back once the main window closed")
    check(program.velistra.alive(), "the program ended with the main window")
    activate(session, about)
    program.click_in(back, OK)
    check(program.velistra.wait_exit() == 0, "the program did not end with status 0 after its last window")


def scenario_keys(session, binary):
    program = Program(session, binary)
    activate(session, program.main)
    for keys in (["F1"], ["alt", "Return"], ["F10", "Return"], ["F10", "KP_Enter"]):
        for key in keys:
            session.key(key)
        about = wait_for(lambda: (program.titled(CAPTION) or [None])[0], 'a window "%s" after %s' % (CAPTION, keys))
        about = wait_for(lambda: session.geometry(about.id), "the About window to be viewable")
        wait_for(lambda: session.focused_window() == about.id, "the About window to have the focus")
        if keys != ["F10", "KP_Enter"]:
            session.key("Escape")
            wait_for(lambda: program.about_gone(about), "Esc to close the About window")
            activate(session, program.main)
    check(program.velistra.alive(), "the program ended early")
    session.key("ctrl+q")
    check(program.velistra.wait_exit() == 0, "Ctrl+Q in the About window did not end the program with status 0")


def scenario_ctrl_q(session, binary):
    program = Program(session, binary)
    program.open_about()
    activate(session, program.main)
    session.key("ctrl+q")
    check(program.velistra.wait_exit() == 0, "Ctrl+Q did not end the program with status 0")


SCENARIOS = {
    "about-window": scenario_window,
    "about-sysinfo": scenario_sysinfo,
    "about-keeps-running": scenario_keeps_running,
    "about-esci": scenario_esci,
    "about-minimised": scenario_minimised,
    "about-keys": scenario_keys,
    "ctrl-q": scenario_ctrl_q,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    return run_scenario(args.scenario, SCENARIOS[args.scenario], os.path.abspath(args.binary))


if __name__ == "__main__":
    sys.exit(main())
