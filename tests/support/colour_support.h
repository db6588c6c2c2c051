// Helpers for the window tests that read painted colours: a light and a dark
// system palette to run the windows under, and the contrast of the text that a
// grabbed picture of a control shows against the control's own background.
#pragma once

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace velistra::test {

// The style's own light palette, as a desktop with default settings gives it.
inline QPalette LightPalette() {
    return QApplication::style()->standardPalette();
}

// A dark desktop theme: light text on dark surfaces, as dark colour schemes
// hand it to Qt programs.
inline QPalette DarkPalette() {
    QPalette dark;
    const QColor window(45, 45, 48), base(30, 30, 32), button(58, 58, 62);
    const QColor text(240, 240, 240), disabled(128, 128, 128);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, button);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::BrightText, Qt::white);
        dark.setColor(group, QPalette::Light, button.lighter(150));
        dark.setColor(group, QPalette::Midlight, button.lighter(125));
        dark.setColor(group, QPalette::Mid, button.darker(120));
        dark.setColor(group, QPalette::Dark, button.darker(150));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, QColor(61, 142, 230));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, disabled);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, disabled);
    }
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        dark.setColor(QPalette::Disabled, role, dark.color(QPalette::Active, role));
    }
    return dark;
}

inline QPalette NamedPalette(const QString &name) {
    return name == QLatin1String("dark") ? DarkPalette() : LightPalette();
}

// The rows of a test run under each theme: a column "theme" with the names
// NamedPalette takes.
inline void AddThemeRows() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

// WCAG 2 relative luminance and contrast ratio, written out here so that the
// tests do not lean on the program's own arithmetic.
inline double Luminance(const QColor &colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

inline double Contrast(const QColor &a, const QColor &b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a picture shows inside `area`: its background (the commonest colour),
// its ink (the colour that stands out most from it) and how many pixels
// differ visibly from the background.
struct PaintedText {
    QColor Background;
    QColor Ink;
    double InkContrast = 1.0;
    int MarkedPixels = 0;

    QString Describe() const {
        return QStringLiteral("background %1, ink %2, contrast %3, %4 marked pixels")
            .arg(Background.name(), Ink.name())
            .arg(InkContrast, 0, 'f', 2)
            .arg(MarkedPixels);
    }
};

inline PaintedText ReadPaintedText(const QImage &picture, const QRect &area) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // A grab is in device pixels; the area is in the widget's own pixels.
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                       QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    const QRect inside = pixels.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    PaintedText found;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            found.Background = QColor(it.key());
        }
    }
    found.Ink = found.Background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = Contrast(QColor(it.key()), found.Background);
        if (contrast > found.InkContrast) {
            found.InkContrast = contrast;
            found.Ink = QColor(it.key());
        }
        if (contrast >= 1.5) {
            found.MarkedPixels += it.value();
        }
    }
    return found;
}

// How a control's focus shows: of the pixels that differ between a picture of
// it unfocused and one focused, those whose new colour stands out from the old
// by at least `least` (WCAG 2 asks 3:1 of a focus indicator).
inline int FocusMarkPixels(const QImage &unfocused, const QImage &focused, double least = 3.0) {
    const QImage before = unfocused.convertToFormat(QImage::Format_RGB32);
    const QImage after = focused.convertToFormat(QImage::Format_RGB32);
    if (before.size() != after.size()) {
        return 0;
    }
    int marked = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QRgb was = before.pixel(x, y), is = after.pixel(x, y);
            marked += was != is && Contrast(QColor(was), QColor(is)) >= least ? 1 : 0;
        }
    }
    return marked;
}

// Sets the application's palette for one test and puts the old one back.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette &palette) : m_saved(QApplication::palette()) {
        Apply(palette);
    }
    ~PaletteScope() { Apply(m_saved); }
    PaletteScope(const PaletteScope &) = delete;
    PaletteScope &operator=(const PaletteScope &) = delete;

private:
    // Qt posts the change to the open windows; it has reached them on return.
    static void Apply(const QPalette &palette) {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
    }

    QPalette m_saved;
};

}  // namespace velistra::test
