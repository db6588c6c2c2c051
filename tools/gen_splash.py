#!/usr/bin/python3
"""Draws the splash picture and writes resources/splash.gif and resources/splash@2x.gif.

  /usr/bin/python3 tools/gen_splash.py [--out DIR]

A flying fairy with a wand trailing sparkles, in warm reds, on a transparent
ground.  The GIF blocks are written here by hand, so that the file is laid out
exactly as the splash window expects:

  GIF89a header, logical screen 154 x 151, global palette of 256 colours
  NETSCAPE2.0 looping block, loop count 1000
  for each of the two images: graphic control block (delay 55, disposal 2,
      transparent index 28), then the image at 0,0, no local palette, not
      interlaced; the second image is the first mirrored left to right
  a comment block, an editor's application block ("VELISTRA" "1.0"), trailer

splash@2x.gif is laid out the same way at 308 x 302: the same artwork drawn
from its shapes at twice the resolution, for high-density screens.

Pillow only draws and reduces the colours; the LZW coding is our own.  The
output is the same, byte for byte, on every run.
"""

import argparse
import math
import pathlib
import struct

from PIL import Image

import gen_shapes as gs

ROOT = pathlib.Path(__file__).resolve().parent.parent

WIDTH, HEIGHT = 154, 151
TRANSPARENT = 28
DELAY = 55  # hundredths of a second
DISPOSAL = 2  # restore to background
LOOPS = 1000
COMMENT = b"Velistra: la fata che porta le risposte. Drawn by tools/gen_splash.py."
EDITOR_ID, EDITOR_AUTH = b"VELISTRA", b"1.0"
EDITOR_DATA = b"velistra splash %dx%d 2 frames"
# The splash shows the picture on a light dialog surface; edges are blended onto it.
GROUND = (240, 240, 240)

INK = (96, 12, 22)
CRIMSON = (196, 28, 38)
SCARLET = (232, 56, 44)
DEEP = (140, 16, 30)
AUBURN = (150, 40, 18)
SKIN = (250, 208, 178)
BLUSH = (240, 150, 130)
WING = (255, 176, 150)
WING_EDGE = (226, 96, 80)
GOLD = (255, 204, 64)
ORANGE = (250, 132, 40)
AMBER = (186, 96, 16)
WAND = (160, 92, 24)


def scaled(path, factor, centre):
    cx, cy = centre

    def s(p):
        return (cx + (p[0] - cx) * factor, cy + (p[1] - cy) * factor)

    segments = [tuple(s(p) for p in seg) if isinstance(seg[0], tuple) else s(seg) for seg in path.segments]
    return gs.Path(path.fill, s(path.start), segments, path.opacity)


def dress(fill):
    return gs.Path(fill, (94, 58), [
        ((104, 59), (107, 66), (101, 74)),
        ((98, 84), (96, 93), (89, 104)),
        (82, 99), (76, 108), (70, 100), (63, 105), (60, 96), (54, 97),
        ((64, 86), (76, 80), (84, 72)),
        ((86, 66), (88, 60), (94, 58)),
    ])


def hair(fill):
    return gs.Path(fill, (98, 36), [
        ((86, 24), (72, 30), (58, 22)),
        ((64, 34), (74, 40), (68, 48)),
        ((80, 48), (88, 50), (96, 54)),
    ])


def trail():
    """Sparkles along the curve the wand has swept, growing smaller away from it."""
    shapes = []
    p0, p1, p2, p3 = (132, 20), (92, -2), (36, 8), (12, 60)
    colours = (GOLD, ORANGE, SCARLET, GOLD, CRIMSON, ORANGE)
    count = 11
    for i in range(count):
        t = 0.06 + 0.94 * i / (count - 1)
        u = 1 - t
        x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
        y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
        size = 7.5 - 4.5 * i / (count - 1)
        wobble = 5 * math.sin(i * 1.7)
        if i % 2 == 0:
            shapes.append(gs.star(AMBER, x, y + wobble, size + 1.4, size * 0.45 + 0.7))
            shapes.append(gs.star(colours[i % len(colours)], x, y + wobble, size, size * 0.42))
        else:
            shapes.append(gs.star(colours[i % len(colours)], x, y + wobble, size, size * 0.3, points=4, turn=0))
        # a small glint between two sparkles
        shapes.append(gs.Ellipse(GOLD, x + 6, y + wobble + 7, 1.3, 1.3))
    return shapes


def fairy():
    body = dress(INK)
    return trail() + [
        # wings behind the back, see-through
        gs.Ellipse(WING_EDGE, 70, 40, 27, 12.5, angle=-38, opacity=0.8),
        gs.Ellipse(WING, 70, 40, 24.5, 10, angle=-38, opacity=0.75),
        gs.Ellipse(WING_EDGE, 66, 68, 20.5, 9, angle=18, opacity=0.8),
        gs.Ellipse(WING, 66, 68, 18, 6.8, angle=18, opacity=0.75),
        # legs trailing behind
        gs.Stroke(INK, (72, 100), (50, 118), 5.2),
        gs.Stroke(SKIN, (72, 100), (50, 118), 3.2),
        gs.Stroke(INK, (80, 102), (64, 126), 5.2),
        gs.Stroke(SKIN, (80, 102), (64, 126), 3.2),
        gs.Ellipse(DEEP, 48, 120, 4, 2.4, angle=-40),
        gs.Ellipse(DEEP, 62, 128, 4, 2.4, angle=-55),
        # the far arm, reaching back
        gs.Stroke(INK, (90, 64), (78, 80), 5),
        gs.Stroke(SKIN, (90, 64), (78, 80), 3),
        # dress with its outline and a fold of shade
        body,
        scaled(dress(CRIMSON), 0.9, (84, 80)),
        gs.Path(DEEP, (84, 74), [((80, 84), (74, 92), (68, 98)), (74, 96), ((80, 88), (84, 82), (88, 76))]),
        gs.Path(SCARLET, (96, 62), [((101, 64), (101, 70), (97, 76)), ((95, 72), (94, 67), (96, 62))]),
        # hair flowing back, head, face
        hair(INK),
        scaled(hair(AUBURN), 0.9, (80, 40)),
        gs.Ellipse(INK, 104, 46, 11.5, 11.5),
        gs.Ellipse(AUBURN, 103, 45, 10.5, 10.5),
        gs.Ellipse(SKIN, 107, 48, 8, 8.4),
        gs.Ellipse(INK, 110.5, 46, 1.1, 1.5),
        gs.Ellipse(BLUSH, 109, 51, 2, 1.4),
        gs.Ellipse(SCARLET, 101, 36, 3, 2.2, angle=-20),
        # the wand arm and the wand with its star
        gs.Stroke(INK, (100, 62), (122, 52), 5.4),
        gs.Stroke(SKIN, (100, 62), (122, 52), 3.4),
        gs.Ellipse(INK, 99, 62, 5.4, 5.4),
        gs.Ellipse(SCARLET, 99, 62, 4.2, 4.2),
        gs.Stroke(INK, (122, 52), (135, 30), 3.2),
        gs.Stroke(WAND, (122, 52), (135, 30), 1.6),
        gs.star(AMBER, 136, 27, 11, 4.8),
        gs.star(GOLD, 136, 27.3, 8.4, 3.5),
        gs.Ellipse(SCARLET, 136, 27.5, 1.6, 1.6),
    ]


# ---- GIF writing

def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def lzw(indices, min_code_size=8):
    """Variable-length LZW as GIF decoders expect it; codes grow to 12 bits, then the table starts over."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    acc = nbits = 0
    state = {"bits": min_code_size + 1, "next": end + 1}

    def put(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += state["bits"]
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
        if state["next"] >= (1 << state["bits"]) and state["bits"] < 12:
            state["bits"] += 1

    def restart():
        state["bits"], state["next"] = min_code_size + 1, end + 1
        return {}

    table = restart()
    put(clear)
    current = indices[0]
    for pixel in indices[1:]:
        key = (current, pixel)
        if key in table:
            current = table[key]
            continue
        put(current)
        if state["next"] >= 4095:
            put(clear)
            table = restart()
        else:
            table[key] = state["next"]
            state["next"] += 1
        current = pixel
    put(current)
    put(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def picture(scale):
    size = (WIDTH * scale, HEIGHT * scale)
    rgba = gs.render(fairy(), (WIDTH, HEIGHT), size, supersample=6)
    rgb, mask = gs.matte(rgba, GROUND)
    q, colours = gs.quantize(rgb, mask, 255)
    # Palette entry 28 is the transparent one; the drawn colours fill the other 255.
    palette = colours[:TRANSPARENT] + [GROUND] + colours[TRANSPARENT:255]
    indices = [(i if i < TRANSPARENT else i + 1) if m else TRANSPARENT for i, m in zip(q.getdata(), mask.getdata())]
    return indices, palette


def mirrored(indices, width, height):
    rows = [indices[y * width:(y + 1) * width] for y in range(height)]
    return [p for row in rows for p in reversed(row)]


def gif(frames, palette, width, height):
    out = bytearray(b"GIF89a")
    # global palette present, 8 bits per primary, 256 entries (size field 7)
    out += struct.pack("<HHBBB", width, height, 0xF7, TRANSPARENT, 0)
    out += bytes(c for rgb in palette for c in rgb)
    out += b"\x21\xFF\x0BNETSCAPE2.0" + struct.pack("<BBHB", 3, 1, LOOPS, 0)
    for indices in frames:
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", (DISPOSAL << 2) | 1, DELAY, TRANSPARENT, 0)
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        out += b"\x08" + sub_blocks(lzw(indices))
    out += b"\x21\xFE" + sub_blocks(COMMENT)
    out += b"\x21\xFF\x0B" + EDITOR_ID + EDITOR_AUTH + sub_blocks(EDITOR_DATA % (width, height))
    out += b"\x3B"
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description="Draws Velistra's splash picture.")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "resources", help="folder to write into")
    folder = parser.parse_args().out
    folder.mkdir(parents=True, exist_ok=True)
    for scale, name in ((1, "splash.gif"), (2, "splash@2x.gif")):
        out = folder / name
        width, height = WIDTH * scale, HEIGHT * scale
        indices, palette = picture(scale)
        assert len(palette) == 256 and len(indices) == width * height
        data = gif([indices, mirrored(indices, width, height)], palette, width, height)
        out.write_bytes(data)
        # Read the first image back through an independent decoder.
        with Image.open(out) as check:
            assert check.size == (width, height) and getattr(check, "n_frames", 1) == 2
            assert list(check.getdata()) == indices, "LZW round trip failed"
        print("%s: %d bytes" % (out, len(data)))


if __name__ == "__main__":
    main()
