// The vocabulary of the windows' fixed layout tables: a stored box in twips, a
// stored font and a stored colour. Each window keeps its controls as one table
// of these, read by one loop; the layout tests read the same table. Also the
// tab order that such a table stores.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/twips.h"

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

// Chains the tab order of a window's controls by their stored tab positions,
// lowest first, and returns the first of them (nullptr when there is none).
QWidget *ApplyTabOrder(std::vector<std::pair<int, QWidget *>> stops);

}  // namespace velistra
