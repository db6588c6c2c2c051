// The start-up splash `frmSplash`: the program's first window. Its frame
// `Frame1` holds the picture `Image1` and the labels (product name, platform,
// version...), all from the one table SplashControls(). A click on the frame's
// own surface unloads the splash and shows `Form1`; a key that produces a
// character unloads it and opens nothing, so the program ends.
#pragma once

#include <QPointer>
#include <QWidget>
#include <span>

#include "toolkit/layout.h"
#include "toolkit/toolkit.h"

class QKeyEvent;

namespace velistra {

class Form1;

enum class SplashControlKind { Frame, Image, Label };

// A label that fits its text resizes itself to the text on one line whenever
// the text changes, keeping the edge its alignment names (left or right); a
// fixed one keeps its box, wraps at word boundaries and is cut at the bottom.
enum class LabelSizing { Fixed, FitsText };

// One row of the splash's layout. `Frame1`'s box is in the window's client
// area, the other boxes inside `Frame1`.
struct SplashControl {
    const char *Name;
    SplashControlKind Kind;
    const char *Text;  // UTF-8; the stored caption of a label
    TwipsBox Box;
    Qt::Alignment Alignment;
    LabelSizing Sizing;
    FontSpec Font;
};

// Every control of `frmSplash`, `Frame1` first.
std::span<const SplashControl> SplashControls();

// The client area inside the window's border, in twips.
inline constexpr int kSplashClientWidth = 7380;
inline constexpr int kSplashClientHeight = 4245;

// Whether a key press produces a character, as Enter, Esc, Backspace, space,
// letters, digits, punctuation and control-letter combinations do.
bool ProducesCharacter(const QKeyEvent &event);

class frmSplash final : public QWidget {
    Q_OBJECT

public:
    // Loads the window: lays out the table, then sets `lblVersion` to the
    // version text of `version` and `lblProductName` to the program title.
    explicit frmSplash(ProgramVersion version = TheProgramVersion());
    ~frmSplash() override;

    // Builds the main window while the user looks at the splash: once the
    // splash's first paint is done, when the program is next idle, the
    // splash constructs `Form1` and keeps it hidden, and the frame click only
    // shows it. It has no window of the platform until then, so nothing of it
    // reaches the screen, the task bar or a screen reader, and a key press
    // releases it unseen. Not done while a screen reader listens, which is
    // told of every control as it is made.
    void BuildMainWindowAhead();

    // That main window once built, until the click shows it; otherwise nullptr.
    Form1 *BuiltMainWindow() const;

protected:
    // Key preview: sees every key meant for this window before its controls.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void OnFrameClicked();
    void OnKeyPressed();
    void BuildMainWindow();

    bool m_unloading = false;
    bool m_painted = false;
    bool m_buildAhead = false;
    QPointer<Form1> m_mainWindow;
};

}  // namespace velistra
