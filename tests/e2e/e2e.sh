#!/usr/bin/env bash
# Runs one end-to-end scenario: prepares its working folder (settings file,
# input files made by other programs), has tests/e2e/qndrive.cpp work the
# real qn3d.exe through its windows, and checks the files it wrote with
# readers that are not ours where the scenario asks for it.
#   e2e.sh SOURCE_DIR BUILD_DIR SCENARIO [SHOTDIR]
# Without SHOTDIR it runs under the headless prefix (as ctest does); with
# SHOTDIR the caller has set up the display and the prefix (see
# scripts/e2e_shots.sh) and a picture is saved after every step.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: e2e.sh SOURCE_DIR BUILD_DIR SCENARIO [SHOTDIR]" >&2
  exit 2
fi
SOURCE=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
SCENARIO=$3
SHOTS=${4:-}
DRIVER=$BUILD/bin/qndrive.exe
[ -f "$DRIVER" ] || { echo "e2e: $DRIVER is not built" >&2; exit 1; }

WORK=$BUILD/e2e/scenario$SCENARIO
rm -rf "$WORK"
mkdir -p "$WORK"
# Wine sees the Linux file system as drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# The shipped settings, with the quick save going into the working folder.
QUICK=$(winpath "$WORK/quick.qnd") awk '
  { sub(/\r$/, "") }
  skip { print ENVIRON["QUICK"]; skip = 0; next }
  $0 == "QUICKSAVEFILENAME" { skip = 1 }
  { print }' "$BUILD/bin/qn3d.ini" >"$WORK/qn3d.ini"
grep -qF "$(winpath "$WORK/quick.qnd")" "$WORK/qn3d.ini" ||
  { echo "e2e: qn3d.ini has no QUICKSAVEFILENAME to point at the working folder" >&2; exit 1; }

case $SCENARIO in
  2) cp "$SOURCE/tests/data/PinkEggFromLW.dxf" "$WORK/drawing.dxf" ;;
  3) cp "$SOURCE/tests/data/obj/WusonOBJ.obj" "$WORK/model.obj"
     command -v assimp >/dev/null ||
       { echo "e2e: assimp is not installed (scripts/setup.sh installs assimp-utils)" >&2; exit 1; }
     command -v osgconv >/dev/null ||
       { echo "e2e: osgconv is not installed (scripts/setup.sh installs openscenegraph)" >&2; exit 1; } ;;
  4) cp "$SOURCE/tests/data/obj/box.obj" "$WORK/model.obj" ;;
esac

# The driver's output goes to a file and then to ours: a Wine service it
# starts would keep a pipe open.
if [ -z "$SHOTS" ]; then
  "$BUILD/wine-run.sh" "$DRIVER" "$SCENARIO" "$(winpath "$WORK")" >"$WORK/driver.log" 2>&1 </dev/null
else
  mkdir -p "$SHOTS"
  wine "$DRIVER" "$SCENARIO" "$(winpath "$WORK")" "$(winpath "$(cd "$SHOTS" && pwd)")" \
    >"$WORK/driver.log" 2>&1 </dev/null
fi
status=$?
tr -d '\r' <"$WORK/driver.log"
[ $status -eq 0 ] || { echo "e2e: scenario $SCENARIO failed (driver exit status $status)"; exit 1; }

[ "$SCENARIO" = 3 ] || exit 0

# Scenario 3: other readers must find in each file the program wrote as
# many vertices and triangles as assimp finds in the source.
counts() {
  assimp info "$1" --raw 2>/dev/null </dev/null |
    awk '/^Vertices:/ {v = $2} /^Faces:/ {f = $2} END {if (v != "" && f != "") print v "/" f}'
}
failures=0
source_counts=$(counts "$WORK/model.obj")
read -r info_points info_objects < <(tr -d '\r' <"$WORK/info.txt")
echo "[3] assimp: model.obj $source_counts (vertices/faces); the program's Info: $info_points points, $info_objects objects"
[ -n "$source_counts" ] || { echo "FAIL: assimp cannot read the source model.obj"; exit 1; }
if [ "${source_counts#*/}" != "$info_objects" ]; then
  echo "FAIL: assimp finds ${source_counts#*/} faces in model.obj, the program's Info $info_objects objects"
  failures=$((failures + 1))
fi
for format in 3ds dxf; do
  ours=$(counts "$WORK/model.$format")
  echo "[3] assimp: model.$format ${ours:-unreadable}"
  if [ "$ours" != "$source_counts" ]; then
    echo "FAIL: assimp reads model.$format as ${ours:-nothing}, the source as $source_counts"
    failures=$((failures + 1))
  fi
done
# Debian's assimp reads no LightWave object of the LWOB form ("Unable to
# build a valid node graph"): OpenSceneGraph's reader takes model.lw.
osgconv "$WORK/model.lw" "$WORK/model-lw.obj" >"$WORK/osgconv.log" 2>&1 </dev/null
lw_counts=$(awk '/^v / {v++} /^f / {f++; if (NF != 4) bad++} END {if (f) print v "/" f "/" bad + 0}' \
  "$WORK/model-lw.obj" 2>/dev/null)
echo "[3] osgconv: model.lw ${lw_counts:-unreadable} (vertices/triangles/other faces)"
lw_faces=$(echo "$lw_counts" | cut -d/ -f2)
lw_other=$(echo "$lw_counts" | cut -d/ -f3)
if [ "$lw_faces" != "${source_counts#*/}" ] || [ "$lw_other" != 0 ]; then
  echo "FAIL: osgconv reads model.lw as ${lw_counts:-nothing}, the source has ${source_counts#*/} triangles"
  failures=$((failures + 1))
fi
[ $failures -eq 0 ] || exit 1
echo "[3] the three files carry the source's vertices and triangles"
