// The ways the graphical start can fail before a window shows: Qt finds no
// display (or no platform plug-in) and ends the process with a fatal message
// and an abort, or the platform starts and then cannot make the first window
// (Wine with no display). Either becomes a one-line message and an ordinary
// exit.
#pragma once

#include <QString>
#include <optional>

class QWidget;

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

// Whether `window`, just shown, has a window of the platform's own behind it
// (or has been closed already, by a key waiting at the start).
// Qt only warns when the platform cannot make one, and the program would then
// run on with nothing on the screen and nothing to end it.
bool ReachedTheScreen(const QWidget *window);

// Tells the user that no window could be opened (one line headed by the
// program's name from `argument0`) and gives kStatusNoDisplay to exit with.
int EndWithoutAWindow(const char *argument0);

}  // namespace velistra
