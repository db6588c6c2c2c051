#include "toolkit/layout.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace velistra {

QFont FontFor(const FontSpec &stored, const QFont &defaultFont) {
    if (stored.IsDefault()) {
        return defaultFont;
    }
    QFont font(QString::fromUtf8(stored.Face));
    font.setPointSizeF(stored.Points);
    font.setWeight(static_cast<QFont::Weight>(stored.Weight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

namespace {

// A stored background and the colours that go with it (FixColours).
void FixStoredColours(QWidget *widget, QRgb background) {
    const QColor surface(background);
    const QColor text(kStoredTextColour);
    // Nothing in the windows is ever disabled; should something be, its text
    // greys as the toolkit's disabled text does.
    const QColor disabledText(128, 128, 128);
    // A palette of these roles alone: the widget goes on taking every other
    // role from its parent and the system, also when the theme changes.
    QPalette palette;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor &ink = group == QPalette::Disabled ? disabledText : text;
        palette.setColor(group, widget->backgroundRole(), surface);
        palette.setColor(group, QPalette::Window, surface);
        palette.setColor(group, QPalette::WindowText, ink);
        palette.setColor(group, QPalette::Text, ink);
        palette.setColor(group, widget->foregroundRole(), ink);
        palette.setColor(group, QPalette::Base, QColor(Qt::white));
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

void FixColours(QWidget *widget, ColourSpec background) {
    if (background.IsSet) {
        FixStoredColours(widget, background.Value);
    }
}

double ContrastRatio(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = colour.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
               0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextColour(const QColor &stored, const QColor &background,
                          const QColor &systemText) {
    return ContrastRatio(stored, background) >= kReadableContrast ? stored : systemText;
}

QWidget *ApplyTabOrder(std::vector<std::pair<int, QWidget *>> stops) {
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
    }
    return stops.empty() ? nullptr : stops.front().second;
}

}  // namespace velistra
