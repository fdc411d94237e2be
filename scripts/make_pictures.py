#!/usr/bin/env python3
"""Draws the program's own pictures into resources/: the intro bitmap (371 x 157,
16 colours), the icon (32 x 32 and, for title bars, 16 x 16) and the cross
cursor. Run it again after changing a
picture; the results are committed."""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources")

# The program's 16-colour palette, in BGR order for the bitmap headers.
PALETTE = [
    (0, 0, 0), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0), (255, 0, 255),
    (128, 42, 42), (192, 192, 192), (96, 96, 96), (128, 128, 255), (128, 255, 128),
    (128, 255, 255), (255, 128, 128), (255, 128, 255), (255, 255, 0), (255, 255, 255),
]
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY = range(8)
DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE = range(8, 16)

# A 5 x 7 font for the few letters the pictures need.
FONT = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.set(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, colour)

    def text(self, x, y, text, colour, scale):
        for ch in text:
            rows = FONT[ch]
            for r, row in enumerate(rows):
                for c, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, colour)
            x += 6 * scale

    def globe(self, cx, cy, radius, colour):
        """A wireframe sphere, as the program draws one."""
        for k in range(8):
            phi = k * math.pi / 8
            points = []
            for j in range(33):
                theta = j * math.pi / 16
                x = math.sin(theta) * math.sin(phi)
                y = math.cos(theta)
                points.append((cx + radius * x, cy - radius * y))
            for a, b in zip(points, points[1:]):
                self.line(a[0], a[1], b[0], b[1], colour)
        for j in range(1, 8):
            theta = j * math.pi / 8
            ring = []
            for k in range(33):
                phi = k * math.pi / 16
                ring.append((cx + radius * math.sin(theta) * math.sin(phi), cy - radius * math.cos(theta)))
            for a, b in zip(ring, ring[1:]):
                self.line(a[0], a[1], b[0], b[1], colour)


def bmp_4bit(canvas):
    """A bottom-up 4-bit BMP with the program's palette."""
    row_bytes = ((canvas.width + 1) // 2 + 3) & ~3
    image = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(canvas.width):
            if x % 2 == 0:
                row[x // 2] |= canvas.pixels[y][x] << 4
            else:
                row[x // 2] |= canvas.pixels[y][x]
        image += row
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 4, 0, len(image), 2835, 2835, 16, 16)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return header + info + palette + image


def icon_image(canvas, mask_colour=None):
    """The DIB part of an icon or cursor entry: the 4-bit picture, then the
    AND mask (1 = transparent where the pixel is mask_colour)."""
    row_bytes = ((canvas.width + 1) // 2 + 3) & ~3
    mask_row = ((canvas.width + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray(row_bytes)
        mrow = bytearray(mask_row)
        for x in range(canvas.width):
            p = canvas.pixels[y][x]
            if mask_colour is not None and p == mask_colour:
                mrow[x // 8] |= 0x80 >> (x % 8)
                p = 0
            row[x // 2] |= p << 4 if x % 2 == 0 else p
        xor += row
        mask += mrow
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    return info + palette + xor + mask


def icon_file(canvases, kind, hotspot=(0, 0), mask_colour=None):
    """An icon (kind 1) or cursor (kind 2) file holding one entry per canvas."""
    images = [icon_image(canvas, mask_colour) for canvas in canvases]
    header = struct.pack("<HHH", 0, kind, len(images))
    entries = b""
    offset = len(header) + 16 * len(images)
    for canvas, image in zip(canvases, images):
        if kind == 1:
            entries += struct.pack("<BBBBHHII", canvas.width, canvas.height, 16, 0, 1, 4, len(image), offset)
        else:
            entries += struct.pack("<BBBBHHII", canvas.width, canvas.height, 16, 0, hotspot[0], hotspot[1],
                                   len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


def intro():
    c = Canvas(371, 157, BLACK)
    for x in range(0, 371, 24):
        c.line(x, 120, 185 + (x - 185) * 2.2, 157, DARKGRAY)
    for y in (120, 127, 137, 151):
        c.line(0, y, 370, y, DARKGRAY)
    c.globe(70, 62, 46, LIGHTCYAN)
    # A triangle beside the words, clear of them.
    c.line(310, 78, 335, 22, YELLOW)
    c.line(335, 22, 360, 78, YELLOW)
    c.line(310, 78, 360, 78, YELLOW)
    c.text(140, 18, "QUARNEL", WHITE, 3)
    c.text(140, 50, "RENDER 3D", LIGHTRED, 3)
    c.rect(140, 84, 360, 86, BLUE)
    return c


def icon():
    c = Canvas(32, 32, LIGHTGRAY)
    c.rect(0, 0, 32, 32, BLACK)
    c.globe(15, 15, 12, LIGHTCYAN)
    c.line(3, 29, 28, 29, YELLOW)
    return c


def small_icon():
    """The title-bar icon: a globe on its stand, on a transparent ground (a
    shrunk copy of the large icon would be a black square)."""
    c = Canvas(16, 16, DARKGRAY)  # DARKGRAY is transparent
    cx, cy, r = 7, 6, 6
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - cx, y - cy)
            if d <= r + 0.5:
                c.set(x, y, LIGHTCYAN if d > r - 0.5 else BLUE)
    for y in range(cy - r + 1, cy + r):
        half = 3 * math.sqrt(1 - ((y - cy) / r) ** 2)  # a meridian either side
        c.set(round(cx - half), y, LIGHTCYAN)
        c.set(round(cx + half), y, LIGHTCYAN)
    c.line(cx - r, cy, cx + r, cy, LIGHTCYAN)  # the equator
    c.line(4, 15, 10, 15, YELLOW)  # the stand
    c.set(7, 13, YELLOW)
    c.set(7, 14, YELLOW)
    return c


def cursor():
    c = Canvas(32, 32, DARKGRAY)  # DARKGRAY is transparent below
    c.line(15, 4, 15, 26, WHITE)
    c.line(4, 15, 26, 15, WHITE)
    c.set(15, 15, BLACK)
    return c


def main():
    with open(os.path.join(OUT, "intro.bmp"), "wb") as f:
        f.write(bmp_4bit(intro()))
    with open(os.path.join(OUT, "qn3d.ico"), "wb") as f:
        f.write(icon_file([icon(), small_icon()], 1, mask_colour=DARKGRAY))
    with open(os.path.join(OUT, "mycross.cur"), "wb") as f:
        f.write(icon_file([cursor()], 2, hotspot=(15, 15), mask_colour=DARKGRAY))


if __name__ == "__main__":
    main()
