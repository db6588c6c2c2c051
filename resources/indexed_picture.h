// Pictures that the program carries compiled in as pixels, made at build time
// from the pictures in resources/ by tools/embed_picture.py, each at its own
// size and at twice the resolution for high-density screens. A window makes
// its QImage straight from them, without Qt's image plug-ins or a decoder.
#pragma once

#include <cstdint>

namespace velistra {

struct IndexedPicture {
    int Width;
    int Height;
    int BytesPerLine;              // each row padded to a multiple of four bytes
    const std::uint32_t *Palette;  // 256 colours, 0xAARRGGBB; transparent is 0
    const std::uint8_t *Pixels;    // one palette index per pixel, row after row
};

// The first image of splash.gif, 154 x 151 pixels.
extern const IndexedPicture kSplashPicture;
// The first image of splash@2x.gif: the same artwork drawn at 308 x 302.
extern const IndexedPicture kSplashPicture2x;

// The main window's icon, form1.png (32 x 32), and its twin form1@2x.png
// (64 x 64), in library velistra_icon_pixels.
extern const IndexedPicture kForm1Icon;
extern const IndexedPicture kForm1Icon2x;

// The About window's picture, about.png (32 x 32), and its twin about@2x.png
// (64 x 64), in library velistra_about_pixels.
extern const IndexedPicture kAboutPicture;
extern const IndexedPicture kAboutPicture2x;

}  // namespace velistra
