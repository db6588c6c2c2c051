// The main window `Form1`: the 21 questions as one group of option buttons
// (`Option1_0` .. `Option1_20`), an answer slot beside each, the title and the
// instructions, "VAI" (`Command1`), "Ricomincia" (`Command3`), "Esci"
// (`Command2`) and the menu entry "Informazioni". Every control comes from the
// one table Form1Controls(); "VAI" hands the selection to the engine's
// DrawAnswer and writes the posting it gets back. Ctrl+Q ends the program as
// "Esci" does, F1 opens the About window as "Informazioni" does, F10 (like
// Alt alone) puts the keyboard on the menu bar.
#pragma once

#include <QMainWindow>
#include <array>
#include <span>

#include "engine/catalogue.h"
#include "engine/program_random.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velistra {

class RandomSource;

enum class Form1ControlKind { Label, OptionButton, AnswerSlot, PushButton };

// One row of the main window's layout. `Question` is the question index of an
// option button or answer slot (-1 for the others); option buttons take their
// caption from the catalogue.
struct Form1Control {
    const char *Name;
    Form1ControlKind Kind;
    const char *Caption;  // UTF-8; nullptr for option buttons and answer slots
    TwipsBox Box;
    ColourSpec Background;
    FontSpec Font;
    int Tab;
    int Question;
};

// Every control of `Form1`, in creation order.
std::span<const Form1Control> Form1Controls();

// The restored client area (below the menu bar), in twips.
inline constexpr int kForm1ClientWidth = 4680;
inline constexpr int kForm1ClientHeight = 3090;

class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    // `random` is the source of every press of "VAI" for the window's lifetime.
    explicit Form1(RandomSource &random = TheProgramRandom());

    // The two operations the draw relies on, keyed by question index 0 .. 20.
    bool IsQuestionSelected(int question) const;
    void SetAnswerText(int question, const QString &text);

    QString AnswerSlotText(int question) const;

    // The first show opens the window maximised.
    void setVisible(bool visible) override;

protected:
    // Tab and Shift+Tab visit every control in the stored tab order, option
    // buttons included (Qt alone would skip the option group's other buttons).
    bool focusNextPrevChild(bool next) override;

private:
    void OnVaiClicked();
    void OnRicominciaClicked();
    void OnEsciClicked();
    void OnInformazioniClicked();
    void OnMenuKey();

    RandomSource &m_random;
    bool m_opened = false;
    std::array<QRadioButton *, kQuestionCount> m_options{};
    std::array<QLabel *, kQuestionCount> m_slots{};
};

}  // namespace velistra
