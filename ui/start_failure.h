// The one way the graphical start can fail before a window exists: Qt finds no
// display (or no platform plug-in) and ends the process with a fatal message
// and an abort. Here that becomes a one-line message and an ordinary exit.
#pragma once

#include <QString>
#include <optional>

namespace velistra {

// What the failed start tried, as Qt's held messages tell it.
struct DisplayAttempts {
    // The X display that could not be reached (empty: DISPLAY was not set),
    // or nothing when the X11 platform was not tried.
    std::optional<QString> XDisplay;
    enum class Wayland { NotTried, NoPlugin, Unreached };
    Wayland WaylandOutcome = Wayland::NotTried;
    QString WaylandDisplay;  // WAYLAND_DISPLAY, empty when not set
};

// The one line's account of what is missing, without the program's name, or
// nothing when the failure is not about reaching a display.
std::optional<QString> MissingDisplay(const DisplayAttempts &attempts);

// Holds Qt's messages back while QApplication creates its platform; once the
// platform is up they go out as usual and Qt's own handler is back. Should the
// platform fail, the program ends with kStatusNoDisplay and one line that says
// what is missing, headed by the program's name from `argument0` (argv[0],
// which lives as long as the process); a failure that is not about the display
// keeps Qt's own explanation above that line. Costs nothing worth measuring
// when the start succeeds: no connection, no extra object, a handler swapped
// twice.
void CatchFailedPlatformStart(const char *argument0);

}  // namespace velistra
