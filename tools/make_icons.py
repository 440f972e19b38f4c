#!/usr/bin/env python3
"""Draws the web app's icons into web/icons/: a squad of three stick figures on the game's night blue, in the
sizes phones ask for (192 and 512, a full-bleed 512 that a launcher may crop to its own shape, and 180 for a
home screen that rounds its own corners). Standard library only; running it again gives byte-identical files.
Usage: python3 tools/make_icons.py [output folder]
"""

import os
import sys

from make_content import png_bytes
from make_sprites import capsule, circle, coverage, over, paint, png_rows, rounded_box

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "web", "icons")

NIGHT_TOP = (0.16, 0.26, 0.42)
NIGHT_BOTTOM = (0.05, 0.08, 0.16)
GOLD = (1.0, 0.80, 0.20, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)
OUTLINE = (0.05, 0.07, 0.14, 1.0)


def figure(u, v, x, y, s):
    """Distance to a running stick figure standing at (x, y), `s` tall."""
    def part(ax, ay, bx, by, r):
        return capsule(u, v, x + ax * s, y + ay * s, x + bx * s, y + by * s, r * s)

    head = circle(u - x - 0.06 * s, v - y - 0.86 * s, 0.13 * s)
    body = part(0.02, 0.68, -0.04, 0.36, 0.06)
    arms = min(part(0.0, 0.62, 0.26, 0.5, 0.05), part(0.0, 0.62, -0.22, 0.44, 0.05))
    legs = min(part(-0.04, 0.36, 0.18, 0.02, 0.055), part(-0.04, 0.36, -0.26, 0.06, 0.055))
    return min(head, body, arms, legs)


def icon(size, full_bleed):
    px = 2 / size

    def pixel(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = (y + 0.5) / size * 2 - 1
        t = (v + 1) / 2
        night = tuple(NIGHT_BOTTOM[k] + (NIGHT_TOP[k] - NIGHT_BOTTOM[k]) * t for k in range(3)) + (1.0,)
        shape = -1.0 if full_bleed else rounded_box(u, v, 0, 0, 0.98, 0.98, 0.36)
        out = paint(night, coverage(shape, px))
        # Everything that matters stays in the middle 80%, which every launcher's crop keeps.
        out = over(paint(GOLD, coverage(circle(u, (v + 0.42) / 0.32, 0.62) * 0.32, px)), out)
        squad = min(figure(u, v, -0.36, -0.42, 0.62), figure(u, v, 0.36, -0.42, 0.62),
                    figure(u, v, 0.0, -0.5, 0.86))
        out = over(paint(OUTLINE, coverage(squad - 0.035, px)), out)
        return over(paint(WHITE, coverage(squad, px)), out)

    return icon_png(size, pixel)


def icon_png(size, pixel):
    return png_bytes(size, size, png_rows(size, size, pixel))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, full_bleed in [("icon-192", 192, False), ("icon-512", 512, False),
                                   ("icon-maskable-512", 512, True), ("apple-touch-icon", 180, True)]:
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(icon(size, full_bleed))


if __name__ == "__main__":
    main()
