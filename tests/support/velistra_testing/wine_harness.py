"""A fresh Wine prefix for one test, and the Windows programs run in it.

WinePrefix has tools/windows/wine-run.sh make its prefix in a temporary
folder (a copy of the runner's template, with its fonts and font
replacements), runs Windows programs in it with `wine` (with the runner's settings:
no debug chatter, no offer to install Mono or Gecko; its exit status is the program's, which the
prefix checks once), writes registry values byte for byte through a .reg
file, reads them back as the program's registry reader sees them, and ends
every Wine process of the prefix and removes it at the end.  The prefix's
drive C: is a host folder, so files are planted and markers looked for
directly.

Every wait polls a state; nothing here sleeps for a fixed time.
"""

import os
import re
import shutil
import subprocess
import tempfile

from velistra_testing.x_session import PATIENCE, Failure, _need

# The one maker of Wine prefixes.
WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "windows",
                        "wine-run.sh")



def _wine_settings():
    """The settings every Wine run takes (no debug chatter, no offer to install Mono or Gecko, no menu
    builder), as the runner gives them."""
    result = subprocess.run([WINE_RUN, "--env"], capture_output=True, text=True, timeout=PATIENCE)
    if result.returncode != 0:
        raise Failure("wine-run.sh --env failed (%d): %s" % (result.returncode, result.stderr[-2000:]))
    return dict(line.split("=", 1) for line in result.stdout.splitlines() if line)


WINE_SETTINGS = _wine_settings()

# The folder of the Windows build, and what it must hold.
WINDOWS_DIR_VARIABLE = "VELISTRA_WINDOWS_BUILD_DIR"


def windows_build(name, *elsewhere):
    """A file of the Windows build, at its top or at one of the other places given (relative, with "/");
    a clear failure when the build has not made it."""
    folder = os.environ.get(WINDOWS_DIR_VARIABLE)
    if not folder:
        raise Failure("%s is not set: it names the Windows build folder (build/windows)" % WINDOWS_DIR_VARIABLE)
    for relative in (name,) + elsewhere:
        path = os.path.join(folder, *relative.split("/"))
        if os.path.isfile(path):
            return path
    raise Failure("%s is missing: build the Windows program first with ./build.sh windows"
                  % os.path.join(folder, name))


def reg_hex(data):
    return ",".join("%02x" % b for b in data)


class RegValue:
    """One registry value as stored: its type code and its exact bytes."""

    def __init__(self, type_code, data):
        self.type, self.data = type_code, data

    @classmethod
    def text(cls, text, terminated=True, type_code=1):
        # The registry keeps texts in UTF-16, as the program reads them (RegQueryValueExW).
        return cls(type_code, (text + ("\0" if terminated else "")).encode("utf-16-le"))

    @classmethod
    def dword(cls, number):
        return cls(4, number.to_bytes(4, "little"))

    @classmethod
    def binary(cls, data):
        return cls(3, data)

    def reg_line(self, name):
        return '"%s"=hex(%x):%s' % (name, self.type, reg_hex(self.data))


class WinePrefix:
    def __init__(self, display=None):
        self._scratch = tempfile.mkdtemp(prefix="velistra-wine-")
        self.path = os.path.join(self._scratch, "prefix")
        self.display = display
        self._booted = False

    # ---- lifetime

    def __enter__(self):
        try:
            self.boot()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def env(self):
        env = dict(os.environ)
        for key in ("WINEARCH", "WINELOADER", "WINESERVER", "WINEDLLPATH"):
            env.pop(key, None)
        env["WINEPREFIX"] = self.path
        env.update(WINE_SETTINGS)
        if self.display:
            env["DISPLAY"] = self.display
        else:
            env.pop("DISPLAY", None)
        return env

    def apply_to_environment(self):
        """Makes this prefix the one of every program this process starts (X sessions copy os.environ)."""
        for key, value in self.env().items():
            if key.startswith("WINE"):
                os.environ[key] = value

    def boot(self):
        # The runner makes prefixes headless: this one depends on no X server.
        result = subprocess.run([WINE_RUN, "--make-prefix", self.path], env=self.env(), capture_output=True,
                                timeout=PATIENCE * 4)
        if result.returncode != 0:
            raise Failure("wine-run.sh --make-prefix failed (%d): %s" % (
                result.returncode, result.stderr.decode(errors="replace")[-2000:]))
        # The runner has checked the prefix it made: its registry and the font replacements in it.
        self._booted = True
        # Is wine's exit status the program's? cmd's "exit 3" must come back as 3.
        status = self.wine("cmd.exe", "/c", "exit", "3").returncode
        if status != 3:
            raise Failure("wine does not hand on a program's exit status (3 came back as %s)" % status)

    def wait_idle(self):
        """Waits until every Wine process of the prefix has ended (registry changes are then on disk)."""
        subprocess.run([_need("wineserver"), "-w"], env=self.env(), timeout=PATIENCE * 2,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        if self._booted:
            subprocess.run([_need("wineserver"), "-k"], env=self.env(), timeout=PATIENCE,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.wait_idle()
            self._booted = False
        shutil.rmtree(self._scratch, ignore_errors=True)

    # ---- running programs

    def _run(self, argv, what, cwd=None):
        result = subprocess.run(argv, env=self.env(), capture_output=True, timeout=PATIENCE * 2, cwd=cwd)
        if result.returncode != 0:
            raise Failure("%s failed (%d): %s" % (what, result.returncode,
                                                 result.stderr.decode(errors="replace")[-2000:]))
        return result

    def wine(self, *argv, cwd=None, timeout=PATIENCE * 2):
        """Runs a Windows program to its end; the result's returncode is the program's exit status."""
        return subprocess.run([_need("wine")] + list(argv), env=self.env(), capture_output=True, timeout=timeout,
                              cwd=cwd or self.drive_c())

    # ---- files

    def scratch_file(self, name):
        """A host file of this test's own, outside the prefix, and its name on Wine's drive Z:."""
        path = os.path.join(self._scratch, name)
        return path, "Z:" + path.replace("/", "\\")

    def drive_c(self, *parts):
        return os.path.join(self.path, "drive_c", *parts)

    def host_path(self, windows_path):
        """The host file behind a path on drive C: (case as written)."""
        match = re.fullmatch(r"[Cc]:\\(.*)", windows_path)
        if not match:
            raise ValueError("not a path on C: %r" % windows_path)
        return self.drive_c(*[part for part in match.group(1).split("\\") if part])

    def plant(self, source, windows_path):
        target = self.host_path(windows_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        return target

    def plant_script(self, windows_path):
        """A batch script that leaves the marker "<its path>.ran" when the command shell runs it."""
        target = self.host_path(windows_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        marker = (windows_path + ".ran").replace("%", "%%")  # the shell keeps a doubled %
        with open(target, "w", encoding="ascii", newline="\r\n") as f:
            f.write('@echo ran> "%s"\n' % marker)
        return target

    def markers(self):
        """Every marker file (*.ran) that a stand-in program left anywhere on drive C:, as C: paths."""
        found = []
        root = self.drive_c()
        for folder, dirs, files in os.walk(root):
            if folder == root and "windows" in dirs:
                dirs.remove("windows")  # nothing is planted there; 700 MB of Wine's own files
            for name in files:
                if name.lower().endswith(".ran"):
                    relative = os.path.relpath(os.path.join(folder, name), root)
                    found.append("C:\\" + relative.replace(os.sep, "\\"))
        return sorted(found)

    def remove_markers(self):
        for marker in self.markers():
            os.remove(self.host_path(marker))

    def running_programs(self, names):
        """Host processes of this prefix whose command line names one of the program files (any case)."""
        wanted = {n.lower() for n in names}
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environ = f.read().split(b"\0")
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    cmdline = f.read().replace(b"\0", b" ").decode(errors="replace")
            except OSError:
                continue
            if ("WINEPREFIX=" + self.path).encode() not in environ:
                continue
            if wanted & set(re.split(r'[\\/\s"]+', cmdline.lower())):
                found.append(cmdline.strip())
        return found

    # ---- registry

    def write_registry(self, values_by_key, delete_keys=(), root="HKEY_LOCAL_MACHINE"):
        """Replaces values below `root`: {key: {name: RegValue or None (delete)}}."""
        lines = ["Windows Registry Editor Version 5.00", ""]
        for key in delete_keys:
            lines += ["[-%s\\%s]" % (root, key), ""]
        for key, values in values_by_key.items():
            lines.append("[%s\\%s]" % (root, key))
            for name, value in values.items():
                lines.append('"%s"=-' % name if value is None else value.reg_line(name))
            lines.append("")
        reg_file, windows_name = self.scratch_file("values.reg")
        with open(reg_file, "w", encoding="utf-16", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        # reg.exe under Wine now and then ends with status 1 without a word, even with
        # a file that it imports well the next time; the callers read back what they wrote.
        failures = []
        for _ in range(3):
            result = self.wine("reg.exe", "import", windows_name)
            if result.returncode == 0:
                return
            failures.append("status %d: %s %s" % (result.returncode, result.stdout.decode(errors="replace").strip(),
                                                  result.stderr.decode(errors="replace").strip()))
        raise Failure("reg import failed: %s" % "; ".join(failures))

    def registry_lines(self, root):
        """The registry below a root (e.g. HKLM\\Software) as the lines of a .reg export."""
        path, windows_name = self.scratch_file("export.reg")
        result = self.wine("reg.exe", "export", root, windows_name, "/y")
        if result.returncode != 0:
            raise Failure("reg export %s failed (%d)" % (root, result.returncode))
        with open(path, encoding="utf-16") as f:
            return f.read().splitlines()

    def read_registry(self, probe, key, name):
        """(type, bytes) of a value as RegQueryValueExW gives it into 2048 bytes, or None when it cannot be read."""
        result = self.wine(probe, key, name)
        out = result.stdout.decode(errors="replace").strip()
        if result.returncode != 0:
            raise Failure("registry probe failed (%d): %s" % (result.returncode, out))
        match = re.fullmatch(r"type (\d+) size (\d+) data ?([0-9a-f]*)", out)
        if match:
            return int(match.group(1)), bytes.fromhex(match.group(3))
        if out.startswith("error"):
            return None
        raise Failure("registry probe said %r" % out)
