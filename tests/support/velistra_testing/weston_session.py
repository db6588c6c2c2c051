"""A private Wayland desktop for driving the real program like a user.

WestonSession starts its own Xvfb (as XSession does) and runs weston on it
with its X11 backend, the desktop shell and XWayland: weston's output is one
window that fills the Xvfb screen. What xdotool does on Xvfb reaches weston
as real input, which weston hands on to its Wayland clients, and a screenshot
of Xvfb shows weston's output. A Wayland client has no window properties to
read from outside, so windows are found by their pixels.

Weston delivers a click on a surface that has just been mapped or stacked
before it knows where the pointer is; the helpers here repeat such an action
until its effect shows, with a limit, instead of timing it.
"""

import os
import re
import subprocess

from PIL import Image, ImageChops, ImageFilter

from velistra_testing.x_session import PATIENCE, Failure, XSession, _need, mapped_files, wait_for

BACKGROUND = (0x20, 0x40, 0x60)
SOCKET = "velistra-wayland"

WESTON_INI = """\
[core]
xwayland=true
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
startup-animation=none
[keyboard]
keymap_layout=us
"""


def poll(condition, limit, interval=0.1):
    """Like wait_for, but gives None when the limit passes."""
    try:
        return wait_for(condition, "", limit=limit, interval=interval)
    except Failure:
        return None


class WestonSession(XSession):
    def __init__(self, width=1024, height=768):
        super().__init__(width, height)
        self.runtime_dir = None
        self.xwayland_display = None

    def _start_window_manager(self):
        self.runtime_dir = os.path.join(self.scratch_dir(), "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        ini = os.path.join(self.scratch_dir(), "weston.ini")
        with open(ini, "w") as f:
            f.write(WESTON_INI)
        env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("WAYLAND_DISPLAY", None)
        with self._log("weston") as log:
            weston = subprocess.Popen(
                [_need("weston"), "--config=" + ini, "--backend=x11-backend.so", "--use-pixman",
                 "--width=%d" % self.width, "--height=%d" % self.height, "--socket=" + SOCKET],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self._children.append(("weston", weston))

        def xwayland():
            if weston.poll() is not None:
                raise Failure("weston ended (status %s): %s" % (weston.returncode, self.log_text("weston")[-2000:]))
            match = re.search(r"xserver listening on display (:\d+)", self.log_text("weston"))
            return match and os.path.exists(os.path.join(self.runtime_dir, SOCKET)) and match.group(1)
        self.xwayland_display = wait_for(xwayland, "weston to offer its Wayland socket and XWayland")
        # The X pointer's first step, which weston takes as its start.
        self.run("xdotool", "mousemove", "--sync", "1", "1")
        # Everything but the pointer.
        wait_for(lambda: self.count(self.screenshot(), BACKGROUND) > 0.99 * self.width * self.height,
                 "weston's desktop shell to paint the background")

    def program_env(self, wayland=True, x11=True, extra=None):
        """The environment of a program on this desktop: its Wayland socket, XWayland's display, or both."""
        env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                    "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
                    "QT_WAYLAND_DISABLE_WINDOWDECORATION", "XDG_SESSION_TYPE"):
            env.pop(key, None)
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        if wayland:
            env["WAYLAND_DISPLAY"] = SOCKET
        if x11:
            env["DISPLAY"] = self.xwayland_display
        env.update(extra or {})
        return env

    def launch(self, argv, name="program", env=None):
        """Starts a program with exactly the environment `env` (see program_env)."""
        with self._log(name + "-out") as out, self._log(name) as err:
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                       start_new_session=True)
        self._children.append((name, process))
        return process

    # ---- acting like a user

    def point(self, x, y):
        # Weston's X11 backend moves its pointer by the X pointer's steps, held at its output's edges, and takes
        # the first step as its start: from the top-left corner, where both pointers then meet, a step lands
        # where it is aimed.
        self.run("xdotool", "mousemove", "--sync", "0", "0")
        self.run("xdotool", "mousemove", "--sync", str(x), str(y))

    def click(self, x, y, button=1):
        self.point(x, y)
        self.run("xdotool", "click", str(button))

    def act_until(self, action, condition, what, tries=4, each=15.0):
        """Does `action` until `condition()` holds after it, `tries` times at most; returns the condition's value."""
        for _ in range(tries):
            action()
            value = poll(condition, each)
            if value:
                return value
        raise Failure("%s: no effect after %d tries" % (what, tries))

    # ---- looking at pixels

    @staticmethod
    def count(image, colour):
        return dict((c, n) for n, c in image.getcolors(image.width * image.height)).get(colour, 0)

    @staticmethod
    def box_of(image, colour):
        """(x, y, width, height) around the pixels of `colour` that lie in solid 5 x 5 patches of it (so that
        the pointer's few pixels do not count), or None."""
        plain = Image.new("RGB", image.size, colour)
        mask = ImageChops.difference(image, plain).convert("L").point(lambda v: 255 if v == 0 else 0)
        box = mask.filter(ImageFilter.MinFilter(5)).getbbox()
        return box and (box[0] - 2, box[1] - 2, box[2] - box[0] + 4, box[3] - box[1] + 4)

    @staticmethod
    def find_run(image, colour, length, below=None):
        """The left end (x, y) of the first horizontal run of `length` pixels of `colour` whose row below starts
        with a run of `below` as long, or None."""
        data = image.tobytes()
        stride = image.width * 3
        run = bytes(colour) * length
        under = bytes(below) * length if below else None
        start = data.find(run)
        while start >= 0:
            if start % 3 == 0 and start % stride + len(run) <= stride:
                if under is None or data[start + stride:start + stride + len(under)] == under:
                    return (start % stride) // 3, start // stride
            start = data.find(run, start + 1)
        return None


class HeadlessWeston:
    """A Wayland display with no screen of its own, beside an X session: weston's headless backend."""

    def __init__(self, session):
        self.runtime_dir = os.path.join(session.scratch_dir(), "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir)
        for key in ("WAYLAND_DISPLAY", "DISPLAY"):
            env.pop(key, None)
        with session._log("weston") as log:
            weston = subprocess.Popen(
                [_need("weston"), "--backend=headless-backend.so", "--use-pixman", "--no-config",
                 "--socket=" + SOCKET], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)
        session._children.append(("weston", weston))

        def listening():
            if weston.poll() is not None:
                raise Failure("weston ended (status %s): %s" % (weston.returncode, session.log_text("weston")[-2000:]))
            return os.path.exists(os.path.join(self.runtime_dir, SOCKET))
        wait_for(listening, "weston to offer its Wayland socket")

    def env(self):
        return {"WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": self.runtime_dir}


def plug_ins(pid):
    """The platform plug-in libraries a process has mapped."""
    try:
        files = mapped_files(pid)
    except OSError:
        return set()
    return {m.group(1) for m in (re.search(r"/(libq(?:xcb|wayland-[a-z]+|offscreen|minimal)\.so)\b", path)
                                 for path in files) if m}


__all__ = ["PATIENCE", "WestonSession", "HeadlessWeston", "plug_ins", "poll", "BACKGROUND", "SOCKET"]
