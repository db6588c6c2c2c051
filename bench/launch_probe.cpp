// Starts one program on an X display and measures what its user waits for:
// the time from the start of the process to the mapping of its first
// top-level window, and to the first paint into that window. It then gives
// that window the focus, presses the space bar on it, waits for the program
// to end, and reports the program's peak resident memory and exit status.
// One line on standard output:
//   mapped_us=... painted_us=... shutdown_us=... maxrss_kib=... exit=... window=WxH
// Exit status: 0 when the window was mapped and the program ended by itself
// with status 0 after the key, 1 otherwise.
//
//   velistra_launch_probe [--timeout SECONDS] [--key-delay-ms MS] PROGRAM [ARGUMENTS...]
// With --key-delay-ms 0 (the default) the key goes to the window the moment
// it is mapped, painted or not; with a delay, the probe waits for the first
// paint and then that long before the key.
//
// The first paint is seen through the X Damage extension: a damage object on
// the root window, made before the program starts, reports every drawing
// request that reaches the screen, including those into the program's window
// (with no compositing manager, as on this Xvfb). The first report after the
// mapping that falls inside the window is the program's first paint. The
// server's own clearing of a newly mapped window is not reported there, so it
// cannot pass for a paint, and no drawing can slip by before the probe looks.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Ended {
    int WaitStatus;
    rusage Usage;
};

long Microseconds(Clock::duration duration) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
}

// The child's end, if it has ended.
std::optional<Ended> Reap(pid_t child, bool wait) {
    Ended ended{};
    const pid_t got = wait4(child, &ended.WaitStatus, wait ? 0 : WNOHANG, &ended.Usage);
    if (got == child) {
        return ended;
    }
    return std::nullopt;
}

struct Watch {
    Display *Connection;
    pid_t Child;
    int DamageEvent;  // the event number of DamageNotify
    Clock::time_point Deadline;
    std::optional<Ended> &EndedChild;
};

// Reads X events until `done` says so for one of them, the child ends or the
// deadline passes. Returns whether `done` was satisfied.
template <class Done>
bool AwaitEvent(Watch &watch, Done done) {
    pollfd connection{ConnectionNumber(watch.Connection), POLLIN, 0};
    for (;;) {
        while (XPending(watch.Connection) > 0) {
            XEvent event;
            XNextEvent(watch.Connection, &event);
            if (done(event)) {
                return true;
            }
        }
        if ((watch.EndedChild = Reap(watch.Child, false))) {
            return false;
        }
        if (Clock::now() >= watch.Deadline) {
            return false;
        }
        // Short slices: the X connection wakes us at once, the child's end
        // is noticed at the next slice.
        poll(&connection, 1, 20);
    }
}

// The first window mapped as a child of the root window.
std::optional<Window> AwaitMap(Watch &watch) {
    std::optional<Window> mapped;
    AwaitEvent(watch, [&](const XEvent &event) {
        if (event.type == MapNotify) {
            mapped = event.xmap.window;
        }
        return mapped.has_value();
    });
    return mapped;
}

// Whether the first drawing into `area` (root coordinates) has been reported.
bool AwaitPaint(Watch &watch, const XRectangle &area) {
    return AwaitEvent(watch, [&](const XEvent &event) {
        if (event.type != watch.DamageEvent) {
            return false;
        }
        const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
        const XRectangle &drawn = damage.area;
        return drawn.width > 0 && drawn.height > 0 && drawn.x < area.x + area.width &&
               area.x < drawn.x + drawn.width && drawn.y < area.y + area.height &&
               area.y < drawn.y + drawn.height;
    });
}

// A key press and release of `keysym` sent to `window`, which has the focus.
void PressKey(Display *display, Window window, KeySym keysym) {
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    event.xkey.state = 0;
    event.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    event.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
    XFlush(display);
}

// A window may be gone by the time the probe asks about it (a key can end the
// program at once); such a request failing is no reason to stop measuring.
int IgnoreXError(Display *, XErrorEvent *) {
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: velistra_launch_probe [--timeout SECONDS] [--key-delay-ms MS] PROGRAM "
                 "[ARGUMENTS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
    int first = 1;
    int timeout_seconds = 20;
    int key_delay_ms = 0;
    while (first + 1 < argc && std::string_view(argv[first]).starts_with("--")) {
        const std::string_view option(argv[first]);
        if (option == "--timeout") {
            timeout_seconds = std::atoi(argv[first + 1]);
        } else if (option == "--key-delay-ms") {
            key_delay_ms = std::atoi(argv[first + 1]);
        } else {
            return Usage();
        }
        first += 2;
    }
    if (first >= argc || timeout_seconds <= 0 || key_delay_ms < 0) {
        return Usage();
    }

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "velistra_launch_probe: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    int damage_event = 0;
    int damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "velistra_launch_probe: the X server has no Damage extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    // Whatever was drawn before the program starts is not its paint.
    while (XPending(display) > 0) {
        XEvent stale;
        XNextEvent(display, &stale);
    }

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "velistra_launch_probe: cannot start %s\n", argv[first]);
        return 1;
    }

    std::optional<Ended> ended;
    Watch watch{display, child, damage_event + XDamageNotify,
                start + std::chrono::seconds(timeout_seconds), ended};
    const std::optional<Window> window = AwaitMap(watch);
    const Clock::time_point mapped = Clock::now();

    int width = 0;
    int height = 0;
    std::optional<Clock::time_point> painted;
    Clock::time_point pressed = mapped;
    if (window) {
        XWindowAttributes attributes;
        XRectangle area{0, 0, 0, 0};
        if (XGetWindowAttributes(display, *window, &attributes) != 0) {
            width = attributes.width;
            height = attributes.height;
            Window ignored = None;
            int x = 0;
            int y = 0;
            XTranslateCoordinates(display, *window, root, 0, 0, &x, &y, &ignored);
            area =
                XRectangle{static_cast<short>(x), static_cast<short>(y),
                           static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
        }
        if (key_delay_ms == 0) {
            XSetInputFocus(display, *window, RevertToPointerRoot, CurrentTime);
            pressed = Clock::now();
            PressKey(display, *window, XK_space);
        }
        if (AwaitPaint(watch, area)) {
            painted = Clock::now();
        }
        if (key_delay_ms > 0 && painted) {
            usleep(static_cast<useconds_t>(key_delay_ms) * 1000);
            XSetInputFocus(display, *window, RevertToPointerRoot, CurrentTime);
            pressed = Clock::now();
            PressKey(display, *window, XK_space);
        }
    }

    // The program must end by itself after the key; past the deadline it is
    // ended here and the run counts as failed.
    while (!ended && Clock::now() < watch.Deadline) {
        ended = Reap(child, false);
        if (!ended) {
            usleep(1000);
        }
    }
    const Clock::time_point finished = Clock::now();
    bool killed = false;
    if (!ended) {
        kill(child, SIGKILL);
        ended = Reap(child, true);
        killed = true;
    }
    XCloseDisplay(display);

    const int exit_status = WIFEXITED(ended->WaitStatus) ? WEXITSTATUS(ended->WaitStatus)
                                                         : 128 + WTERMSIG(ended->WaitStatus);
    std::printf(
        "mapped_us=%ld painted_us=%ld shutdown_us=%ld maxrss_kib=%ld exit=%d window=%dx%d\n",
        window ? Microseconds(mapped - start) : -1L, painted ? Microseconds(*painted - start) : -1L,
        window && !killed ? Microseconds(finished - pressed) : -1L, ended->Usage.ru_maxrss,
        exit_status, width, height);
    return window && !killed && exit_status == 0 ? 0 : 1;
}
