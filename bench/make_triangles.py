#!/usr/bin/env python3
"""Writes COUNT triangles as a RAW, NFF, DXF, Wavefront or 3D Studio file
(every run, and every format, holds the same triangles), each triangle on
three points of its own.
    make_triangles.py raw|nff|dxf|obj|3ds COUNT PATH [random|terrain]
random (the default): triangles with every coordinate drawn from [-100, 100]
with a fixed seed, large and overlapping. terrain: a height field over a
square grid in x and z from -100 to 100, two triangles a cell, filled row by
row and cut off at COUNT; the height y (the program's vertical in the Front
and Side views) rolls between about -25 and 25. Its faces are small and do
not overlap, as in a scanned or modelled surface.
Text formats carry six decimals per coordinate, as other programs write
them: RAW triangles after one name line (Debian's assimp 5.2 crashes on a
RAW file with a second name line); NFF "p 3" polygons after one fill; DXF
3DFACEs on layer 0 with the third corner repeated as the fourth; Wavefront
"v" lines, then "f" lines. 3D Studio holds single-precision numbers in
objects of at most 21,845 triangles (65,535 points, the most a mesh
numbers)."""
import math
import random
import struct
import sys

STUDIO_FACES_PER_MESH = 65535 // 3


def random_triangles(count):
    rng = random.Random(20261216)
    for _ in range(count):
        yield [rng.uniform(-100.0, 100.0) for _ in range(9)]


def terrain_side(count):
    """Cells along x of the square grid that holds `count` triangles."""
    return max(1, math.ceil(math.sqrt(count / 2.0)))


def terrain_triangles(count):
    side = terrain_side(count)
    step = 200.0 / side

    def corner(row, col):
        x, z = -100.0 + col * step, -100.0 + row * step
        return [x, 20.0 * math.sin(x / 23.0) * math.cos(z / 31.0) + 5.0 * math.sin((x + z) / 7.0), z]

    made = 0
    for row in range(side):
        for col in range(side):
            a, b = corner(row, col), corner(row, col + 1)
            c, d = corner(row + 1, col), corner(row + 1, col + 1)
            for face in ((a, b, c), (b, d, c)):
                if made == count:
                    return
                yield face[0] + face[1] + face[2]
                made += 1


SCENES = {"random": random_triangles, "terrain": terrain_triangles}


def text(c):
    return ["%.6f" % v for v in c]


def write_raw(out, count, triangles):
    out.write("Material\n")
    for c in triangles(count):
        out.write(" ".join(text(c)) + "\n")


def write_nff(out, count, triangles):
    out.write("f 0.8 0.6 0.4 1 0 0 0 0\n")
    for c in triangles(count):
        out.write("p 3\n%s %s %s\n%s %s %s\n%s %s %s\n" % tuple(text(c)))


def write_dxf(out, count, triangles):
    out.write("  0\nSECTION\n  2\nENTITIES\n")
    for c in triangles(count):
        t = text(c)
        out.write("  0\n3DFACE\n  8\n0\n")
        for k in range(4):
            x, y, z = t[3 * min(k, 2):3 * min(k, 2) + 3]
            out.write(" 1%d\n%s\n 2%d\n%s\n 3%d\n%s\n" % (k, x, k, y, k, z))
    out.write("  0\nENDSEC\n  0\nEOF\n")


def write_obj(out, count, triangles):
    out.write("# %d triangles\n" % count)
    for c in triangles(count):
        t = text(c)
        out.write("v %s %s %s\nv %s %s %s\nv %s %s %s\n" % tuple(t))
    for i in range(count):
        out.write("f %d %d %d\n" % (3 * i + 1, 3 * i + 2, 3 * i + 3))


def chunk(ident, body):
    return struct.pack("<HI", ident, 6 + len(body)) + body


def write_3ds(out, count, triangles):
    objects = []
    source = triangles(count)
    made = 0
    while made < count:
        n = min(STUDIO_FACES_PER_MESH, count - made)
        points = b"".join(struct.pack("<9f", *next(source)) for _ in range(n))
        faces = b"".join(struct.pack("<4H", 3 * i, 3 * i + 1, 3 * i + 2, 0) for i in range(n))
        mesh = chunk(0x4110, struct.pack("<H", 3 * n) + points) + chunk(0x4120, struct.pack("<H", n) + faces)
        name = b"Part%d\0" % len(objects)
        objects.append(chunk(0x4000, name + chunk(0x4100, mesh)))
        made += n
    out.write(chunk(0x4D4D, chunk(0x3D3D, b"".join(objects))))


WRITERS = {"raw": (write_raw, "w"), "nff": (write_nff, "w"), "dxf": (write_dxf, "w"),
           "obj": (write_obj, "w"), "3ds": (write_3ds, "wb")}


def main():
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    scene = SCENES[sys.argv[4] if len(sys.argv) > 4 else "random"]
    write, mode = WRITERS[kind]
    with open(path, mode) as out:
        write(out, count, scene)


if __name__ == "__main__":
    main()
