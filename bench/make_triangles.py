#!/usr/bin/env python3
"""Writes COUNT random triangles as a RAW or an NFF file (fixed seed, so every
run times the same file): six decimals per coordinate, as other programs
write them; a RAW name line every 10,000 triangles, NFF "p 3" polygons after
one fill.
    make_triangles.py raw|nff COUNT PATH"""
import random
import sys


def main():
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(20261216)
    lines = []
    if kind == "nff":
        lines.append("f 0.8 0.6 0.4 1 0 0 0 0\n")
    for i in range(count):
        c = ["%.6f" % rng.uniform(-100.0, 100.0) for _ in range(9)]
        if kind == "raw":
            if i % 10000 == 0:
                lines.append("Material_%d\n" % (i // 10000))
            lines.append(" ".join(c) + "\n")
        else:
            lines.append("p 3\n%s %s %s\n%s %s %s\n%s %s %s\n" % tuple(c))
    with open(path, "w") as out:
        out.writelines(lines)


if __name__ == "__main__":
    main()
