/*
 * Turns stored layout values into Qt state: a font for one control and the focus chain across
 * many.
 */
#include "ui/layout.h"

#include <QWidget>
#include <algorithm>

namespace velistra {

QFont FontFor(const FontSpec &stored, const QFont &defaultFont) {
    if (stored.IsDefault()) {
        return defaultFont;
    }
    // Built afresh, so nothing of defaultFont, such as its style strategy, carries over.
    QFont font(QString::fromUtf8(stored.Face));
    font.setPointSizeF(stored.Points);
    font.setWeight(static_cast<QFont::Weight>(stored.Weight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QWidget *ApplyTabOrder(std::vector<std::pair<int, QWidget *>> stops) {
    // Stable, so controls with equal positions keep the caller's order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Linked front to back, as each call puts its second widget right after its first: positions
    // 2, 0, 1 link 0 to 1, then 1 to 2.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
    }
    return stops.empty() ? nullptr : stops.front().second;
}

}  // namespace velistra
