#!/usr/bin/env python3
"""Draws the UI's sprites and flip-book sheets into assets/Textures/ as RGBA PNG, with a .sheet.json beside
each sheet naming its frames "0", "1", ... left to right.

Shapes are signed distance fields, so edges are smooth at any size. Standard library only; running it again
gives byte-identical files.
Usage: python3 tools/make_sprites.py [assets folder]
"""

import json
import math
import os
import sys

from make_content import write_png as write_png_rows

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------- output

def png_rows(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..1, with (0, 0) the lower-left pixel; the PNG's filtered rows."""
    rows = bytearray()
    for y in range(height - 1, -1, -1):  # PNG rows run top down
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))
    return rows


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..1, with (0, 0) the lower-left pixel."""
    write_png_rows(ASSETS, path, width, height, png_rows(width, height, pixel))


def write_sheet(path, frame, count, draw):
    """A row of `count` square frames of `frame` pixels; draw(i, u, v) -> rgba with u, v in -1..1."""
    def pixel(x, y):
        i = x // frame
        u = ((x % frame) + 0.5) / frame * 2 - 1
        v = (y + 0.5) / frame * 2 - 1
        return draw(i, u, v)

    write_png(path, frame * count, frame, pixel)
    sheet = {"sprites": [{"name": str(i), "rect": [i * frame, 0, frame, frame]} for i in range(count)]}
    with open(os.path.join(ASSETS, "Textures", path + ".sheet.json"), "w") as f:
        f.write("// Written by tools/make_sprites.py; frames of " + os.path.basename(path) + ".png, left to right.\n")
        f.write(json.dumps(sheet, indent=None) + "\n")


# ---------------------------------------------------------------------------------------------- shapes

def coverage(d, px):
    """0..1 coverage of a shape at signed distance d (negative inside), px = one pixel in d's units."""
    return max(0.0, min(1.0, 0.5 - d / px))


def over(top, bottom):
    """Straight-alpha 'top over bottom'."""
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[k] * ta + bottom[k] * ba * (1 - ta)) / a for k in range(3)) + (a,)


def paint(color, alpha):
    return (color[0], color[1], color[2], color[3] * alpha if len(color) > 3 else alpha)


def circle(u, v, r):
    return math.hypot(u, v) - r


def capsule(u, v, ax, ay, bx, by, r):
    px, py, dx, dy = u - ax, v - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def rounded_box(u, v, cx, cy, hw, hh, r):
    qx, qy = abs(u - cx) - hw + r, abs(v - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def star(u, v, outer, inner, points=5, turn=0.0):
    """Distance-like value of a star polygon (exact enough for smooth edges at these sizes)."""
    ang = math.atan2(u, v) + turn
    seg = TAU / points
    a = (ang % seg) - seg / 2
    rad = math.hypot(u, v)
    x, y = rad * math.cos(a), rad * abs(math.sin(a))
    # the edge from the outer tip (outer, 0) to the inner corner at half a segment
    ix, iy = inner * math.cos(seg / 2), inner * math.sin(seg / 2)
    ex, ey = ix - outer, iy
    length = math.hypot(ex, ey)
    return ((x - outer) * ey - y * ex) / length  # negative on the centre's side of the edge


GOLD = (1.0, 0.80, 0.20, 1.0)
GOLD_DARK = (0.80, 0.50, 0.08, 1.0)
OUTLINE = (0.25, 0.15, 0.10, 1.0)


# ---------------------------------------------------------------------------------------------- pictures

def coin(i, u, v):
    px = 2 / 64
    squash = max(0.08, abs(math.cos(i / 8 * math.pi)))  # half a turn over the sheet, then it loops
    uu = u / squash
    d = circle(uu, v, 0.86) * squash
    rim = circle(uu, v, 0.66) * squash
    body = over(paint(GOLD, coverage(rim, px)), paint(GOLD_DARK, coverage(d, px)))
    mark = rounded_box(uu, v, 0, 0, 0.12, 0.38, 0.1) * squash  # the embossed bar
    body = over(paint(GOLD_DARK, coverage(mark, px) * 0.8), body)
    shine = capsule(uu, v, -0.35, 0.1, -0.15, 0.5, 0.07) * squash
    body = over(paint((1, 1, 0.85, 1), coverage(shine, px) * 0.9), body)
    edge = abs(d) - 0.05
    return over(paint(OUTLINE, coverage(edge, px)), body) if body[3] > 0 or coverage(edge, px) > 0 else body


def burst(i, u, v):
    px = 2 / 64
    t = (i + 0.5) / 8
    out = (0.0, 0.0, 0.0, 0.0)
    flash = circle(u, v, 0.5 * (1 - t) ** 1.5)
    out = over(paint((1, 1, 0.8, 1), coverage(flash, px) * (1 - t)), out)
    for k in range(8):
        a = k / 8 * TAU
        r = 0.15 + 0.7 * t
        cx, cy = r * math.sin(a), r * math.cos(a)
        size = 0.22 * (1 - t * 0.7)
        d = star(u - cx, v - cy, size, size * 0.45, 5, a)
        out = over(paint(GOLD, coverage(d, px) * (1 - t * t)), out)
    return out


def ring(i, u, v):
    px = 2 / 64
    phase = math.sin(i / 8 * TAU)
    radius = 0.62 + 0.2 * phase
    width = 0.08 + 0.04 * (1 - phase) / 2
    d = abs(circle(u, v, radius)) - width
    glow = abs(circle(u, v, radius)) - width * 3
    color = (0.35, 0.85, 1.0, 1.0)
    out = paint(color, coverage(glow, px * 4) * 0.35 * (0.6 + 0.4 * phase))
    return over(paint((0.85, 0.97, 1.0, 1.0), coverage(d, px)), out)


def hand(x, y):
    """A pointing hand, fingertip up, thumb to the left: white with a soft dark outline."""
    size = 128
    u = (x + 0.5) / size * 2 - 1
    v = (y + 0.5) / size * 2 - 1
    px = 2 / size
    palm = rounded_box(u, v, 0.08, -0.42, 0.36, 0.36, 0.2)
    finger = capsule(u, v, -0.08, -0.2, -0.08, 0.72, 0.13)
    thumb = capsule(u, v, -0.28, -0.45, -0.58, -0.1, 0.12)
    knuckles = [capsule(u, v, cx, -0.2, cx, -0.05, 0.11) for cx in (0.16, 0.34)]
    shape = min([palm, finger, thumb] + knuckles)
    white = paint((1, 1, 1, 1), coverage(shape, px))
    nail = rounded_box(u, v, -0.08, 0.6, 0.06, 0.07, 0.05)
    white = over(paint((0.85, 0.88, 0.92, 1), coverage(nail, px)), white)
    outline = paint((0.1, 0.12, 0.18, 1), coverage(shape - 0.06, px * 3) * 0.85)
    return over(white, outline)


def star_icon(x, y):
    size = 64
    u = (x + 0.5) / size * 2 - 1
    v = (y + 0.5) / size * 2 - 1
    px = 2 / size
    d = star(u, v, 0.92, 0.42)
    body = paint(GOLD, coverage(d + 0.06, px))
    shine = star(u + 0.12, v - 0.12, 0.4, 0.18)
    body = over(paint((1, 0.95, 0.6, 1), coverage(shine, px) * 0.8), body)
    return over(body, paint(OUTLINE, coverage(d, px)))


def panel(width, height, radius):
    """A white rounded panel, a touch darker towards the bottom, for an Image's colour to tint; `radius` in
    pixels. Stretched only along the axis it was drawn long in, the corners stay round."""
    def pixel(x, y):
        d = rounded_box(x + 0.5, y + 0.5, width / 2, height / 2, width / 2 - 1, height / 2 - 1, radius)
        shade = 0.88 + 0.12 * (y + 0.5) / height
        return paint((shade, shade, shade, 1), coverage(d, 1.0))
    return pixel


def framed(width, height, radius, rim):
    """A rounded box with a dark rim of `rim` pixels around a white body, a touch darker towards the bottom:
    tinted by an Image's colour, the rim reads as its outline. Drawn at the size it is shown at, so the
    corners stay round."""
    def pixel(x, y):
        d = rounded_box(x + 0.5, y + 0.5, width / 2, height / 2, width / 2 - 1, height / 2 - 1, radius)
        shade = 0.86 + 0.14 * (y + 0.5) / height
        body = paint((shade, shade, shade, 1), coverage(d + rim, 1.0))
        return over(body, paint((0.38, 0.38, 0.4, 1), coverage(d, 1.0)))
    return pixel


def switch(on):
    """A pill switch, 96 x 48: grey with its knob at the left when off, green with it at the right when on."""
    width, height = 96, 48
    def pixel(x, y):
        u, v = x + 0.5, y + 0.5
        pill = rounded_box(u, v, width / 2, height / 2, width / 2 - 1, height / 2 - 1, height / 2 - 1)
        track = (0.25, 0.8, 0.35, 1) if on else (0.42, 0.46, 0.52, 1)
        body = over(paint(track, coverage(pill + 3, 1.0)), paint((1, 1, 1, 1), coverage(pill, 1.0)))
        knob = circle(u - (width - height / 2 if on else height / 2), v - height / 2, height / 2 - 7)
        return over(paint((1, 1, 1, 1), coverage(knob, 1.0)), body)
    return pixel


def gear(x, y):
    """A white gear of eight teeth with a hole, for the settings button."""
    size = 64
    u = (x + 0.5) / size * 2 - 1
    v = (y + 0.5) / size * 2 - 1
    px = 2 / size
    ang = math.atan2(v, u)
    seg = TAU / 8
    a = (ang % seg) - seg / 2
    rad = math.hypot(u, v)
    tooth = rounded_box(rad * math.cos(a), rad * math.sin(a), 0.74, 0, 0.2, 0.15, 0.05)
    ring_ = circle(u, v, 0.66)
    shape = max(min(ring_, tooth), -circle(u, v, 0.28))
    return paint((1, 1, 1, 1), coverage(shape, px))


def plate(x, y):
    """The top of a floor switch, 128 x 128: a green pressure pad with a bevel, inside a frame of yellow and
    dark hazard stripes."""
    size = 128
    u, v = x + 0.5, y + 0.5
    pad = rounded_box(u, v, size / 2, size / 2, 40, 40, 12)
    stripe = (1.0, 0.82, 0.15, 1) if int((u + v) / 14) % 2 == 0 else (0.12, 0.12, 0.14, 1)
    bevel = 0.75 + 0.25 * max(0.0, min(1.0, -pad / 10))
    green = (0.2 * bevel, 0.82 * bevel, 0.36 * bevel, 1)
    frame = over(paint((0.1, 0.1, 0.12, 1), coverage(pad - 4, 1.0)), stripe)
    return over(paint(green, coverage(pad, 1.0)), frame)


def main():
    write_sheet("Anim/CoinSpin", 64, 8, coin)
    write_sheet("Anim/StarBurst", 64, 8, burst)
    write_sheet("Anim/Ring", 64, 8, ring)
    write_png("UI/Hand", 128, 128, hand)
    write_png("UI/Star", 64, 64, star_icon)
    write_png("UI/Card", 128, 128, panel(128, 128, 22))
    write_png("UI/Bar", 256, 64, panel(256, 64, 20))
    # The game's windows: each drawn at the size it is shown at.
    write_png("UI/Panel", 440, 500, framed(440, 500, 36, 5))
    write_png("UI/PanelTall", 440, 520, framed(440, 520, 36, 5))
    write_png("UI/ButtonBig", 300, 90, framed(300, 90, 30, 4))
    write_png("UI/Button", 300, 72, framed(300, 72, 26, 4))
    write_png("UI/ButtonSmall", 240, 54, framed(240, 54, 22, 3))
    write_png("UI/Badge", 160, 44, framed(160, 44, 20, 3))
    write_png("UI/BadgeSmall", 120, 44, framed(120, 44, 20, 3))
    write_png("UI/Plate", 220, 60, framed(220, 60, 26, 3))
    write_png("UI/Hint", 440, 48, framed(440, 48, 22, 3))
    write_png("UI/Bubble", 56, 36, framed(56, 36, 16, 3))
    write_png("UI/PanelFail", 420, 360, framed(420, 360, 36, 5))
    write_png("UI/ButtonFail", 280, 84, framed(280, 84, 30, 4))
    write_png("UI/CloseButton", 260, 72, framed(260, 72, 26, 4))
    write_png("UI/Round", 64, 64, framed(64, 64, 31, 4))
    write_png("UI/SwitchOff", 96, 48, switch(False))
    write_png("UI/SwitchOn", 96, 48, switch(True))
    write_png("UI/Gear", 64, 64, gear)
    write_png("Plate", 128, 128, plate)


if __name__ == "__main__":
    main()
