// The one conversion from the stored layouts' twips to Qt's device-independent
// pixels: 15 twips per pixel (96 dots per inch). Qt scales device-independent
// pixels on high-DPI screens, so the windows keep their proportions there.
#pragma once

#include <QRect>
#include <QSize>

namespace velistra {

inline constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel; almost every stored value is a whole number of
// pixels already.
constexpr int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel)
                      : -TwipsToPixels(-twips);
}

constexpr QSize TwipsSize(int width, int height) {
    return QSize(TwipsToPixels(width), TwipsToPixels(height));
}

// A stored rectangle (left, top, width, height in twips) in pixels.
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

}  // namespace velistra
