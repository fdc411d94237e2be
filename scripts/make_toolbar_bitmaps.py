#!/usr/bin/env python3
"""Draws the toolbar buttons into resources/toolbar/: for every function an
up and a down picture of 32 x 32 pixels in the program's 16 colours, and the
resource script that names them. Run it again after changing a picture; the
results are committed."""

import math
import os

from make_pictures import (BLACK, BLUE, CYAN, DARKGRAY, GREEN, LIGHTBLUE, LIGHTCYAN, LIGHTGRAY, LIGHTGREEN,
                           LIGHTRED, RED, WHITE, YELLOW, Canvas, bmp_4bit)

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "resources")
OUT = os.path.join(RESOURCES, "toolbar")

# Small capitals for the view buttons.
LETTERS = {
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
}


def letter(c, x, y, ch, colour, scale=1):
    for r, row in enumerate(LETTERS[ch]):
        for k, bit in enumerate(row):
            if bit == "1":
                c.rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, colour)


def ellipse(c, cx, cy, rx, ry, colour, start=0.0, end=2 * math.pi, steps=48):
    points = [(cx + rx * math.cos(start + (end - start) * i / steps), cy - ry * math.sin(start + (end - start) * i / steps))
              for i in range(steps + 1)]
    for a, b in zip(points, points[1:]):
        c.line(a[0], a[1], b[0], b[1], colour)


def polyline(c, points, colour, closed=False):
    pairs = list(zip(points, points[1:]))
    if closed:
        pairs.append((points[-1], points[0]))
    for a, b in pairs:
        c.line(a[0], a[1], b[0], b[1], colour)


def arrow_head(c, x, y, dx, dy, colour, size=3):
    """A head at (x, y) pointing along (dx, dy)."""
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    for side in (1, -1):
        c.line(x, y, x - size * ux + side * size * uy, y - size * uy - side * size * ux, colour)


def dot(c, x, y, colour):
    c.rect(x - 1, y - 1, x + 2, y + 2, colour)


def dashed_box(c, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        if (x - x0) % 4 < 2:
            c.set(x, y0, colour)
            c.set(x, y1, colour)
    for y in range(y0, y1 + 1):
        if (y - y0) % 4 < 2:
            c.set(x0, y, colour)
            c.set(x1, y, colour)


# Each picture is drawn in a 24 x 24 field whose corner is (ox, oy).
def pointmerge(c, ox, oy):
    dot(c, ox + 3, oy + 4, WHITE)
    dot(c, ox + 20, oy + 4, WHITE)
    c.line(ox + 5, oy + 6, ox + 10, oy + 13, BLUE)
    c.line(ox + 18, oy + 6, ox + 13, oy + 13, BLUE)
    arrow_head(c, ox + 10, oy + 13, 5, 7, BLUE)
    arrow_head(c, ox + 13, oy + 13, -5, 7, BLUE)
    dot(c, ox + 11, oy + 19, RED)


def rot(c, ox, oy):
    ellipse(c, ox + 12, oy + 12, 9, 9, BLUE, 0.3, 2 * math.pi - 0.3)
    arrow_head(c, ox + 21, oy + 10, 0, 3, BLUE, 4)
    dot(c, ox + 12, oy + 12, RED)


def scale(c, ox, oy):
    c.rect(ox + 2, oy + 13, ox + 11, oy + 22, LIGHTBLUE)
    polyline(c, [(ox + 2, oy + 2), (ox + 21, oy + 2), (ox + 21, oy + 21), (ox + 2, oy + 21)], BLUE, closed=True)
    c.line(ox + 11, oy + 12, ox + 18, oy + 5, RED)
    arrow_head(c, ox + 18, oy + 5, 1, -1, RED, 4)


def move(c, ox, oy):
    c.line(ox + 12, oy + 2, ox + 12, oy + 22, BLUE)
    c.line(ox + 2, oy + 12, ox + 22, oy + 12, BLUE)
    arrow_head(c, ox + 12, oy + 2, 0, -1, BLUE, 4)
    arrow_head(c, ox + 12, oy + 22, 0, 1, BLUE, 4)
    arrow_head(c, ox + 2, oy + 12, -1, 0, BLUE, 4)
    arrow_head(c, ox + 22, oy + 12, 1, 0, BLUE, 4)


def twist(c, ox, oy):
    points = []
    for i in range(80):
        t = i / 79 * 4 * math.pi
        r = 1 + 10 * i / 79
        points.append((ox + 12 + r * math.cos(t), oy + 12 - r * math.sin(t)))
    polyline(c, points, BLUE)


def activator(c, ox, oy):
    dashed_box(c, ox + 1, oy + 1, ox + 22, oy + 22, BLACK)
    for x, y in ((7, 7), (16, 9), (10, 16)):
        dot(c, ox + x, oy + y, RED)


def deactivator(c, ox, oy):
    dashed_box(c, ox + 1, oy + 1, ox + 22, oy + 22, BLACK)
    for x, y in ((7, 7), (16, 9), (10, 16)):
        dot(c, ox + x, oy + y, WHITE)


def center_cursor(c, ox, oy):
    polyline(c, [(ox + 2, oy + 2), (ox + 21, oy + 2), (ox + 21, oy + 21), (ox + 2, oy + 21)], DARKGRAY, closed=True)
    c.line(ox + 12, oy + 5, ox + 12, oy + 19, RED)
    c.line(ox + 5, oy + 12, ox + 19, oy + 12, RED)


def point(c, ox, oy):
    c.line(ox + 12, oy + 6, ox + 12, oy + 18, BLACK)
    c.line(ox + 6, oy + 12, ox + 18, oy + 12, BLACK)
    dot(c, ox + 12, oy + 12, RED)


def sphere(c, ox, oy):
    c.globe(ox + 12, oy + 12, 10, BLUE)


def poly(c, ox, oy):
    tri = [(ox + 2, oy + 20), (ox + 12, oy + 3), (ox + 22, oy + 20)]
    for y in range(4, 20):
        half = (y - 3) * 10 / 17
        for x in range(int(12 - half) + 1, int(12 + half)):
            c.set(ox + x, oy + y, LIGHTGREEN)
    polyline(c, tri, GREEN, closed=True)


def annulus(c, ox, oy):
    ellipse(c, ox + 12, oy + 12, 11, 6, BLUE)
    ellipse(c, ox + 12, oy + 12, 5, 3, BLUE)


def superq(c, ox, oy):
    points = []
    for i in range(64):
        t = i / 64 * 2 * math.pi
        cx, sx = math.cos(t), math.sin(t)
        points.append((ox + 12 + 10 * math.copysign(abs(cx) ** 0.4, cx), oy + 12 - 10 * math.copysign(abs(sx) ** 0.4, sx)))
    polyline(c, points, BLUE, closed=True)


def parallelogram(c, ox, oy):
    polyline(c, [(ox + 1, oy + 19), (ox + 7, oy + 4), (ox + 23, oy + 4), (ox + 17, oy + 19)], BLUE, closed=True)


def wave(c, ox, oy):
    dot(c, ox + 4, oy + 12, RED)
    for r in (6, 11, 16):
        ellipse(c, ox + 4, oy + 12, r, r, BLUE, -0.9, 0.9, 16)


def light(c, ox, oy):
    ellipse(c, ox + 12, oy + 12, 5, 5, BLACK)
    for y in range(8, 17):
        for x in range(8, 17):
            if math.hypot(x - 12, y - 12) < 4.5:
                c.set(ox + x, oy + y, YELLOW)
    for k in range(8):
        a = k * math.pi / 4
        c.line(ox + 12 + 7 * math.cos(a), oy + 12 + 7 * math.sin(a), ox + 12 + 11 * math.cos(a),
               oy + 12 + 11 * math.sin(a), RED)


def spin(c, ox, oy):
    profile = [(ox + 14, oy + 3), (ox + 18, oy + 8), (ox + 16, oy + 14), (ox + 20, oy + 20)]
    polyline(c, profile, BLUE)
    polyline(c, [(2 * (ox + 12) - x, y) for x, y in profile], LIGHTBLUE)
    c.line(ox + 12, oy + 1, ox + 12, oy + 23, DARKGRAY)
    ellipse(c, ox + 12, oy + 21, 9, 2, RED, math.pi, 2 * math.pi)


def extrude(c, ox, oy):
    front = [(ox + 2, oy + 9), (ox + 15, oy + 9), (ox + 15, oy + 22), (ox + 2, oy + 22)]
    back = [(x + 7, y - 7) for x, y in front]
    polyline(c, back, LIGHTBLUE, closed=True)
    for a, b in zip(front, back):
        c.line(a[0], a[1], b[0], b[1], LIGHTBLUE)
    polyline(c, front, BLUE, closed=True)


def duplicate(c, ox, oy):
    c.rect(ox + 9, oy + 9, ox + 22, oy + 22, LIGHTCYAN)
    polyline(c, [(ox + 9, oy + 9), (ox + 22, oy + 9), (ox + 22, oy + 22), (ox + 9, oy + 22)], BLUE, closed=True)
    polyline(c, [(ox + 2, oy + 2), (ox + 15, oy + 2), (ox + 15, oy + 15), (ox + 2, oy + 15)], BLUE, closed=True)


def view_letter(ch):
    def draw(c, ox, oy):
        polyline(c, [(ox + 2, oy + 2), (ox + 21, oy + 2), (ox + 21, oy + 21), (ox + 2, oy + 21)], DARKGRAY,
                 closed=True)
        letter(c, ox + 7, oy + 5, ch, BLUE, 2)
    return draw


def camera(c, ox, oy):
    c.rect(ox + 2, oy + 8, ox + 17, oy + 19, DARKGRAY)
    polyline(c, [(ox + 17, oy + 11), (ox + 22, oy + 7), (ox + 22, oy + 20), (ox + 17, oy + 16)], BLACK, closed=True)
    ellipse(c, ox + 6, oy + 5, 3, 3, BLACK)
    ellipse(c, ox + 13, oy + 5, 3, 3, BLACK)


def zoom(c, ox, oy):
    ellipse(c, ox + 9, oy + 9, 7, 7, BLUE)
    c.line(ox + 14, oy + 14, ox + 22, oy + 22, BLACK)
    c.line(ox + 15, oy + 14, ox + 22, oy + 21, BLACK)


def coordinates(c, ox, oy):
    letter(c, ox + 1, oy + 8, "X", RED)
    letter(c, ox + 9, oy + 8, "Y", GREEN)
    letter(c, ox + 17, oy + 8, "Z", BLUE)


def axis(c, ox, oy):
    c.line(ox + 8, oy + 16, ox + 22, oy + 16, RED)
    c.line(ox + 8, oy + 16, ox + 8, oy + 2, GREEN)
    c.line(ox + 8, oy + 16, ox + 1, oy + 23, BLUE)
    arrow_head(c, ox + 22, oy + 16, 1, 0, RED)
    arrow_head(c, ox + 8, oy + 2, 0, -1, GREEN)


def dummy(c, ox, oy):
    pass


# The resource suffixes of the toolbar tables, in the order of the tables.
PICTURES = [
    ("POINTMERGE", pointmerge), ("ROT", rot), ("SCALE", scale), ("MOVE", move), ("TWIST", twist),
    ("ACTIVATOR", activator), ("DEACTIVATOR", deactivator), ("CENTER_CURSOR", center_cursor),
    ("POINT", point), ("SPHERE", sphere), ("POLY", poly), ("ANNULUS", annulus), ("SUPERQ", superq),
    ("PARALLELOGRAM", parallelogram), ("WAVE", wave), ("LIGHT", light), ("SPIN", spin), ("EXTRUDE", extrude),
    ("DUPLICATE", duplicate),
    ("FRONT", view_letter("F")), ("SIDE", view_letter("S")), ("TOP", view_letter("T")), ("CAMERA", camera),
    ("ZOOM", zoom), ("COORDINATES", coordinates), ("AXIS", axis),
    ("DUMMY", dummy),
]


def button(draw, pressed):
    """A raised face (up) or a sunken one with the picture shifted by a
    pixel (down)."""
    c = Canvas(32, 32, LIGHTGRAY)
    light_edge, dark_edge = (DARKGRAY, WHITE) if pressed else (WHITE, DARKGRAY)
    c.rect(0, 0, 32, 1, light_edge)
    c.rect(0, 0, 1, 32, light_edge)
    c.rect(0, 31, 32, 32, BLACK)
    c.rect(31, 0, 32, 32, BLACK)
    c.rect(1, 30, 31, 31, dark_edge)
    c.rect(30, 1, 31, 31, dark_edge)
    shift = 1 if pressed else 0
    draw(c, 4 + shift, 4 + shift)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["// The toolbar buttons, drawn by scripts/make_toolbar_bitmaps.py.\n"]
    for name, draw in PICTURES:
        for state, pressed in (("UP", False), ("DOWN", True)):
            file = "%s_%s.bmp" % (state.lower(), name.lower())
            with open(os.path.join(OUT, file), "wb") as f:
                f.write(bmp_4bit(button(draw, pressed)))
            lines.append('BM_%s_%s BITMAP "resources/toolbar/%s"\n' % (state, name, file))
    with open(os.path.join(RESOURCES, "toolbar.rc"), "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
