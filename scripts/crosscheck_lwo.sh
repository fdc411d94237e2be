#!/usr/bin/env bash
# Checks our LightWave writer against a reader that is not ours. Debian's
# assimp (5.2) cannot read any LWOB object (its loader fails with "Unable to
# build a valid node graph", also on files made by LightWave), so the reader
# here is OpenSceneGraph's, through osgconv, which writes what it read as OBJ.
# osgconv lists every triangle's corners itself, in reverse order, with the
# file's y and z exchanged.
#   crosscheck_lwo.sh SOURCE_DIR BUILD_DIR
# Cases:
#   wuson     a RAW file made elsewhere, converted to LWOB by qnconvert:
#             osgconv finds its triangles, and each one's corners match the
#             RAW file's to a relative 1e-6 (we write 32-bit floats)
#   sphere    a LWOB file made by LightWave, read and written back by us:
#             osgconv finds as many triangles and the same bounding box in
#             ours as in the original
#   names     RAW triangles under surface names of odd and even length
#             (the even ones need a pad byte after their zero byte),
#             converted to LWOB: osgconv finds every triangle on its
#             source's corners
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: crosscheck_lwo.sh SOURCE_DIR BUILD_DIR" >&2
  exit 2
fi
SOURCE=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
command -v osgconv >/dev/null ||
  { echo "crosscheck_lwo: osgconv is not installed (scripts/setup.sh installs openscenegraph)" >&2; exit 1; }
CONVERT=$BUILD/bin/qnconvert.exe
[ -f "$CONVERT" ] || { echo "crosscheck_lwo: $CONVERT is not built" >&2; exit 1; }

WORK=$BUILD/crosscheck_lwo
rm -rf "$WORK"
mkdir -p "$WORK"
failures=0
fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

# qnconvert FROMLIB INPUT TOLIB OUTPUT, under Wine; its output goes to a file
# (a Wine service it starts would keep a pipe open).
convert() {
  "$BUILD/wine-run.sh" "$CONVERT" "$1" "Z:$2" "$3" "Z:$4" >"$4.log" 2>&1 </dev/null
}

# osgconv's reading of a LightWave file, as OBJ.
osg_obj() {
  osgconv "$1" "$2" >"$2.log" 2>&1 </dev/null && [ -s "$2" ]
}

# The corners of every triangle osgconv found, in the file's order and axes:
# nine numbers a line.
osg_triangles() {
  awk '
    /^v / { n++; x[n] = $2; y[n] = $3; z[n] = $4 }
    /^f / {
      if (NF != 4) { print "not a triangle: " $0; exit 1 }
      line = ""
      for (i = 4; i >= 2; --i) {
        split($i, part, "/"); k = part[1]
        line = line sprintf("%s %s %s ", x[k], z[k], y[k])
      }
      print line
    }' "$1"
}

bounds() {
  awk '/^v / {
      for (i = 2; i <= 4; ++i) {
        if (!seen || $i < lo[i]) lo[i] = $i
        if (!seen || $i > hi[i]) hi[i] = $i
      }
      seen = 1
    }
    END { printf "%.6f %.6f %.6f / %.6f %.6f %.6f\n", lo[2], lo[3], lo[4], hi[2], hi[3], hi[4] }' "$1"
}

# RAW triangles through our writer, read by osgconv: every triangle on the
# source's corners, in the source's order.
#   raw_case NAME RAW
raw_case() {
  local name=$1 raw=$2
  if ! convert QNRAW "$raw" QNLTWAVE "$WORK/$name.lw"; then
    fail "$name" "qnconvert: $(tr '\n' ' ' <"$WORK/$name.lw.log")"
    return
  fi
  if ! osg_obj "$WORK/$name.lw" "$WORK/$name.obj"; then
    fail "$name" "osgconv cannot read our output: $(tr '\n' ' ' <"$WORK/$name.obj.log")"
    return
  fi
  osg_triangles "$WORK/$name.obj" >"$WORK/$name.theirs" || fail "$name" "$(tail -1 "$WORK/$name.theirs")"
  grep -E '^ *-?[0-9]' "$raw" >"$WORK/$name.source"
  ours=$(wc -l <"$WORK/$name.theirs")
  want=$(wc -l <"$WORK/$name.source")
  if [ "$ours" != "$want" ]; then
    fail "$name" "osgconv finds $ours triangles, the source has $want"
    return
  fi
  mismatch=$(paste -d' ' "$WORK/$name.source" "$WORK/$name.theirs" | awk '
    function abs(v) { return v < 0 ? -v : v }
    NF != 18 { print "line " NR ": " NF " numbers"; exit }
    { for (i = 1; i <= 9; ++i) {
        a = $i + 0; b = $(i + 9) + 0
        scale = abs(a) > abs(b) ? abs(a) : abs(b); if (scale < 1) scale = 1
        if (abs(a - b) > 1e-6 * scale) { print "triangle " NR ": " $0; exit }
    } }')
  if [ -n "$mismatch" ]; then
    fail "$name" "$mismatch"
  else
    echo "ok   $name: $(basename "$raw") -> .lw, osgconv reads $ours triangles on the source's corners"
  fi
}

# wuson: a RAW file made elsewhere.
raw_case wuson "$SOURCE/tests/data/Wuson.raw"

# names: surface names of 3, 4, 7 and 10 characters; the names of even
# length are followed by a pad byte, without which every chunk after the
# surface list would be read one byte off.
cat >"$WORK/names.raw" <<'RAW'
Red
0 0 0 1 0 0 0 1 0
Blue
1 0 0 1 1 0 0 1 0
Glass_a
0 0 1 1 0 1 0 1 1
Hans_Peter
0 0 2 2 0 2 0 2 2
RAW
raw_case names "$WORK/names.raw"

# sphere: a file made by LightWave, read and written back by us.
lw=$SOURCE/tests/data/lwo/sphere_with_mat_gloss_10pc.lwo
if ! convert QNLTWAVE "$lw" QNLTWAVE "$WORK/sphere.lw"; then
  fail sphere "qnconvert: $(tr '\n' ' ' <"$WORK/sphere.lw.log")"
elif ! osg_obj "$lw" "$WORK/sphere.source.obj" || ! osg_obj "$WORK/sphere.lw" "$WORK/sphere.obj"; then
  fail sphere "osgconv cannot read the source or our output"
else
  ours=$(grep -c '^f ' "$WORK/sphere.obj")
  want=$(grep -c '^f ' "$WORK/sphere.source.obj")
  if [ "$ours" != "$want" ]; then
    fail sphere "osgconv finds $ours triangles in ours, $want in the source"
  elif [ "$(bounds "$WORK/sphere.obj")" != "$(bounds "$WORK/sphere.source.obj")" ]; then
    fail sphere "bounds differ: ours $(bounds "$WORK/sphere.obj"), source $(bounds "$WORK/sphere.source.obj")"
  else
    echo "ok   sphere: sphere_with_mat_gloss_10pc.lwo -> .lw, $ours triangles, bounds $(bounds "$WORK/sphere.obj")"
  fi
fi

echo "crosscheck_lwo: 3 cases, $failures failed"
[ $failures -eq 0 ]
