#!/usr/bin/env python3
"""Writes COUNT random triangles as a RAW or an NFF file (fixed seed, so every
run times the same file): six decimals per coordinate, as other programs
write them; RAW triangles after one name line (Debian's assimp 5.2 crashes
on a RAW file with a second name line), NFF "p 3" polygons after one fill.
    make_triangles.py raw|nff COUNT PATH"""
import random
import sys


def main():
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(20261216)
    lines = []
    lines.append("f 0.8 0.6 0.4 1 0 0 0 0\n" if kind == "nff" else "Material\n")
    for _ in range(count):
        c = ["%.6f" % rng.uniform(-100.0, 100.0) for _ in range(9)]
        if kind == "raw":
            lines.append(" ".join(c) + "\n")
        else:
            lines.append("p 3\n%s %s %s\n%s %s %s\n%s %s %s\n" % tuple(c))
    with open(path, "w") as out:
        out.writelines(lines)


if __name__ == "__main__":
    main()
