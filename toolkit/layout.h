// The vocabulary of the windows' fixed layout tables: a stored box in twips, a
// stored font and a stored colour. Each window keeps its controls as one table
// of these, built by BuildControls (control_table.h); the layout tests read
// the same table. Also the tab order that such a table stores, and how a
// stored colour meets the system's colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/twips.h"

class QWidget;

namespace velistra {

// Left, top, width and height in twips, from the corner of the parent's
// client area (or of the frame that holds the control).
struct TwipsBox {
    int Left;
    int Top;
    int Width;
    int Height;

    constexpr QRect Pixels() const { return TwipsRect(Left, Top, Width, Height); }
};

// A stored font; an empty face means the toolkit's default control font.
struct FontSpec {
    const char *Face;
    double Points;
    int Weight;  // 400 regular, 700 bold

    constexpr bool IsDefault() const { return Face == nullptr; }
};

inline constexpr FontSpec kDefaultControlFont{nullptr, 0.0, 0};

// The font a control uses for `stored`, on top of `defaultFont`.
QFont FontFor(const FontSpec &stored, const QFont &defaultFont);

// A stored 0x00BBGGRR colour value as Qt's colour.
constexpr QRgb FromBgr(std::uint32_t bbggrr) {
    return qRgb(static_cast<int>(bbggrr & 0xFFu), static_cast<int>((bbggrr >> 8) & 0xFFu),
                static_cast<int>((bbggrr >> 16) & 0xFFu));
}

// A stored colour, or none: the control keeps the toolkit's default.
struct ColourSpec {
    bool IsSet;
    QRgb Value;
};

inline constexpr ColourSpec kDefaultColour{false, 0};

constexpr ColourSpec Colour(std::uint32_t bbggrr) {
    return ColourSpec{true, FromBgr(bbggrr)};
}

// The text colour that goes with a stored background: black, the toolkit's
// text colour on the light surfaces the layouts were drawn for.
inline constexpr QRgb kStoredTextColour = qRgb(0, 0, 0);

// Fixes a stored background on `widget` together with the colours that go with
// it, in every role Qt paints the widget's text and marks with: black text,
// option marks on white. No colour of the system's theme then shows on it.
// Roles of the system that the widget's children paint with (a push button's
// face and caption) are left to the system. A control with no stored colour
// keeps the toolkit's.
void FixColours(QWidget *widget, ColourSpec background);

// The WCAG 2 contrast ratio of two colours, from 1 (none) to 21.
double ContrastRatio(const QColor &a, const QColor &b);

// The least contrast at which text is readable (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// A stored text colour on a background the system gives: `stored` while it
// reads there, otherwise the system's own `systemText`.
QColor ReadableTextColour(const QColor &stored, const QColor &background, const QColor &systemText);

// Chains the tab order of a window's controls by their stored tab positions,
// lowest first, and returns the first of them (nullptr when there is none).
QWidget *ApplyTabOrder(std::vector<std::pair<int, QWidget *>> stops);

}  // namespace velistra
