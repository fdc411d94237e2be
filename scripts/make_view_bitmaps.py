#!/usr/bin/env python3
"""Writes the 32 x 32, 16-colour icons of the camera and the target point
(resources/camera.bmp, resources/target.bmp). The icons are drawn with
SRCINVERT, so black pixels leave the picture underneath alone."""
import math
import os
import struct

SIZE = 32
# The 16 colours of the program's palette, in its order.
PALETTE = [
    (0, 0, 0), (0, 0, 255), (0, 255, 0), (0, 255, 255),
    (255, 0, 0), (255, 0, 255), (128, 42, 42), (192, 192, 192),
    (96, 96, 96), (128, 128, 255), (128, 255, 128), (128, 255, 255),
    (255, 128, 128), (255, 128, 255), (255, 255, 0), (255, 255, 255),
]
BLACK, BLUE, CYAN, YELLOW, WHITE, LIGHTGRAY, LIGHTRED = 0, 1, 3, 14, 15, 7, 12


def camera():
    img = [[BLACK] * SIZE for _ in range(SIZE)]
    # Body with a viewfinder hump, a round lens and a small flash window.
    for y in range(11, 26):
        for x in range(4, 28):
            img[y][x] = LIGHTGRAY
    for y in range(7, 11):
        for x in range(11, 21):
            img[y][x] = LIGHTGRAY
    for x in range(4, 28):
        img[11][x] = WHITE
        img[25][x] = WHITE
    for y in range(11, 26):
        img[y][4] = WHITE
        img[y][27] = WHITE
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - 15.5, y - 18.0)
            if r <= 5.5:
                img[y][x] = CYAN if r > 3.0 else BLUE
    for y in range(13, 16):
        for x in range(22, 26):
            img[y][x] = YELLOW
    return img


def target():
    img = [[BLACK] * SIZE for _ in range(SIZE)]
    # Two rings and a cross with a gap at the centre.
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - 15.5, y - 15.5)
            if 12.5 <= r <= 14.0 or 6.0 <= r <= 7.5:
                img[y][x] = LIGHTRED
    for k in range(1, 31):
        if abs(k - 15.5) > 2.5:
            img[15][k] = img[16][k] = WHITE
            img[k][15] = img[k][16] = WHITE
    return img


def write_bmp(path, img):
    row_bytes = SIZE // 2
    pixels = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows
        row = img[y]
        for x in range(0, SIZE, 2):
            pixels.append((row[x] << 4) | row[x + 1])
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, row_bytes * SIZE, 2835, 2835, 16, 0)
    with open(path, "wb") as out:
        out.write(header + info + palette + bytes(pixels))


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    write_bmp(os.path.join(here, "camera.bmp"), camera())
    write_bmp(os.path.join(here, "target.bmp"), target())


if __name__ == "__main__":
    main()
