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
//   velistra_launch_probe [--timeout SECONDS] [--key-delay-ms MS]
//                         [--click X,Y [--click-delay-ms MS]] PROGRAM [ARGUMENTS...]
// With --key-delay-ms 0 (the default) the key goes to the window the moment
// it is mapped, painted or not; with a delay, the probe waits for the first
// paint and then that long before the key.
//
// With --click, the first window gets a left click at X,Y (its own
// coordinates) instead of the key, as a user's pointer gives it (XTest),
// --click-delay-ms (default 300) after its first paint. The probe then waits
// for the next top-level window to be mapped and for its client area to be
// painted whole, asks that window to close (WM_DELETE_WINDOW, as its close
// button does) and waits for the program to end. The line then also has
//   click_mapped_us=... click_painted_us=...
// timed from the click, and the peak memory is that of the run with the
// second window open. With a window manager the mapped window is its frame,
// and the client area is that of the window inside it that bears WM_STATE.
//
// The first paint is seen through the X Damage extension: a damage object on
// the root window, made before the program starts, reports every drawing
// request that reaches the screen, including those into the program's window
// (with no compositing manager, as on this Xvfb). The first report after the
// mapping that falls inside the window is the program's first paint. The
// server's own clearing of a newly mapped window is not reported there, so it
// cannot pass for a paint, and no drawing can slip by before the probe looks.
// The second window's paint is complete when the reports since its mapping
// cover every pixel of its client area.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

// The first window mapped as a child of the root window, other than `other`.
std::optional<Window> AwaitMap(Watch &watch, Window other = None) {
    std::optional<Window> mapped;
    AwaitEvent(watch, [&](const XEvent &event) {
        if (event.type == MapNotify && event.xmap.window != other) {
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

// Whether the reports since its mapping have covered every pixel of `area`
// (root coordinates), which lies on the screen.
bool AwaitCompletePaint(Watch &watch, const XRectangle &area) {
    if (area.width == 0 || area.height == 0) {
        return false;
    }
    std::vector<unsigned char> covered(static_cast<size_t>(area.width) * area.height, 0);
    size_t left = covered.size();
    return AwaitEvent(watch, [&](const XEvent &event) {
        if (event.type != watch.DamageEvent) {
            return false;
        }
        const XRectangle &drawn = reinterpret_cast<const XDamageNotifyEvent &>(event).area;
        const int x0 = std::max<int>(drawn.x, area.x) - area.x;
        const int y0 = std::max<int>(drawn.y, area.y) - area.y;
        const int x1 = std::min<int>(drawn.x + drawn.width, area.x + area.width) - area.x;
        const int y1 = std::min<int>(drawn.y + drawn.height, area.y + area.height) - area.y;
        for (int y = y0; y < y1; ++y) {
            unsigned char *row = covered.data() + static_cast<size_t>(y) * area.width;
            for (int x = x0; x < x1; ++x) {
                left -= row[x] == 0;
                row[x] = 1;
            }
        }
        return left == 0;
    });
}

// `window` or the first of its descendants that bears WM_STATE: the client
// window that a window manager's frame holds.
Window ClientWindow(Display *display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    std::vector<Window> pending{window};
    for (size_t next = 0; next < pending.size(); ++next) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, pending[next], wmState, 0, 0, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success) {
            if (data) {
                XFree(data);
            }
            if (type != None) {
                return pending[next];
            }
        }
        Window root = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, pending[next], &root, &parent, &children, &childCount) != 0) {
            pending.insert(pending.end(), children, children + childCount);
            if (children) {
                XFree(children);
            }
        }
    }
    return window;
}

// The area of `window` in root coordinates, cut to the screen.
XRectangle AreaOf(Display *display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return {0, 0, 0, 0};
    }
    Window ignored = None;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &ignored);
    const Screen *screen = DefaultScreenOfDisplay(display);
    const int x1 = std::min(x + attributes.width, WidthOfScreen(screen));
    const int y1 = std::min(y + attributes.height, HeightOfScreen(screen));
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x1 <= x || y1 <= y) {
        return {0, 0, 0, 0};
    }
    return XRectangle{static_cast<short>(x), static_cast<short>(y),
                      static_cast<unsigned short>(x1 - x), static_cast<unsigned short>(y1 - y)};
}

// A left click at `x`, `y` (root coordinates), as from the pointer.
void Click(Display *display, int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

// Asks `window` to close, as its close button in the title bar does.
void RequestClose(Display *display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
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
                 "usage: velistra_launch_probe [--timeout SECONDS] [--key-delay-ms MS] "
                 "[--click X,Y [--click-delay-ms MS]] PROGRAM [ARGUMENTS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
    int first = 1;
    int timeout_seconds = 20;
    int key_delay_ms = 0;
    std::optional<std::pair<int, int>> click;
    int click_delay_ms = 300;
    while (first + 1 < argc && std::string_view(argv[first]).starts_with("--")) {
        const std::string_view option(argv[first]);
        if (option == "--timeout") {
            timeout_seconds = std::atoi(argv[first + 1]);
        } else if (option == "--key-delay-ms") {
            key_delay_ms = std::atoi(argv[first + 1]);
        } else if (option == "--click") {
            int x = 0;
            int y = 0;
            if (std::sscanf(argv[first + 1], "%d,%d", &x, &y) != 2) {
                return Usage();
            }
            click.emplace(x, y);
        } else if (option == "--click-delay-ms") {
            click_delay_ms = std::atoi(argv[first + 1]);
        } else {
            return Usage();
        }
        first += 2;
    }
    if (first >= argc || timeout_seconds <= 0 || key_delay_ms < 0 || click_delay_ms < 0) {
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
    int xtest_event = 0;
    int xtest_error = 0;
    int xtest_major = 0;
    int xtest_minor = 0;
    if (click &&
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &xtest_major, &xtest_minor)) {
        std::fprintf(stderr, "velistra_launch_probe: the X server has no XTest extension\n");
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
    Clock::time_point clicked = mapped;
    std::optional<Clock::time_point> second_mapped;
    std::optional<Clock::time_point> second_painted;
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
        if (key_delay_ms == 0 && !click) {
            XSetInputFocus(display, *window, RevertToPointerRoot, CurrentTime);
            pressed = Clock::now();
            PressKey(display, *window, XK_space);
        }
        if (AwaitPaint(watch, area)) {
            painted = Clock::now();
        }
        if (click && painted) {
            usleep(static_cast<useconds_t>(click_delay_ms) * 1000);
            clicked = Clock::now();
            const XRectangle splash = AreaOf(display, ClientWindow(display, *window));
            Click(display, splash.x + click->first, splash.y + click->second);
            if (const std::optional<Window> second = AwaitMap(watch, *window)) {
                second_mapped = Clock::now();
                const Window client = ClientWindow(display, *second);
                if (AwaitCompletePaint(watch, AreaOf(display, client))) {
                    second_painted = Clock::now();
                }
                pressed = Clock::now();
                RequestClose(display, client);
            }
        } else if (key_delay_ms > 0 && painted) {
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
    std::printf("mapped_us=%ld painted_us=%ld shutdown_us=%ld maxrss_kib=%ld exit=%d window=%dx%d",
                window ? Microseconds(mapped - start) : -1L,
                painted ? Microseconds(*painted - start) : -1L,
                window && !killed ? Microseconds(finished - pressed) : -1L, ended->Usage.ru_maxrss,
                exit_status, width, height);
    if (click) {
        std::printf(" click_mapped_us=%ld click_painted_us=%ld",
                    second_mapped ? Microseconds(*second_mapped - clicked) : -1L,
                    second_painted ? Microseconds(*second_painted - clicked) : -1L);
    }
    std::printf("\n");
    const bool clickDone = !click || second_painted.has_value();
    return window && clickDone && !killed && exit_status == 0 ? 0 : 1;
}
