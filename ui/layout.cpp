#include "ui/layout.h"

namespace velistra {

QFont FontFor(const FontSpec &spec, const QFont &defaultFont) {
    if (spec.IsDefault()) {
        return defaultFont;
    }
    QFont font(QString::fromUtf8(spec.Face));
    font.setPointSizeF(spec.Points);
    font.setWeight(static_cast<QFont::Weight>(spec.Weight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

}  // namespace velistra
