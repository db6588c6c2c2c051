// The start-up splash `frmSplash`: the program's first window. Its frame
// `Frame1` holds the picture `Image1` and the labels (product name, platform,
// version...), all from the one table SplashControls(). A click on the frame's
// own surface unloads the splash and shows `Form1`; a key that produces a
// character unloads it and opens nothing, so the program ends.
#pragma once

#include <QWidget>
#include <span>

#include "ui/layout.h"
#include "ui/toolkit.h"

class QKeyEvent;
class QLabel;

namespace velistra {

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

protected:
    // Key preview: sees every key meant for this window before its controls.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void OnFrameClicked();
    void OnKeyPressed();
    void SetCaption(QLabel *label, const QString &text);

    bool m_unloading = false;
};

}  // namespace velistra
