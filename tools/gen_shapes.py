"""Vector shapes shared by Velistra's picture generators.

Artwork is described as a list of filled shapes in a square or rectangular
design space.  The same list is rasterised (supersampled, then box-filtered,
so that every size is drawn sharp from the vectors) and written as SVG.
Only the Debian python3-pil module is needed.
"""

import collections
import math

from PIL import Image, ImageDraw

CURVE_STEPS = 48


def _cubic(p0, p1, p2, p3, steps=CURVE_STEPS):
    points = []
    for i in range(1, steps + 1):
        t = i / steps
        u = 1 - t
        points.append((
            u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
            u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1],
        ))
    return points


class Path:
    """A closed outline: a start point followed by cubic segments (c1, c2, end) or points."""

    def __init__(self, fill, start, segments, opacity=1.0):
        self.fill = fill
        self.opacity = opacity
        self.start = start
        self.segments = segments

    def outline(self):
        points = [self.start]
        for segment in self.segments:
            if len(segment) == 3 and isinstance(segment[0], tuple):
                points.extend(_cubic(points[-1], *segment))
            else:
                points.append(segment)
        return points

    def svg(self):
        parts = ["M%s,%s" % _fmt(self.start)]
        for segment in self.segments:
            if len(segment) == 3 and isinstance(segment[0], tuple):
                parts.append("C" + " ".join("%s,%s" % _fmt(p) for p in segment))
            else:
                parts.append("L%s,%s" % _fmt(segment))
        return '<path d="%s Z"%s/>' % (" ".join(parts), _paint(self.fill, self.opacity))


class Polygon:
    def __init__(self, fill, points, opacity=1.0):
        self.fill = fill
        self.opacity = opacity
        self.points = list(points)

    def outline(self):
        return self.points

    def svg(self):
        pts = " ".join("%s,%s" % _fmt(p) for p in self.points)
        return '<polygon points="%s"%s/>' % (pts, _paint(self.fill, self.opacity))


class Ellipse:
    """An ellipse centred at (cx, cy) with radii rx, ry, turned by angle degrees."""

    def __init__(self, fill, cx, cy, rx, ry, angle=0.0, opacity=1.0):
        self.fill = fill
        self.opacity = opacity
        self.cx, self.cy, self.rx, self.ry, self.angle = cx, cy, rx, ry, angle

    def outline(self):
        a = math.radians(self.angle)
        ca, sa = math.cos(a), math.sin(a)
        points = []
        for i in range(96):
            t = 2 * math.pi * i / 96
            x, y = self.rx * math.cos(t), self.ry * math.sin(t)
            points.append((self.cx + x * ca - y * sa, self.cy + x * sa + y * ca))
        return points

    def svg(self):
        turn = ' transform="rotate(%s %s %s)"' % _fmt((self.angle, self.cx, self.cy)) if self.angle else ""
        return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (
            _fmt((self.cx, self.cy, self.rx, self.ry)) + (turn, _paint(self.fill, self.opacity)))


class Stroke:
    """A straight thick line with round ends, kept as a polygon plus two end discs."""

    def __init__(self, fill, p0, p1, width, opacity=1.0):
        self.fill = fill
        self.opacity = opacity
        self.p0, self.p1, self.width = p0, p1, width

    def parts(self):
        (x0, y0), (x1, y1) = self.p0, self.p1
        length = math.hypot(x1 - x0, y1 - y0) or 1.0
        nx, ny = -(y1 - y0) / length * self.width / 2, (x1 - x0) / length * self.width / 2
        body = Polygon(self.fill, [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
        r = self.width / 2
        return [body, Ellipse(self.fill, x0, y0, r, r), Ellipse(self.fill, x1, y1, r, r)]

    def outline(self):
        raise NotImplementedError  # drawn through parts()

    def svg(self):
        return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>' % (
            _fmt(self.p0 + self.p1) + (_hex(self.fill), _num(self.width),
                                        ' opacity="%s"' % _num(self.opacity) if self.opacity < 1 else ""))


def star(fill, cx, cy, outer, inner, points=5, turn=-90.0, opacity=1.0):
    vertices = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + 180.0 * i / points)
        vertices.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Polygon(fill, vertices, opacity)


def _num(v):
    text = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _fmt(values):
    return tuple(_num(v) for v in values)


def _hex(rgb):
    return "#%02x%02x%02x" % rgb


def _paint(fill, opacity):
    return ' fill="%s"%s' % (_hex(fill), ' fill-opacity="%s"' % _num(opacity) if opacity < 1 else "")


def render(shapes, design_size, pixel_size, supersample=8):
    """Draws the shapes onto a transparent RGBA image of pixel_size (w, h)."""
    dw, dh = design_size
    pw, ph = pixel_size
    big = (pw * supersample, ph * supersample)
    sx, sy = big[0] / dw, big[1] / dh
    canvas = Image.new("RGBA", big, (0, 0, 0, 0))
    flat = []
    for shape in shapes:
        flat.extend(shape.parts() if isinstance(shape, Stroke) else [shape])
    for shape in flat:
        layer = Image.new("RGBA", big, (0, 0, 0, 0))
        alpha = round(255 * shape.opacity)
        ImageDraw.Draw(layer).polygon([(x * sx, y * sy) for x, y in shape.outline()], fill=shape.fill + (alpha,))
        canvas = Image.alpha_composite(canvas, layer)
    return canvas.resize(pixel_size, Image.Resampling.BOX)


def to_svg(shapes, design_size, title):
    w, h = design_size
    body = "\n  ".join(shape.svg() for shape in shapes)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
            '  <title>%s</title>\n  %s\n</svg>\n') % (w, h, w, h, title, body)


def matte(rgba, ground, threshold=128):
    """Splits an RGBA image into opaque RGB (edges blended onto ground) and a 1-bit mask of kept pixels."""
    backdrop = Image.new("RGBA", rgba.size, ground + (255,))
    rgb = Image.alpha_composite(backdrop, rgba).convert("RGB")
    mask = rgba.getchannel("A").point(lambda a: 255 if a >= threshold else 0)
    return rgb, mask


def quantize(rgb, mask, colours):
    """Reduces the kept pixels to at most `colours` palette entries; returns (indices image, palette list)."""
    kept = [p for p, m in zip(rgb.getdata(), mask.getdata()) if m]
    # Pixels that will be transparent copy a kept colour so that they take no palette entry.
    counts = collections.Counter(kept)
    filler = max(set(kept), key=counts.__getitem__)
    solid = Image.composite(rgb, Image.new("RGB", rgb.size, filler), mask)
    q = solid.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    used = q.getpalette()[: 3 * colours]
    palette = [tuple(used[i:i + 3]) for i in range(0, len(used), 3)]
    while len(palette) < colours:
        palette.append((0, 0, 0))
    return q, palette


def mix(a, b, t=0.5):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def nearest(rgb, mask, palette):
    """Maps each kept pixel to the nearest colour of a fixed palette; returns the indices (None where not kept)."""
    def closest(p):
        return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(p, palette[i])))
    cache = {}
    out = []
    for p, m in zip(rgb.getdata(), mask.getdata()):
        if not m:
            out.append(None)
            continue
        if p not in cache:
            cache[p] = closest(p)
        out.append(cache[p])
    return out
