#!/usr/bin/env bash
# Checks our readers on files that other programs wrote: each file is loaded
# through the program's libraries (qnconvert, under Wine), saved as RAW
# triangles, and compared with what the writing program says it holds.
#   crosscheck_readers.sh SOURCE_DIR BUILD_DIR
# - ezdxf (Debian's python3-ezdxf) writes a DXF drawing of 3DFACEs, a polygon
#   mesh and a polyface mesh with four-sided faces; our DXF reader must make
#   the points and triangles ezdxf reports, at its corners in our axes.
# - assimp exports 3D Studio files from OBJ files; our 3D Studio reader must
#   make as many triangles as assimp finds in the OBJ, within the same bounds
#   (the exporter writes the OBJ's coordinates as they are, and so does our
#   reader take them).
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: crosscheck_readers.sh SOURCE_DIR BUILD_DIR" >&2
  exit 2
fi
SOURCE=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
PYTHON=/usr/bin/python3  # Debian's, which python3-ezdxf installs into
command -v assimp >/dev/null || { echo "crosscheck: assimp is not installed (scripts/setup.sh installs assimp-utils)" >&2; exit 1; }
"$PYTHON" -c "import ezdxf" 2>/dev/null || { echo "crosscheck: python3-ezdxf is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
CONVERT=$BUILD/bin/qnconvert.exe
[ -f "$CONVERT" ] || { echo "crosscheck: $CONVERT is not built" >&2; exit 1; }

WORK=$BUILD/crosscheck-readers
rm -rf "$WORK"
mkdir -p "$WORK"

failures=0
cases=0
fail() {
  echo "FAIL $name: $*"
  failures=$((failures + 1))
}

# Loads $1 through library $2 and saves it as RAW to $3; prints "POINTS OBJECTS".
convert() {
  local log=$3.log
  # Wine sees the Linux file system as drive Z:; its output goes to a file.
  "$BUILD/wine-run.sh" "$CONVERT" "$2" "Z:$1" QNRAW "Z:$3" >"$log" 2>&1 </dev/null || { cat "$log" >&2; return 1; }
  sed -n "s/^qnconvert: $2 read \([0-9]*\) points, \([0-9]*\) objects.*/\1 \2/p" "$log"
}

info() {
  assimp info "$@" 2>/dev/null </dev/null
}

# ezdxf's drawing.
name=ezdxf
cases=$((cases + 1))
if ! "$PYTHON" "$SOURCE/scripts/ezdxf_case.py" write "$WORK/ezdxf.dxf" "$WORK/ezdxf.json"; then
  fail "ezdxf cannot write its drawing"
elif ! counts=$(convert "$WORK/ezdxf.dxf" QNDXF "$WORK/ezdxf.raw") || [ -z "$counts" ]; then
  fail "qnconvert cannot load the drawing"
else
  # shellcheck disable=SC2086
  "$PYTHON" "$SOURCE/scripts/ezdxf_case.py" check "$WORK/ezdxf.json" "$WORK/ezdxf.raw" $counts || failures=$((failures + 1))
fi

# 3D Studio files that assimp exports from OBJ files.
for obj in tests/data/box.obj tests/data/WusonOBJ.obj; do
  name=assimp-3ds-$(basename "$obj" .obj)
  cases=$((cases + 1))
  studio=$WORK/$name.3ds
  if ! assimp export "$SOURCE/$obj" "$studio" >/dev/null 2>&1 </dev/null; then
    fail "assimp cannot export $obj"
    continue
  fi
  if ! counts=$(convert "$studio" QN3DS "$WORK/$name.raw") || [ -z "$counts" ]; then
    fail "qnconvert cannot load $studio"
    continue
  fi
  read -r points triangles <<<"$counts"
  faces=$(info "$SOURCE/$obj" | awk '/^Faces:/ {print $2}')
  ok=1
  [ "$triangles" = "$faces" ] || { fail "triangles: ours $triangles, assimp finds $faces faces in $obj"; ok=0; }
  ours=$(info "$WORK/$name.raw" --raw | grep -E '^(Minimum|Maximum) point')
  theirs=$(info "$SOURCE/$obj" --raw | grep -E '^(Minimum|Maximum) point')
  [ "$ours" = "$theirs" ] || { fail "bounds: ours $(echo $ours), the OBJ's $(echo $theirs)"; ok=0; }
  [ $ok = 1 ] && echo "ok   $name: $points points, $triangles triangles, bounds as the OBJ's"
done

echo "crosscheck readers: $cases cases, $failures failed"
[ $failures -eq 0 ]
