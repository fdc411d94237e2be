#!/usr/bin/python3
"""A DXF drawing written by ezdxf (Debian's python3-ezdxf), and the check of
what our reader made of it.

  ezdxf_case.py write DRAWING.dxf EXPECT.json
      writes the drawing (3DFACEs with three and four corners, a polygon
      mesh, a polyface mesh with four-sided faces) and what ezdxf reports of
      it: every face's corners and the point and triangle counts, corners in
      scene axes (3DFACE and polygon mesh (x, y, -z), polyface (x, z, y)).
  ezdxf_case.py check EXPECT.json OURS.raw POINTS TRIANGLES
      compares our load, saved as RAW triangles, with those: the same counts,
      the same corner coordinates, and every triangle inside one face.
"""
import json
import sys


def write(drawing, expect):
    import ezdxf

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    faces = []  # corners of each face, in scene axes
    points = 0

    def flat(corners, mapping):
        return [mapping(tuple(float(c) for c in p)) for p in corners]

    mesh_axes = lambda p: (p[0], p[1], -p[2])
    polyface_axes = lambda p: (p[0], p[2], p[1])

    for corners in ([(0, 0, 1), (2, 0, 1.5), (2, 3, 2), (0, 3, 2.5)],
                    [(5, 5, 5), (6, 5, 5), (6, 7, 5)]):
        face = msp.add_3dface(corners)
        got = [face.dxf.vtx0, face.dxf.vtx1, face.dxf.vtx2, face.dxf.vtx3]
        if got[3] == got[2]:
            got = got[:3]
        faces.append(flat(got, mesh_axes))
        points += len(got)

    rows, columns = 3, 4
    mesh = msp.add_polymesh(size=(rows, columns))
    for i in range(rows):
        for j in range(columns):
            mesh.set_mesh_vertex((i, j), (i * 1.25, j * 0.5, i * j * 0.1))
    for i in range(rows - 1):
        for j in range(columns - 1):
            cell = [mesh.get_mesh_vertex(k).dxf.location for k in ((i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1))]
            faces.append(flat(cell, mesh_axes))
    points += rows * columns

    polyface = msp.add_polyface()
    polyface.append_faces([
        [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)],
        [(1, 0, 0), (2, 0, 0.5), (2, 1, 0.5), (1, 1, 0)],
        [(0, 0, 0), (0, 1, 0), (-1, 0.5, 1)],
    ])
    for face in polyface.faces():
        # ezdxf lists a face's vertices, then the face record itself.
        faces.append(flat([v.dxf.location for v in face[:-1]], polyface_axes))
    points += polyface.dxf.m_count

    doc.saveas(drawing)
    triangles = sum(len(f) - 2 for f in faces)
    with open(expect, "w") as out:
        json.dump({"points": points, "triangles": triangles, "faces": faces}, out)


def check(expect, raw, points, triangles):
    with open(expect) as f:
        want = json.load(f)
    failures = []
    if int(points) != want["points"]:
        failures.append("points: ours %s, ezdxf %d" % (points, want["points"]))
    if int(triangles) != want["triangles"]:
        failures.append("triangles: ours %s, ezdxf %d" % (triangles, want["triangles"]))
    ours = []
    with open(raw) as f:
        numbers = [float(t) for line in f for t in line.split() if not t[0].isalpha()]
    for i in range(0, len(numbers) - 8, 9):
        ours.append([tuple(numbers[i + 3 * k:i + 3 * k + 3]) for k in range(3)])
    if len(ours) != want["triangles"]:
        failures.append("RAW triangles: %d" % len(ours))
    key = lambda p: tuple(round(c, 9) for c in p)
    faces = [set(key(tuple(p)) for p in face) for face in want["faces"]]
    corners = set(key(p) for face in want["faces"] for p in face)
    if set(key(p) for t in ours for p in t) != corners:
        failures.append("corner coordinates differ")
    for n, t in enumerate(ours):
        if not any(set(key(p) for p in t) <= face for face in faces):
            failures.append("triangle %d %s lies in no face" % (n, t))
            break
    for line in failures:
        print("FAIL ezdxf:", line)
    if not failures:
        print("ok   ezdxf: %d points, %d triangles, corners as ezdxf reports" % (int(points), int(triangles)))
    return 0 if not failures else 1


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 6 and sys.argv[1] == "check":
        sys.exit(check(*sys.argv[2:]))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
