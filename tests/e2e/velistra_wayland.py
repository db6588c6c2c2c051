#!/usr/bin/python3
"""End-to-end checks of the real Velistra program on a Wayland desktop (weston 10 with XWayland).

  velistra_wayland.py BINARY SCENARIO      run one scenario, exit 0 when it holds

Scenarios:
  x11-first         on X11 under openbox with a Wayland display too, the program runs on X11 and the window
                    manager centres its frameless splash, out of the task bar
  platform-choice   with both displays the program runs on X11 (through XWayland); -platform, --platform and
                    QT_QPA_PLATFORM choose Wayland; with no X display it runs on Wayland and writes nothing on
                    standard error. The plug-in in use is read from the process's mapped libraries.
  native-keys       on Wayland, arrow keys leave the splash open and a letter or Esc ends the program (status 0)
  native-frame-click on Wayland, the frameless splash's frame click opens the main window; Esci, or closing the
                    main window, ends the program (status 0)
  native-about      on Wayland, the About window buried under the main window or minimised comes back through
                    F1 and Informazioni; minimised when the main window closes, it comes back by itself; Esc then
                    ends the program
  messages          no display at all, a Wayland display but no Wayland plug-in, an X display that does not
                    answer: status 1 and one line each, naming what is missing
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys

from velistra_testing.layout import ESCI, LABEL1, SPLASH_CLIENT, SPLASH_FREE_SURFACE, TITLE_PINK, px
from velistra_testing.program import check_splash
from velistra_testing.weston_session import PATIENCE, SOCKET, HeadlessWeston, WestonSession, plug_ins
from velistra_testing.x_session import Failure, XSession, check, wait_for

SURFACE = (239, 239, 239)  # the default theme's window colour, the splash's surface
# The About window's separator: Line1(1), grey, from 90, 2445 twips, the white Line1(0) just below it.
SEPARATOR_FROM = (px(90), px(2445))
ABOUT_CLIENT_WIDTH, ABOUT_CLIENT_HEIGHT = px(5730), px(3555)
# Qt's own Wayland decoration: its buttons 15 px above the client area, centred 61 px (minimise) and 15 px
# (close) left of the client's right edge.
MINIMISE_FROM_RIGHT, CLOSE_FROM_RIGHT, BUTTONS_ABOVE = 61, 15, 15
# How long one try of an action may take to show its effect before it is repeated.
TRY = 15.0


class Program:
    def __init__(self, session, binary, args=(), env=None):
        self.session = session
        self.process = session.launch([binary] + list(args), name="velistra",
                                      env=env if env is not None else session.program_env(x11=False))

    def alive(self):
        return self.process.poll() is None

    def check_alive(self):
        check(self.alive(), "the program ended unexpectedly (status %s): %s"
              % (self.process.returncode, self.session.log_text("velistra")[-2000:]))

    def wait_exit(self):
        wait_for(lambda: not self.alive(), "the program to end")
        return self.process.returncode

    def end(self):
        if self.alive():
            self.process.terminate()
        self.process.wait(timeout=PATIENCE)


# ---- finding the windows by their pixels

def splash_client(image):
    """The splash's client area (x, y), when the only surface-coloured box on screen has its size."""
    box = WestonSession.box_of(image, SURFACE)
    if box and abs(box[2] - SPLASH_CLIENT[0]) <= 1 and abs(box[3] - SPLASH_CLIENT[1]) <= 1:
        return box[:2]
    return None


def main_origin(image):
    """The main window's layout origin, found by the title label."""
    box = WestonSession.box_of(image, TITLE_PINK)
    if box and abs(box[2] - LABEL1.width) <= 1 and abs(box[3] - LABEL1.height) <= 1:
        return box[0] - LABEL1.x, box[1] - LABEL1.y
    return None


def about_client(image):
    """The About window's client area (x, y), found by its separator lines."""
    start = WestonSession.find_run(image, (128, 128, 128), 300, below=(255, 255, 255))
    return start and (start[0] - SEPARATOR_FROM[0], start[1] - SEPARATOR_FROM[1])


def on_screen(session, find):
    return find(session.screenshot())


def wait_splash(session, program):
    def shown():
        program.check_alive()
        return on_screen(session, splash_client)
    return wait_for(shown, "the splash, frameless, %dx%d" % SPLASH_CLIENT)


def click_frame(session):
    """Clicks the free surface of the splash's frame, wherever the splash is now."""
    found = on_screen(session, splash_client)
    if found:
        session.click(found[0] + SPLASH_FREE_SURFACE[0], found[1] + SPLASH_FREE_SURFACE[1])


def open_main_window(session, program):
    wait_splash(session, program)
    return session.act_until(lambda: click_frame(session), lambda: on_screen(session, main_origin),
                             "the splash's frame click")


# ---- scenarios

def scenario_x11_first(session, binary):
    """Runs in an X session with openbox: the window manager that places windows as designed."""
    wayland = HeadlessWeston(session)
    # An empty QT_QPA_PLATFORM chooses nothing, for Qt as for the program.
    program = check_splash(session, binary, env=dict(wayland.env(), QT_QPA_PLATFORM=""))
    loaded = plug_ins(program.process.pid)
    check("libqxcb.so" in loaded and "libqwayland-generic.so" not in loaded,
          "with a Wayland display the program runs on %s" % loaded)


PLATFORM_ROWS = [
    # name, arguments, environment (Wayland, X11, extra), plug-in in use, standard error stays empty
    ("both displays", [], (True, True, None), "libqxcb.so", False),
    ("-platform wayland", ["-platform", "wayland"], (True, True, None), "libqwayland-generic.so", False),
    ("--platform wayland", ["--platform", "wayland"], (True, True, None), "libqwayland-generic.so", False),
    ("QT_QPA_PLATFORM=wayland", [], (True, True, {"QT_QPA_PLATFORM": "wayland"}), "libqwayland-generic.so",
     False),
    # X11 is not asked for without a display: no warning of its failure.
    ("no X display", [], (True, False, None), "libqwayland-generic.so", True),
]


def scenario_platform_choice(session, binary):
    for name, args, (wayland, x11, extra), expected, quiet in PLATFORM_ROWS:
        program = Program(session, binary, args, session.program_env(wayland, x11, extra))

        def painted():
            program.check_alive()
            return session.count(session.screenshot(), SURFACE) > SPLASH_CLIENT[0] * SPLASH_CLIENT[1] // 2
        wait_for(painted, "%s: the splash to be shown" % name)
        # The splash is up: the platform was chosen before any window.
        loaded = plug_ins(program.process.pid)
        check(expected in loaded, "%s: the program runs without %s (it mapped %s)" % (name, expected, loaded))
        if expected == "libqxcb.so":
            check("libqwayland-generic.so" not in loaded, "%s: the Wayland plug-in was loaded too" % name)
        if quiet:
            err = session.log_text("velistra")
            check(err == "", "%s: the program wrote to standard error: %r" % (name, err))
        program.end()
        wait_for(lambda: session.count(session.screenshot(), SURFACE) == 0, "%s: the splash to go" % name)


def scenario_native_keys(session, binary):
    for key in ("a", "Escape"):
        program = Program(session, binary)
        wait_splash(session, program)
        session.act_until(lambda: session.key(key), lambda: not program.alive(), "the key %s on the splash" % key)
        status = program.wait_exit()
        check(status == 0, "the key %s ended the program with status %s" % (key, status))
        # The next run's splash may open elsewhere: this one must be gone first.
        wait_for(lambda: on_screen(session, splash_client) is None, "the splash to go with its program")
    # Arrow keys do nothing: the frame click after them still finds the splash and opens the main window.
    program = Program(session, binary)
    wait_splash(session, program)
    # Had an arrow closed the splash, the frame click after them would find none.
    for key in ("Right", "Left", "Up", "Down"):
        session.key(key)
    session.act_until(lambda: click_frame(session), lambda: on_screen(session, main_origin),
                      "the frame click after the arrow keys")
    program.check_alive()


def close_main_window(session):
    # The close button of Qt's title bar, top right of the maximised window.
    session.click(session.width - 3 - CLOSE_FROM_RIGHT, BUTTONS_ABOVE)


def scenario_native_frame_click(session, binary):
    for way in ("Esci", "the close button"):
        program = Program(session, binary)
        origin = open_main_window(session, program)
        check(on_screen(session, splash_client) is None, "the splash is still shown beside the main window")
        esci = ESCI.moved(*origin)
        end = (lambda: session.click(*esci.centre())) if way == "Esci" else lambda: close_main_window(session)
        session.act_until(end, lambda: not program.alive(), way)
        check(program.wait_exit() == 0, "%s ended the program with status %s" % (way, program.process.returncode))
        wait_for(lambda: on_screen(session, main_origin) is None, "the main window to go with its program")


def scenario_native_about(session, binary):
    program = Program(session, binary)
    open_main_window(session, program)
    about = session.act_until(lambda: session.key("F1"), lambda: on_screen(session, about_client), "F1")

    # Buried under the main window, by a click on the main window's free surface away from the About window.
    def covered(x, y):
        return (about[0] - 10 <= x <= about[0] + ABOUT_CLIENT_WIDTH + 10
                and about[1] - 40 <= y <= about[1] + ABOUT_CLIENT_HEIGHT + 10)
    spot = next(p for p in ((session.width - 20, session.height - 20), (20, session.height - 20),
                            (session.width - 20, 80)) if not covered(*p))
    session.act_until(lambda: session.click(*spot), lambda: on_screen(session, about_client) is None,
                      "a click on the main window")
    about = session.act_until(lambda: session.key("F1"), lambda: on_screen(session, about_client),
                              "F1 on the buried About window")

    def minimise(where):
        session.act_until(lambda: session.click(where[0] + ABOUT_CLIENT_WIDTH - MINIMISE_FROM_RIGHT,
                                                where[1] - BUTTONS_ABOVE),
                          lambda: on_screen(session, about_client) is None, "the About window's minimise button")
    # Weston gives the keyboard to no window when the active one is minimised: the user clicks the main
    # window's free surface first.
    free_surface = (session.width - 20, session.height - 20)

    def f1():
        session.click(*free_surface)
        session.key("F1")
    minimise(about)
    about = session.act_until(f1, lambda: on_screen(session, about_client), "F1 on the minimised About window")

    def informazioni():
        session.click(*free_surface)
        session.key("F10")
        session.key("Return")
    minimise(about)
    about = session.act_until(informazioni, lambda: on_screen(session, about_client),
                              "Informazioni on the minimised About window")
    minimise(about)

    session.act_until(lambda: close_main_window(session), lambda: on_screen(session, main_origin) is None,
                      "the main window's close button")
    program.check_alive()
    wait_for(lambda: on_screen(session, about_client), "the minimised About window to come back when the main "
             "window closed")
    session.act_until(lambda: session.key("Escape"), lambda: not program.alive(), "Esc on the About window")
    check(program.wait_exit() == 0, "the program ended with status %s" % program.process.returncode)


def free_x_display():
    number = 990
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return ":%d" % number


def without_wayland_plug_in(session, binary):
    """A copy of the program whose Qt finds the X11 platform plug-in only, as where qt6-wayland is missing."""
    found = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqxcb.so")
    check(found, "no X11 platform plug-in of Qt to build the copy on")
    folder = os.path.join(session.scratch_dir(), "no-wayland")
    os.makedirs(os.path.join(folder, "plugins", "platforms"))
    os.symlink(found[0], os.path.join(folder, "plugins", "platforms", "libqxcb.so"))
    with open(os.path.join(folder, "qt.conf"), "w") as f:
        f.write("[Paths]\nPlugins=%s\n" % os.path.join(folder, "plugins"))
    copy = os.path.join(folder, os.path.basename(binary))
    shutil.copy2(binary, copy)
    return copy


def scenario_messages(session, binary):
    display = free_x_display()
    rows = [
        ("no display at all", binary, session.program_env(wayland=False, x11=False),
         ["WAYLAND_DISPLAY", "DISPLAY non è impostata"]),
        ("a Wayland display, no Wayland plug-in", without_wayland_plug_in(session, binary),
         session.program_env(wayland=True, x11=False), ["«%s»" % SOCKET, "qt6-wayland", "display X"]),
        ("an X display that does not answer", binary,
         session.program_env(wayland=False, x11=False, extra={"DISPLAY": display}),
         ["«%s» non è raggiungibile" % display]),
    ]
    for name, program, env, mentions in rows:
        env.pop("QT_PLUGIN_PATH", None)
        result = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=PATIENCE)
        err = result.stderr.decode(errors="replace")
        check(result.returncode == 1, "%s: status %s, not 1: %s" % (name, result.returncode, err))
        check(not result.stdout, "%s: standard output is not empty" % name)
        lines = err.splitlines()
        check(len(lines) == 1 and lines[0].startswith("velistra: "), "%s: not one line of the program's: %r"
              % (name, err))
        for mention in mentions:
            check(mention in lines[0], "%s: the line does not say %r: %s" % (name, mention, lines[0]))


SCENARIOS = {
    "x11-first": scenario_x11_first,
    "platform-choice": scenario_platform_choice,
    "native-keys": scenario_native_keys,
    "native-frame-click": scenario_native_frame_click,
    "native-about": scenario_native_about,
    "messages": scenario_messages,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    try:
        with (XSession() if args.scenario == "x11-first" else WestonSession()) as session:
            try:
                SCENARIOS[args.scenario](session, binary)
            except Failure:
                sys.stderr.write("program output:\n%s\nweston:\n%s\n" % (session.log_text("velistra")[-4000:],
                                                                        session.log_text("weston")[-2000:]))
                raise
    except Failure as failure:
        print("FAILED %s: %s" % (args.scenario, failure))
        return 1
    print("passed %s" % args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
