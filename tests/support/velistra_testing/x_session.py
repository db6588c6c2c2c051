"""A private X session for driving the real program like a user.

XSession starts its own Xvfb on a free display (the server picks it and tells
us through -displayfd), a real window manager (openbox) on it, and tears both
down again.  On top it offers what a user does and sees: move and click the
mouse, press keys (xdotool, through XTEST, so the program gets real events),
window properties (xprop, xwininfo) and screenshots (ImageMagick's import).

Every wait polls its condition until it holds, with a generous limit that only
keeps a broken run from hanging; nothing depends on how fast the machine is.
"""

import io
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from PIL import Image

# Far longer than any healthy step takes, even on a loaded machine.
PATIENCE = 90.0


class Failure(Exception):
    """A check of the end-to-end run did not hold."""


def wait_for(condition, what, limit=PATIENCE, interval=0.05):
    """Polls condition() until it returns a true value, which is returned."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("gave up waiting for " + what)
        time.sleep(interval)
        interval = min(interval * 1.5, 0.5)


def check(condition, message):
    if not condition:
        raise Failure(message)


def mapped_files(pid):
    """The paths of the files a process has mapped (its /proc/PID/maps); OSError once it has ended."""
    with open("/proc/%d/maps" % pid) as maps:
        return {fields[5].strip() for fields in (line.split(maxsplit=5) for line in maps) if len(fields) == 6}


def _need(tool):
    path = shutil.which(tool)
    if not path:
        raise Failure("%s is not installed (see tools/debian-packages.txt)" % tool)
    return path


class Window:
    def __init__(self, wid, x, y, width, height):
        self.id, self.x, self.y, self.width, self.height = wid, x, y, width, height

    def __repr__(self):
        return "Window(0x%x, %d,%d %dx%d)" % (self.id, self.x, self.y, self.width, self.height)


class XSession:
    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.display = None
        self._children = []  # (name, Popen) in start order
        self._scratch = tempfile.TemporaryDirectory(prefix="velistra-e2e-")

    # ---- lifetime

    def __enter__(self):
        try:
            self._start_server()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start_server(self):
        read_end, write_end = os.pipe()
        with self._log("xvfb") as log:
            server = subprocess.Popen(
                [_need("Xvfb"), "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (self.width, self.height),
                 "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
        os.close(write_end)
        self._children.append(("Xvfb", server))
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb ended before telling its display number (exit %s)" % server.poll())
                number += chunk
        self.display = ":" + number.decode().strip()

    def _start_window_manager(self):
        with self._log("openbox") as log:
            wm = subprocess.Popen([_need("openbox"), "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL,
                                  stderr=log, start_new_session=True)
        self._children.append(("openbox", wm))
        # openbox is ready once it has claimed the screen and announced itself.
        wait_for(lambda: wm.poll() is None and "window id" in self.root_property("_NET_SUPPORTING_WM_CHECK"),
                 "openbox to manage the screen")

    def close(self):
        for name, child in reversed(self._children):
            if child.poll() is None:
                try:
                    os.killpg(child.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    child.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    os.killpg(child.pid, signal.SIGKILL)
                    child.wait()
        self._children.clear()
        self._scratch.cleanup()

    def _log(self, name):
        return open(os.path.join(self._scratch.name, name + ".log"), "wb")

    def log_text(self, name):
        try:
            with open(os.path.join(self._scratch.name, name + ".log"), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def env(self, extra=None):
        env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                    "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"):
            env.pop(key, None)
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        env.update(extra or {})
        return env

    # ---- programs under test

    def launch(self, argv, name="program", env=None):
        """Starts a program on this display, with `env` added to its environment; the session ends it at close
        if it still runs."""
        with self._log(name + "-out") as out, self._log(name) as err:
            process = subprocess.Popen(argv, env=self.env(env), stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                       start_new_session=True)
        self._children.append((name, process))
        return process

    # ---- tools

    def run(self, *argv, check=True):
        result = subprocess.run([_need(argv[0])] + list(argv[1:]), env=self.env(), capture_output=True,
                                timeout=PATIENCE)
        if check and result.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(argv), result.returncode,
                                                 result.stderr.decode(errors="replace").strip()))
        return result.stdout.decode(errors="replace")

    def root_property(self, name):
        return self.run("xprop", "-root", name, check=False)

    def property(self, wid, name):
        """The text xprop gives for a property of a window, or "" when the window or property is gone."""
        out = self.run("xprop", "-id", str(wid), name, check=False)
        return "" if "not found" in out or "no such" in out.lower() else out

    def atoms(self, wid, name):
        return set(re.findall(r"_NET_WM_[A-Z_]+", self.property(wid, name).split("=", 1)[-1]))

    def wm_name(self, wid):
        out = self.property(wid, "WM_NAME")
        match = re.search(r'=\s*"(.*)"', out)
        return match.group(1) if match else None

    def frame_extents(self, wid):
        """left, right, top, bottom of the window manager's frame, or None when not set."""
        match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", self.property(wid, "_NET_FRAME_EXTENTS"))
        return tuple(int(v) for v in match.groups()) if match else None

    def geometry(self, wid):
        """The client window's position on the screen and size, or None when it is not viewable."""
        out = self.run("xwininfo", "-id", str(wid), check=False)
        if "Map State: IsViewable" not in out:
            return None
        value = {key: int(re.search(key + r":\s*(-?\d+)", out).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return Window(wid, value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"],
                      value["Height"])

    def client_list(self):
        return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", self.root_property("_NET_CLIENT_LIST").split("=")[-1])]

    def windows_of(self, pid):
        """The viewable top-level windows that the window manager manages for a process."""
        found = []
        for wid in self.client_list():
            if re.search(r"=\s*%d\b" % pid, self.property(wid, "_NET_WM_PID")):
                geometry = self.geometry(wid)
                if geometry:
                    found.append(geometry)
        return found

    def scratch_dir(self):
        """A private folder that lives as long as the session."""
        return self._scratch.name

    def active_window(self):
        """The window that the window manager names active (_NET_ACTIVE_WINDOW), or None."""
        match = re.search(r"window id # (0x[0-9a-f]+)", self.root_property("_NET_ACTIVE_WINDOW"))
        return int(match.group(1), 16) if match and int(match.group(1), 16) else None

    def focused_window(self):
        out = self.run("xdotool", "getwindowfocus", check=False).strip()
        return int(out) if out.isdigit() else None

    # ---- acting like a user

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y))
        self.run("xdotool", "click", str(button))

    def key(self, name):
        self.run("xdotool", "key", name)

    def screenshot(self):
        png = subprocess.run([_need("import"), "-window", "root", "png:-"], env=self.env(), capture_output=True,
                             timeout=PATIENCE, check=True).stdout
        return Image.open(io.BytesIO(png)).convert("RGB")


class ClientListSpy:
    """Records every window that ever appears in the window manager's client list while it runs."""

    def __init__(self, session):
        self._session = session
        self._process = None
        self._out = None

    def __enter__(self):
        self._out = tempfile.TemporaryFile()
        self._process = subprocess.Popen([_need("xprop"), "-root", "-spy", "_NET_CLIENT_LIST"], env=self._session.env(),
                                         stdout=self._out, stderr=subprocess.DEVNULL, start_new_session=True)
        # xprop prints the current value first; once it has, it is watching.
        wait_for(lambda: self._text(), "xprop to start watching the client list")
        return self

    def __exit__(self, *exc):
        if self._process.poll() is None:
            os.killpg(self._process.pid, signal.SIGTERM)
            self._process.wait(timeout=20)
        self._out.close()
        return False

    def _text(self):
        self._out.seek(0)
        return self._out.read().decode(errors="replace")

    def seen(self):
        return {int(v, 16) for v in re.findall(r"0x[0-9a-f]+", self._text())}
