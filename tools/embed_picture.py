#!/usr/bin/python3
"""Writes GIF pictures as C++ pixel data, so that the program carries them compiled in.

  /usr/bin/python3 tools/embed_picture.py --out FILE.cpp [--align-others BYTES]
      NAME=PICTURE.gif [NAME=PICTURE.gif ...]

For each picture the first image of the file becomes one constant
velistra::IndexedPicture called NAME (declared in resources/indexed_picture.h):
its 256 palette colours as 0xAARRGGBB, the transparent entry as 0x00000000,
and one palette index per pixel, row after row, each row padded to a multiple
of four bytes.  The build runs this on the GIF files in resources/; a window
then makes its picture from the pixels without Qt's image plug-ins or any
decoder.  The output is the same, byte for byte, on every run.

--align-others starts the pixels of every picture but the first on a boundary
of that many bytes.  Linux maps a program file's pages into memory in blocks
of 64 KB around each page that is read; a picture that fills blocks of its
own (the dense twin, read only on a dense screen) then costs no memory on a
screen that never shows it.
"""

import argparse
import pathlib

from PIL import Image

PALETTE_SIZE = 256


def first_image(path):
    with Image.open(path) as image:
        image.seek(0)
        if image.mode != "P":
            raise SystemExit("%s: not a palette picture" % path)
        rgb = image.getpalette() or []
        rgb += [0] * (3 * PALETTE_SIZE - len(rgb))
        transparent = image.info.get("transparency")
        palette = []
        for i in range(PALETTE_SIZE):
            r, g, b = rgb[3 * i:3 * i + 3]
            palette.append(0 if i == transparent else 0xFF000000 | r << 16 | g << 8 | b)
        return image.size, palette, list(image.getdata())


def numbers(values, per_line):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(values[i:i + per_line]) + ",")
    return "\n".join(lines)


def definition(name, path, alignment):
    (width, height), palette, indices = first_image(path)
    stride = (width + 3) // 4 * 4
    rows = []
    for y in range(height):
        rows.extend(indices[y * width:(y + 1) * width] + [0] * (stride - width))
    return "\n".join([
        "// %s: %d x %d" % (path.name, width, height),
        "constexpr std::uint32_t %sPalette[%d] = {" % (name, PALETTE_SIZE),
        numbers(["0x%08X" % c for c in palette], 8),
        "};",
        "alignas(%d) constexpr std::uint8_t %sPixels[%d] = {" % (alignment, name, len(rows)),
        numbers([str(i) for i in rows], 24),
        "};",
        "",
    ]), "const IndexedPicture %s{%d, %d, %d, %sPalette, %sPixels};" % (
        name, width, height, stride, name, name)


def main():
    parser = argparse.ArgumentParser(description="Writes GIF pictures as C++ pixel data.")
    parser.add_argument("--out", type=pathlib.Path, required=True, help="the C++ file to write")
    parser.add_argument("--align-others", type=int, default=4, metavar="BYTES",
                        help="boundary for the pixels of every picture but the first")
    parser.add_argument("pictures", nargs="+", metavar="NAME=PICTURE.gif")
    args = parser.parse_args()
    if args.align_others < 4 or args.align_others & (args.align_others - 1):
        raise SystemExit("--align-others: a power of two from 4 on")
    data, objects = [], []
    for number, item in enumerate(args.pictures):
        name, _, path = item.partition("=")
        if not name.isidentifier() or not path:
            raise SystemExit("not NAME=PICTURE.gif: %s" % item)
        pixels, picture = definition(name, pathlib.Path(path), 4 if number == 0 else args.align_others)
        data.append(pixels)
        objects.append(picture)
    text = "\n".join([
        "// Written by tools/embed_picture.py from the pictures in resources/; do not edit.",
        "#include <cstdint>",
        "",
        '#include "resources/indexed_picture.h"',
        "",
        "namespace velistra {",
        "",
        "namespace {",
        "",
        "\n".join(data),
        "}  // namespace",
        "",
        "\n\n".join(objects),
        "",
        "}  // namespace velistra",
        "",
    ])
    args.out.parent.mkdir(parents=True, exist_ok=True)
    # Rewritten only when it changes, so that an unchanged picture costs no rebuild.
    if not args.out.exists() or args.out.read_text(encoding="utf-8") != text:
        args.out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
