#!/usr/bin/python3
"""Draws Velistra's icons and writes them into resources/.

  /usr/bin/python3 tools/gen_icons.py [--out DIR]

Writes
  resources/velistra.ico    main window icon for Windows: 32x32 and 16x16, 16 colours each
  resources/form1.png       the same 32x32 16-colour picture, for the window on Linux
  resources/about.png       the About window's 32x32 16-colour robed figure
  resources/form1@2x.png, resources/about@2x.png
                            both pictures drawn at 64x64 in the same 16 colours, for
                            screens at twice the density
  resources/icons/hicolor/<n>x<n>/apps/<app id>.png and scalable/apps/<app id>.svg
(or the same names below DIR).  The output is the same, byte for byte, on every run.
"""

import argparse
import pathlib
import re
import struct

from PIL import Image

import gen_shapes as gs

ROOT = pathlib.Path(__file__).resolve().parent.parent
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
TRANSPARENT = 15  # palette entry of the transparent pixels in the 16-colour pictures
# Edge pixels of the small pictures are blended onto a light window colour.
GROUND = (240, 240, 240)


def app_id():
    # The id is defined once, in the top-level CMakeLists.txt.
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r'set\(VELISTRA_APP_ID\s+"([^"]+)"\)', text)
    if not match:
        raise SystemExit("VELISTRA_APP_ID not found in CMakeLists.txt")
    return match.group(1)


# ---- the main emblem: a heart with a small star, in a 256 x 256 design space

DARK_RED = (110, 12, 30)
RED = (214, 30, 58)
ROSE = (244, 104, 126)
GLINT = (255, 236, 240)
GOLD = (255, 210, 60)
AMBER = (190, 104, 0)


def heart(fill, scale=1.0, dx=0.0, dy=0.0):
    cx, cy = 128.0, 130.0

    def p(x, y):
        return (cx + (x - cx) * scale + dx, cy + (y - cy) * scale + dy)

    return gs.Path(fill, p(128, 236), [
        (p(58, 184), p(12, 142), p(12, 90)),
        (p(12, 50), p(42, 22), p(78, 22)),
        (p(102, 22), p(120, 36), p(128, 58)),
        (p(136, 36), p(154, 22), p(178, 22)),
        (p(214, 22), p(244, 50), p(244, 90)),
        (p(244, 142), p(198, 184), p(128, 236)),
    ])


def emblem():
    return [
        heart(DARK_RED),
        heart(RED, scale=0.86, dy=-4),
        gs.Ellipse(ROSE, 76, 80, 38, 26, angle=-35),
        gs.Ellipse(GLINT, 64, 70, 15, 9, angle=-35),
        gs.star(AMBER, 194, 68, 58, 25),
        gs.star(GOLD, 194, 69, 43, 18),
    ]


# 15 colours for the 16-colour pictures: the fills and the blends their edges make.
EMBLEM_COLOURS = [DARK_RED, RED, ROSE, GLINT, GOLD, AMBER,
                  gs.mix(DARK_RED, GROUND), gs.mix(DARK_RED, RED), gs.mix(RED, ROSE), gs.mix(ROSE, GLINT),
                  gs.mix(GOLD, AMBER), gs.mix(AMBER, RED), gs.mix(AMBER, GROUND), gs.mix(GOLD, GROUND),
                  gs.mix(AMBER, DARK_RED)]


# ---- the About window's figure: a robed figure with a staff, 32 x 32 design space

INK = (34, 10, 44)
DEEP_PURPLE = (74, 24, 120)
PURPLE = (124, 52, 178)
MAGENTA = (216, 40, 168)
CRIMSON = (206, 28, 40)
SKIN = (240, 200, 160)
WOOD = (128, 80, 36)
WHITE = (255, 240, 250)


def robed_figure():
    return [
        # staff, behind the hand
        gs.Stroke(INK, (25.0, 5.0), (25.0, 31.0), 3.2),
        gs.Stroke(WOOD, (25.0, 6.0), (25.0, 30.5), 1.6),
        gs.Ellipse(INK, 25.0, 4.6, 3.6, 3.6),
        gs.Ellipse(CRIMSON, 25.0, 4.6, 2.6, 2.6),
        gs.Ellipse(WHITE, 24.2, 3.8, 0.8, 0.8),
        # robe, outlined
        gs.Polygon(INK, [(15.5, 7.0), (21.5, 12.0), (25.0, 31.5), (5.0, 31.5), (9.5, 12.0)]),
        gs.Polygon(DEEP_PURPLE, [(15.5, 8.4), (20.6, 12.6), (23.8, 30.5), (6.2, 30.5), (10.4, 12.6)]),
        gs.Polygon(PURPLE, [(15.5, 8.4), (18.0, 13.0), (19.0, 30.5), (9.0, 30.5), (12.6, 13.0)]),
        # magenta trim down the front and along the hem, red sash
        gs.Polygon(MAGENTA, [(14.6, 14.0), (16.4, 14.0), (17.0, 30.5), (14.0, 30.5)]),
        gs.Polygon(MAGENTA, [(6.4, 28.6), (23.6, 28.6), (23.8, 30.5), (6.2, 30.5)]),
        gs.Polygon(CRIMSON, [(10.0, 18.6), (21.0, 18.6), (21.2, 20.6), (9.8, 20.6)]),
        # hood and face
        gs.Ellipse(INK, 15.5, 8.6, 5.6, 6.0),
        gs.Ellipse(PURPLE, 15.5, 8.6, 4.6, 5.0),
        gs.Ellipse(SKIN, 15.5, 9.6, 2.8, 3.2),
        gs.Polygon(MAGENTA, [(10.9, 6.2), (15.5, 2.8), (20.1, 6.2), (19.0, 6.8), (15.5, 4.4), (12.0, 6.8)]),
        # sleeve reaching to the staff, hand on it
        gs.Stroke(INK, (17.0, 15.0), (24.0, 17.5), 4.4),
        gs.Stroke(MAGENTA, (17.2, 15.0), (23.0, 17.2), 2.6),
        gs.Ellipse(SKIN, 25.0, 17.6, 1.7, 1.7),
    ]


FIGURE_COLOURS = [INK, DEEP_PURPLE, PURPLE, MAGENTA, CRIMSON, SKIN, WOOD, WHITE,
                  gs.mix(INK, GROUND), gs.mix(INK, DEEP_PURPLE), gs.mix(DEEP_PURPLE, PURPLE), gs.mix(PURPLE, MAGENTA),
                  gs.mix(SKIN, PURPLE), gs.mix(INK, WOOD), gs.mix(MAGENTA, INK)]


# ---- writers

def sixteen_colours(shapes, colours, design, size):
    assert len(colours) == TRANSPARENT
    rgba = gs.render(shapes, design, (size, size), supersample=16)
    rgb, mask = gs.matte(rgba, GROUND)
    indices = [TRANSPARENT if i is None else i for i in gs.nearest(rgb, mask, colours)]
    return indices, list(colours) + [(0, 0, 0)]


def write_png16(path, size, indices, palette):
    image = Image.new("P", (size, size))
    image.putpalette([c for rgb in palette for c in rgb])
    image.putdata(indices)
    image.save(path, "PNG", bits=4, transparency=TRANSPARENT)


def dib4(size, indices, palette):
    """The image data of one 4-bit icon entry: header, palette, colour bits and AND mask, rows bottom up."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor, mask = bytearray(), bytearray()
    for y in reversed(range(size)):
        row = indices[y * size:(y + 1) * size]
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, index in enumerate(row):
            # Transparent pixels: AND bit set over black (palette entry 15 is black).
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if index == TRANSPARENT:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    return header + colours + bytes(xor) + bytes(mask)


def write_ico(path, entries):
    data = [dib4(size, indices, palette) for size, indices, palette in entries]
    offset = 6 + 16 * len(entries)
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    for (size, _, _), blob in zip(entries, data):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    for blob in data:
        out += blob
    path.write_bytes(bytes(out))


def main():
    parser = argparse.ArgumentParser(description="Draws Velistra's icons.")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "resources", help="folder to write into")
    res = parser.parse_args().out
    res.mkdir(parents=True, exist_ok=True)
    shapes = emblem()
    design = (256, 256)
    big = sixteen_colours(shapes, EMBLEM_COLOURS, design, 32)
    small = sixteen_colours(shapes, EMBLEM_COLOURS, design, 16)
    write_png16(res / "form1.png", 32, *big)
    write_png16(res / "form1@2x.png", 64, *sixteen_colours(shapes, EMBLEM_COLOURS, design, 64))
    write_ico(res / "velistra.ico", [(32, *big), (16, *small)])

    for name, size in (("about.png", 32), ("about@2x.png", 64)):
        write_png16(res / name, size, *sixteen_colours(robed_figure(), FIGURE_COLOURS, (32, 32), size))

    name = app_id()
    for size in HICOLOR_SIZES:
        folder = res / "icons" / "hicolor" / ("%dx%d" % (size, size)) / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        gs.render(shapes, design, (size, size), supersample=max(4, 1024 // size)).save(folder / (name + ".png"))
    scalable = res / "icons" / "hicolor" / "scalable" / "apps"
    scalable.mkdir(parents=True, exist_ok=True)
    (scalable / (name + ".svg")).write_text(gs.to_svg(shapes, design, "Velistra"), encoding="utf-8")


if __name__ == "__main__":
    main()
