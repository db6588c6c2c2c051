"""One run of the real program in an X session, as a user meets it: its splash, its main window located on
screen by the title label, and the run of one scenario in a fresh session with its verdict."""

import sys

from velistra_testing.layout import LABEL1, SPLASH_CLIENT, SPLASH_FREE_SURFACE, TITLE_PINK, Rect, slot_colour, \
    slot_rect
from velistra_testing.pixels import bounding_box, is_plain
from velistra_testing.x_session import Failure, XSession, check, wait_for



class Velistra:
    """One run of the program in a session."""

    def __init__(self, session, binary, env=None):
        self.session = session
        self.process = session.launch([binary], name="velistra", env=env)

    def alive(self):
        return self.process.poll() is None

    def wait_exit(self):
        wait_for(lambda: not self.alive(), "the program to end")
        return self.process.returncode

    def windows(self):
        check(self.alive(), "the program ended unexpectedly (status %s): %s"
              % (self.process.returncode, self.session.log_text("velistra")[-2000:]))
        return self.session.windows_of(self.process.pid)

    def wait_splash(self):
        def shown():
            found = self.windows()
            return found[0] if len(found) == 1 else None
        splash = wait_for(shown, "the splash window to be shown")
        # Until openbox has placed it, the window may still move.
        wait_for(lambda: self.session.frame_extents(splash.id) is not None, "openbox to take the splash in")
        return wait_for(lambda: self.session.geometry(splash.id), "the splash to stay viewable")

    def wait_focus(self, window):
        # A user's key goes to the focused window; the splash must have the focus to see it.
        wait_for(lambda: self.session.focused_window() == window.id, "the splash to have the keyboard focus")

    def splash_client_origin(self, splash):
        # Any border the window draws itself lies evenly around the stored client area.
        return splash.x + (splash.width - SPLASH_CLIENT[0]) // 2, splash.y + (splash.height - SPLASH_CLIENT[1]) // 2

    def click_splash_frame(self, splash):
        x0, y0 = self.splash_client_origin(splash)
        self.session.click(x0 + SPLASH_FREE_SURFACE[0], y0 + SPLASH_FREE_SURFACE[1])

    def wait_main_window(self, splash):
        def opened():
            for window in self.windows():
                if window.id != splash.id and self.session.wm_name(window.id) == "Velistra":
                    return window
            return None
        main = wait_for(opened, 'a window titled "Velistra"')
        wait_for(lambda: {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
                 <= self.session.atoms(main.id, "_NET_WM_STATE"), "the main window to be maximised")
        return wait_for(lambda: self.session.geometry(main.id), "the main window to stay viewable")


class MainWindow:
    """The main window on screen, with its layout origin located by the title label."""

    def __init__(self, session, window):
        self.session = session
        self.window = window
        client = Rect(window.x, window.y, window.width, window.height)

        def title_label():
            return bounding_box(session.screenshot(), TITLE_PINK, client)
        label1 = wait_for(title_label, "the title label to be painted")
        self.origin = (label1.x - LABEL1.x, label1.y - LABEL1.y)
        menu_bar = self.origin[1] - window.y
        check(abs(label1.width - LABEL1.width) <= 1 and abs(label1.height - LABEL1.height) <= 1,
              "title label is %r, expected %dx%d" % (label1, LABEL1.width, LABEL1.height))
        check(self.origin[0] == window.x, "layout does not start at the client's left edge: %r" % (self.origin,))
        check(10 <= menu_bar <= 60, "no menu bar above the layout (layout starts %d px below the client)" % menu_bar)

    def on_screen(self, rect):
        return rect.moved(*self.origin)

    def choose_informazioni(self):
        # The menu bar's only entry, at its left end, between the title bar and the layout.
        self.session.click(self.window.x + 40, (self.window.y + self.origin[1]) // 2)

    def slot(self, index):
        # Neighbouring controls overlap by one pixel; look inside that seam.
        return self.on_screen(slot_rect(index)).grown(-2)

    def empty_slots(self, image):
        return [i for i in range(21) if is_plain(image, self.slot(i), slot_colour(i))]

    def click(self, rect):
        self.session.click(*self.on_screen(rect).centre())


def check_splash(session, binary, env=None):
    """Starts the program and checks its splash as it first shows: centred, of its size, with no title bar
    and no task-bar entry. Returns the run, the splash still open."""
    program = Velistra(session, binary, env=env)
    splash = program.wait_splash()
    kinds = session.atoms(splash.id, "_NET_WM_WINDOW_TYPE")
    states = session.atoms(splash.id, "_NET_WM_STATE")
    check("_NET_WM_WINDOW_TYPE_SPLASH" in kinds or "_NET_WM_STATE_SKIP_TASKBAR" in states,
          "the splash would get a task-bar entry: type %s, state %s" % (kinds, states))
    extents = session.frame_extents(splash.id)
    check(extents == (0, 0, 0, 0), "openbox decorates the splash (frame extents %s): it has a title bar" % (extents,))
    check(SPLASH_CLIENT[0] <= splash.width <= SPLASH_CLIENT[0] + 8
          and SPLASH_CLIENT[1] <= splash.height <= SPLASH_CLIENT[1] + 8,
          "splash is %dx%d, expected its %dx%d client area and a thin border" % ((splash.width, splash.height)
                                                                               + SPLASH_CLIENT))
    dx = splash.x + splash.width / 2 - session.width / 2
    dy = splash.y + splash.height / 2 - session.height / 2
    check(abs(dx) <= 1 and abs(dy) <= 1, "splash %r is not centred on the %dx%d screen" % (splash, session.width,
                                                                                          session.height))
    check(program.alive(), "the program ended by itself")
    return program


def run_scenario(name, scenario, binary, folder=None):
    """Runs one scenario in a fresh X session; prints its verdict and returns the exit status."""
    try:
        with XSession() as session:
            try:
                scenario(session, binary, **({"folder": folder} if folder else {}))
            except Failure:
                sys.stderr.write("program output:\n%s\n" % session.log_text("velistra")[-4000:])
                raise
    except Failure as failure:
        print("FAILED %s: %s" % (name, failure))
        return 1
    print("passed %s" % name)
    return 0
