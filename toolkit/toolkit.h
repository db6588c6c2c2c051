// The toolkit layer: the few operations the windows ask of Qt, and nothing
// more. Single-instance show and unload of a window kind, ending the program,
// the program's title and version, its fonts, style and window icons, a
// message box, launching a program and the "file exists" test.
// Windows never call Qt for these things themselves.
#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>

namespace velistra {

struct IndexedPicture;

// ---- Program identity (fixed at build time from the CMake project) ----------

struct ProgramVersion {
    std::uint16_t Major;
    std::uint16_t Minor;
    std::uint16_t Revision;
};

// "Velistra": shown by windows and borne by message boxes without a title.
QString ProgramTitle();

// The project's version numbers (major, minor, revision).
ProgramVersion TheProgramVersion();

// major + "." + minor + "." + revision, e.g. "1.0.0".
QString VersionNumbers(ProgramVersion version);

// "Versione " + major + "." + minor + "." + revision, in decimal without
// leading zeros or blanks, e.g. "Versione 1.0.0".
QString VersionText(ProgramVersion version);

// The engine's UTF-8 texts (captions, answers) as Qt text.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- Windows -----------------------------------------------------------------

namespace detail {
template <class W>
QPointer<W> &InstanceOf() {
    static QPointer<W> instance;
    return instance;
}
// Makes `window` one of the program's windows: released when it closes,
// counted when Qt decides whether the last window has closed, and watched so
// that the program never runs on with none of its windows within reach.
void AdoptWindow(QWidget *window);
// Brings an open window back: restored if it was minimised, raised, active.
// On Wayland, where a client can do none of that, it is mapped afresh.
void BringBack(QWidget *window);
// True when `window` was unloaded and only waits for its deferred deletion.
bool IsUnloaded(const QWidget *window);
}  // namespace detail

// The open instance of window kind W, or nullptr when none is loaded.
template <class W>
W *OpenWindow() {
    QPointer<W> &instance = detail::InstanceOf<W>();
    return instance && !detail::IsUnloaded(instance) ? instance.data() : nullptr;
}

// Shows `window`, constructed beforehand and never shown, as the one instance
// of window kind W, as ShowWindow<W>() shows each window it constructs; the
// window is the program's from then on. When one is open already, that one is
// brought back and `window` is released.
template <class W>
W *ShowBuiltWindow(W *window) {
    QPointer<W> &instance = detail::InstanceOf<W>();
    if (OpenWindow<W>() != nullptr) {
        delete window;
        detail::BringBack(instance);
        return instance.data();
    }
    instance = window;
    detail::AdoptWindow(instance);
    W *shown = instance.data();
    shown->show();
    shown->activateWindow();
    return shown;
}

// Shows the one instance of window kind W, modeless and without an owner, and
// returns it. When none is loaded, a new W is constructed from `args` (its
// constructor is its load handler); otherwise the open one is restored if the
// user minimised it, raised and activated, and `args` are not used. Visible
// on return.
template <class W, class... Args>
W *ShowWindow(Args &&...args) {
    if (OpenWindow<W>() != nullptr) {
        QPointer<W> &instance = detail::InstanceOf<W>();
        detail::BringBack(instance);
        return instance.data();
    }
    return ShowBuiltWindow<W>(new W(std::forward<Args>(args)...));
}

// Unloads a window: it closes and is released (deleted once the running
// handler has returned). A later ShowWindow of its kind loads a fresh one.
// The program ends when no window is left once the running handler returns.
// Should the windows left all be minimised with no task-bar entry among them
// (the About window has none), they are restored: a running program always
// has a window in view or in the task bar. On Wayland, which never tells the
// program that a window was minimised, windows left with no task-bar entry
// come back on every close.
void UnloadWindow(QWidget *window);

// Runs the event loop until the program ends and returns its exit status. If
// no window is open any more when it is called, the program ends at once:
// showing a splash window already handles the input waiting at that moment,
// so a key typed the moment the splash appears can unload it before the loop
// runs, and Qt ends the program on its last window closing only inside it.
int RunProgram();

// Ends the program at once: every window disappears without any closing
// handler running, and the event loop returns status 0 as soon as the running
// handler has returned.
void EndProgram();

// ---- Fonts -------------------------------------------------------------------

// Maps the faces the windows ask for onto installed fonts with fitting metrics
// where fontconfig alone would not ("MS Sans Serif" has no metric-compatible
// alias there). Runs once; later calls do nothing.
void InstallProgramFonts();

// The toolkit's default control font ("MS Sans Serif", 7.5 pt), used by every
// control that stores no font of its own.
QFont DefaultControlFont();

// ---- Style -------------------------------------------------------------------

// Sets the program's style: the platform's own, except that the icons which
// the style draws from picture files are read only when they are first drawn.
// Qt reads them by trying every image plug-in, and a menu bar makes one for
// its overflow button, which a short menu bar never shows. Runs once; later
// calls do nothing.
void InstallProgramStyle();

// ---- Pictures ----------------------------------------------------------------

// A window's icon from a picture compiled into the program and its twin drawn
// at twice the resolution: both sizes on offer, so that title bar, task bar and
// switcher take sharp pixels at 100 % and at 200 %. No file is read and no
// image plug-in is loaded. Both are held in 32 bits, so that the sizes between
// are scaled smoothly and safely.
QIcon WindowIcon(const IndexedPicture &picture, const IndexedPicture &dense);

// A picture compiled into the program as an image over its pixels, where they
// are: nothing is copied until the image is converted or written to.
QImage CompiledImage(const IndexedPicture &picture);

// Whether a screen of `pixelRatio` device pixels per logical pixel shows the
// pictures drawn at twice the resolution: at any ratio above 1, since the
// dense twin scaled down keeps more of the drawing than the plain one scaled
// up.
constexpr bool TakesDensePictures(qreal pixelRatio) {
    return pixelRatio > 1.0;
}

// `picture` (made for a ratio of 1) or its twin `dense` (the same drawing at
// twice the resolution) as a pixmap for a screen of `pixelRatio`: in 32 bits
// and made for exactly that ratio, so that a label paints it pixel for pixel
// and never scales it. At a ratio of 1 or 2 the pixels are the picture's own;
// between and above, the dense twin smoothly scaled to the screen's pixels.
// (Qt 6.4 crashes scaling a palette image at a fractional ratio; a 32-bit one
// scales safely should the window move to another screen.)
QPixmap PictureForScreen(const QImage &picture, const QImage &dense, qreal pixelRatio);

// The same for a picture compiled into the program and its twin, as a window
// shows it: the twin is read only for a screen that takes it.
QPixmap PictureForScreen(const IndexedPicture &picture, const IndexedPicture &dense,
                         qreal pixelRatio);

// ---- Services ----------------------------------------------------------------

// A modal message box with `text`, an OK button only, no icon, bearing the
// program title. Returns when the user has dismissed it.
void ShowMessage(const QString &text, QWidget *parent = nullptr);

// Starts the program file `path` with no arguments, in a normal window with
// the focus, and returns at once; nothing watches it afterwards. The path is
// the program itself: no shell, no search, never split at blanks or
// re-quoted. Only a full path starts anything, never one that depends on the
// current folder or drive. False when it could not be started.
bool LaunchProgram(const QString &path);

// True when `path` names an existing ordinary file that is neither hidden nor,
// on Windows, a system file (directories do not count either).
bool FileExists(const QString &path);

}  // namespace velistra
