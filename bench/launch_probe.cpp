// Starts one program on an X display and measures what its user waits for:
// the time from the start of the process to the mapping of its first
// top-level window. It then gives that window the focus, presses the space
// bar on it, waits for the program to end, and reports the program's peak
// resident memory and exit status. One line on standard output:
//   startup_us=... shutdown_us=... maxrss_kib=... exit=... window=WxH
// Exit status: 0 when the window was mapped and the program ended by itself
// with status 0 after the key, 1 otherwise.
//
//   velistra_launch_probe [--timeout SECONDS] [--key-delay-ms MS] PROGRAM [ARGUMENTS...]
// --key-delay-ms waits that long after the mapping before the key.
#include <X11/Xlib.h>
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

// Waits for the first window that is mapped as a child of the root window.
// Gives up when the child ends first or the deadline passes.
std::optional<Window> AwaitMap(Display *display, pid_t child, Clock::time_point deadline,
                               std::optional<Ended> &ended) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                return event.xmap.window;
            }
        }
        if ((ended = Reap(child, false))) {
            return std::nullopt;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        // Short slices: the X connection wakes us at once, the child's end
        // is noticed at the next slice.
        poll(&connection, 1, 20);
    }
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
    if (first >= argc || timeout_seconds <= 0) {
        return Usage();
    }

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "velistra_launch_probe: cannot open the X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "velistra_launch_probe: cannot start %s\n", argv[first]);
        return 1;
    }

    const Clock::time_point deadline = start + std::chrono::seconds(timeout_seconds);
    std::optional<Ended> ended;
    const std::optional<Window> window = AwaitMap(display, child, deadline, ended);
    const Clock::time_point mapped = Clock::now();

    int width = 0;
    int height = 0;
    Clock::time_point pressed = mapped;
    if (window) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, *window, &attributes) != 0) {
            width = attributes.width;
            height = attributes.height;
        }
        if (key_delay_ms > 0) {
            usleep(static_cast<useconds_t>(key_delay_ms) * 1000);
        }
        XSetInputFocus(display, *window, RevertToPointerRoot, CurrentTime);
        pressed = Clock::now();
        PressKey(display, *window, XK_space);
    }

    // The program must end by itself after the key; past the deadline it is
    // ended here and the run counts as failed.
    while (!ended && Clock::now() < deadline) {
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
    std::printf("startup_us=%ld shutdown_us=%ld maxrss_kib=%ld exit=%d window=%dx%d\n",
                window ? Microseconds(mapped - start) : -1L,
                window && !killed ? Microseconds(finished - pressed) : -1L, ended->Usage.ru_maxrss,
                exit_status, width, height);
    return window && !killed && exit_status == 0 ? 0 : 1;
}
