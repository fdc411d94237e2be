#!/usr/bin/env bash
# Renders our POV 1.0 golden scene with Debian's povray in its 1.0 language
# mode and checks the picture: no parse error, the background colour in a
# corner, and the red ball of the scene in the middle. The golden test of
# test_renderers holds the writer's output to that file byte for byte.
#   povcheck.sh SOURCE_DIR BUILD_DIR
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: povcheck.sh SOURCE_DIR BUILD_DIR" >&2
  exit 2
fi
SCENE=$1/tests/data/golden/scene.pov
WORK=$2/povcheck
command -v povray >/dev/null || { echo "povcheck: povray is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK"
# 64 x 48 as the scene's global settings say; +FP: a PPM picture.
if ! povray +MV1.0 +W64 +H48 -D +FP +O"$WORK/scene.ppm" +I"$SCENE" >"$WORK/povray.log" 2>&1 </dev/null; then
  echo "povcheck: povray failed:"; tail -20 "$WORK/povray.log"; exit 1
fi
if grep -q 'Parse Error' "$WORK/povray.log"; then
  echo "povcheck: parse error:"; grep -A3 'Parse Error' "$WORK/povray.log"; exit 1
fi
python3 - "$WORK/scene.ppm" <<'PY'
import sys

def read_ppm(path):
    data = open(path, 'rb').read()
    fields, i = [], 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b'#':
            while data[i:i + 1] not in (b'\n', b''):
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    if fields[0] != b'P6' or int(fields[3]) != 255:
        sys.exit('povcheck: not an 8-bit PPM picture')
    return int(fields[1]), int(fields[2]), data[i + 1:]

w, h, px = read_ppm(sys.argv[1])
if (w, h) != (64, 48) or len(px) < w * h * 3:
    sys.exit('povcheck: picture is %dx%d' % (w, h))
pixel = lambda x, y: tuple(px[(y * w + x) * 3:(y * w + x) * 3 + 3])
corner, middle = pixel(1, 1), pixel(w // 2, h // 2)
# Background 0, 0, 127.5 of 255.
if abs(corner[0]) > 1 or abs(corner[1]) > 1 or abs(corner[2] - 128) > 1:
    sys.exit('povcheck: corner is %s, not the background' % (corner,))
# The ball is red with a little green, mirroring the blue background.
if not (middle[0] > 100 and middle[0] > middle[1] + 50 and middle[0] > middle[2] + 50):
    sys.exit('povcheck: middle is %s, not the red ball' % (middle,))
print('povcheck: ok, corner %s, middle %s' % (corner, middle))
PY
