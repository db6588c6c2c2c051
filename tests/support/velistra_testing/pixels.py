"""What a screenshot shows: plain regions, dark text, the changes between two pictures, and how well a text
stands out from its background (WCAG 2 contrast)."""

from PIL import ImageChops

from velistra_testing.layout import Rect
from velistra_testing.x_session import check

def region_pixels(image, rect):
    pixels = image.load()
    for y in range(max(rect.y, 0), min(rect.y + rect.height, image.height)):
        for x in range(max(rect.x, 0), min(rect.x + rect.width, image.width)):
            yield pixels[x, y]


def is_plain(image, rect, colour):
    return all(p == colour for p in region_pixels(image, rect))


def dark_pixels(image, rect):
    return sum(1 for r, g, b in region_pixels(image, rect) if r * 299 + g * 587 + b * 114 < 100 * 1000)


def bounding_box(image, colour, within):
    xs, ys = [], []
    pixels = image.load()
    for y in range(within.y, within.y + within.height):
        for x in range(within.x, within.x + within.width):
            if pixels[x, y] == colour:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def changed_outside(before, after, allowed):
    """The box around the pixels that differ between two screenshots outside the allowed rectangles, or None."""
    difference = ImageChops.difference(before, after)
    for r in allowed:
        difference.paste((0, 0, 0), (r.x, r.y, r.x + r.width, r.y + r.height))
    return difference.getbbox()


def luminance(colour):
    def channel(value):
        c = value / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour[:3]
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    """The WCAG 2 contrast ratio of two colours."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def painted_text(image, rect):
    """What a region shows: its background (the commonest colour), its ink (the colour that stands out most from
    it), their contrast and how many pixels differ visibly from the background."""
    counts = {}
    for p in region_pixels(image, rect):
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    ink = max(counts, key=lambda c: contrast(c, background))
    marked = sum(n for c, n in counts.items() if contrast(c, background) >= 1.5)
    return background, ink, contrast(ink, background), marked


def check_readable(image, rect, what):
    background, ink, ratio, marked = painted_text(image, rect)
    check(marked >= 10, "%s shows no text (background %s)" % (what, background))
    check(ratio >= 4.5, "%s: text %s on %s, contrast %.2f" % (what, ink, background, ratio))
    return background
