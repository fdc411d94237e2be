#!/usr/bin/env python3
"""Writes tiny.qnd, a small native scene laid out byte by byte from the file
format's description, independently of the program's own writer. The test
NativeFormat.TinySceneMatchesGoldenBytes builds the same scene in the program
and expects its save to equal this file.

The scene: attribute 0 "QuarnelAtt0" with diffuse (1, 0.5, 0.25); attribute 1
"Red" with diffuse (1, 0, 0), ambience 0.1 each, texture 13; default global
settings with the camera at (0, 0, -100); three points; a triangle with
attribute 1, a sphere and a spherical light source. Image map and texture
slots are all zero."""
import struct
import sys


def chunk(ident, body):
    return ident + struct.pack('<I', len(body)) + body


def attribute(name, diffuse, ambience=(0, 0, 0), texture=0):
    return (name.ljust(20, b'\0') + b'\0' +
            struct.pack('<3d3d3d3dh', *diffuse, *ambience, 0, 0, 0, 0, 0, 0, texture) + b'\0')


textures = b'\0' * 288 + b'\0' * (10 * (48 + 56 + 48 + 40 + 32 + 16 + 40))
attributes = struct.pack('<i', 2) + attribute(b'QuarnelAtt0', (1, 0.5, 0.25)) + \
    attribute(b'Red', (1, 0, 0), (0.1, 0.1, 0.1), 13)
globals_ = [0.0] * 29
globals_[1], globals_[2], globals_[3], globals_[5] = 479, 480, 640, 8
globals_[13] = -100  # fromZ
points = struct.pack('<i', 3) + struct.pack('<3d', 0, 0, 0) + struct.pack('<3d', 1, 0, 0) + \
    struct.pack('<3d', 0, 1, 0)
faces = struct.pack('<i', 3) + \
    struct.pack('<hhiii', 2, 1, 0, 1, 2) + \
    struct.pack('<hhid', 1, 0, 0, 2.5) + \
    struct.pack('<hiB3dddB', 7, 1, 1, 1, 1, 1, 0.5, 3, 0)

chunks = (chunk(b'TXTR', textures) + chunk(b'ATTS', attributes) +
          chunk(b'GLBL', struct.pack('<29d', *globals_)) + chunk(b'PNTS', points) +
          chunk(b'FACE', faces))
data = b'FORM' + struct.pack('>I', 4 + len(chunks)) + b'QN3D' + chunks

with open(sys.argv[1] if len(sys.argv) > 1 else 'tiny.qnd', 'wb') as out:
    out.write(data)
