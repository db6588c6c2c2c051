// The About window `frmAbout`, opened from the main window's menu entry
// "Informazioni": its own icon (`picIcon`), the program title, version and
// description, the maker's name, the separator `Line1` and the buttons "OK"
// (`cmdOK`) and "System Info..." (`cmdSysInfo`), which runs StartSysInfo over
// the platform's registry. Every control comes from the one table
// AboutControls(), the separator from AboutSeparator(). Ctrl+Q ends the
// program from this window as from the main window.
#pragma once

#include <QDialog>
#include <QRgb>
#include <span>

#include "about/sysinfo.h"
#include "toolkit/control_table.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"

class QCloseEvent;
class QEvent;

namespace velistra {

enum class AboutControlKind { Picture, Label, PushButton };

// One row of the About window's layout, in twips from the client area's
// corner. A null `Text` is set at load (`lblTitle`, `lblVersion`).
struct AboutControl {
    const char *Name;
    AboutControlKind Kind;
    const char *Text;  // UTF-8
    TwipsBox Box;
    Qt::Alignment Alignment;
    ColourSpec TextColour;  // unset: the toolkit's default text colour
    int Tab;
};

// One line of `Line1`, from (X1, Y1) to (X2, Y2) in twips from the client
// area's corner; `Index` is its place in the control array.
struct AboutLine {
    int Index;
    int X1;
    int Y1;
    int X2;
    int Y2;
    QRgb Colour;
    int ThicknessPixels;
};

std::span<const AboutControl> AboutControls();
std::span<const AboutLine> AboutSeparator();

inline constexpr int kAboutClientLeft = 2340;  // on the screen, in twips
inline constexpr int kAboutClientTop = 1935;
inline constexpr int kAboutClientWidth = 5730;
inline constexpr int kAboutClientHeight = 3555;

// Shows the single About window, modeless and without an owner; loads it
// afresh when it is not open.
void ShowAboutWindow();

class frmAbout final : public QDialog {
    Q_OBJECT

public:
    // Loads the window: lays out the tables, then sets the caption,
    // `lblVersion` from `version` and `lblTitle`. "System Info..." runs
    // StartSysInfo over `registry` with `services`; a member left empty there
    // is the toolkit's (file test, launch, message box over this window).
    explicit frmAbout(ProgramVersion version = TheProgramVersion(),
                      Registry &registry = PlatformRegistry(), SysInfoServices services = {});

protected:
    // Follows a change of the system's colours (see ApplyTextColours).
    void changeEvent(QEvent *event) override;
    // Esc, like a click of `cmdOK`, the cancel button.
    void reject() override;
    // The title bar's close button unloads the window and runs no handler.
    void closeEvent(QCloseEvent *event) override;

private:
    // The stored text colours of the labels, where they read on the system's
    // background; the system's text colour elsewhere.
    void ApplyTextColours();
    void OnOkClicked();
    void OnSysInfoClicked();

    Registry &m_registry;
    SysInfoServices m_services;
    BuiltControls m_controls;  // at the places of AboutControls()
};

}  // namespace velistra
