#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>

#include "start/command_line.h"
#include "start/platform_choice.h"

namespace velistra {

namespace {

// X11 first, through XWayland on a Wayland desktop too: there the window
// manager places the splash and the About window, leaves them out of the task
// bar and draws the About window's close button only, none of which a Wayland
// client can ask for. Wayland when no X server answers. X11 only where DISPLAY
// names a display: asked for without one, it would fail and say so on every
// start of a Wayland-only session.
char kPlatformOption[] = "-platform";
char kX11ThenWayland[] = "xcb;wayland";
char kWayland[] = "wayland";
char kX11[] = "xcb";

// The Wayland library finds its display by name in XDG_RUNTIME_DIR, or at a
// full path; with neither it cannot connect, and says so on standard error
// past Qt's messages.
bool WaylandReachable() {
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    return display.startsWith(QLatin1Char('/')) ||
           qEnvironmentVariable("XDG_RUNTIME_DIR").startsWith(QLatin1Char('/'));
}

bool UserChosePlatform(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true;
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return ChoosesPlatform(arguments);
}

// With no display at all, X11 alone: its failure names the missing DISPLAY.
char *Platforms() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        return WaylandReachable() ? kX11ThenWayland : kX11;
    }
    return WaylandReachable() ? kWayland : kX11;
}

}  // namespace

// An option rather than QT_QPA_PLATFORM: the environment stays the user's, so
// a program started from the About window chooses its platform as it would
// have, and nothing writes the environment while the font system's start-up
// thread may be reading it.
PlatformArguments::PlatformArguments(int argc, char *argv[])
    : m_count(argc), m_values(argv, argv + argc) {
    if (!UserChosePlatform(argc, argv)) {
        // Right after the program's name, where Qt reads it before any option
        // that depends on the platform asked for.
        m_values.insert(m_values.begin() + std::min(argc, 1), {kPlatformOption, Platforms()});
        m_count += 2;
    }
    m_values.push_back(nullptr);
}

}  // namespace velistra
