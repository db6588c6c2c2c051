#include "ui/layout.h"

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

}  // namespace velistra
