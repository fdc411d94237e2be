#!/usr/bin/env bash
# Checks our scene writers against a reader that is not ours: each case
# converts a file through the program's libraries (qnconvert, under Wine)
# and lets Debian's assimp read both the source and our output.
#   crosscheck.sh SOURCE_DIR BUILD_DIR CASES_FILE
# One case per line of CASES_FILE ("#" starts a comment):
#   NAME FROMLIB INPUT TOLIB EXTENSION CHECK...
# INPUT is relative to SOURCE_DIR; our output is NAME.EXTENSION. An INPUT
# written "assimp-EXT:FILE" is FILE as assimp exports it to the format of
# extension EXT (its material file removed: only the geometry is compared),
# and the checks compare our output with that export. Checks:
#   counts     assimp finds as many vertices and faces in our output as in the source
#   bounds     and the same bounding box (printed to six decimals)
#   vertices   and the same vertices in the same order, to a relative 1e-6
#              (assimp keeps single precision and rounds some texts its own way)
#   mapped=A,B,C  the same as vertices, each of our vertices being the source's
#              with its axes taken as A,B,C (say x,-z,-y: x, then minus z, then
#              minus y), for formats whose axes assimp turns on reading
#   expect=V/F assimp cannot read the source: our output has V vertices, F faces
#   leftout=WHAT  the writer says, in its one box, that it left WHAT out,
#              in the box's own words with "_" for blanks (2_objects,
#              1_object_and_3_points_that_no_written_object_uses); the only
#              box that the conversion may show
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: crosscheck.sh SOURCE_DIR BUILD_DIR CASES_FILE" >&2
  exit 2
fi
SOURCE=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
CASES=$3
command -v assimp >/dev/null || { echo "crosscheck: assimp is not installed (scripts/setup.sh installs assimp-utils)" >&2; exit 1; }
CONVERT=$BUILD/bin/qnconvert.exe
[ -f "$CONVERT" ] || { echo "crosscheck: $CONVERT is not built" >&2; exit 1; }

WORK=$BUILD/crosscheck
rm -rf "$WORK"
mkdir -p "$WORK"

# "Vertices" and "Faces" of `assimp info`, as "V/F"; empty when it cannot read the file.
counts() {
  assimp info "$1" --raw 2>/dev/null </dev/null |
    awk '/^Vertices:/ {v = $2} /^Faces:/ {f = $2} END {if (v != "" && f != "") print v "/" f}'
}

bounds() {
  assimp info "$1" --raw 2>/dev/null </dev/null | grep -E '^(Minimum|Maximum) point'
}

# The vertex lines of the file as assimp exports it to OBJ.
vertices() {
  local obj=$2
  assimp export "$1" "$obj" >/dev/null 2>&1 </dev/null || return 1
  # Colours that some readers give their vertices are left off.
  awk '$1 == "v" {print $1, $2, $3, $4}' "$obj"
}

failures=0
cases=0
fail() {
  echo "FAIL $name: $*"
  failures=$((failures + 1))
}

while read -r name from input to extension checks; do
  [ -z "${name:-}" ] && continue
  case $name in \#*) continue ;; esac
  cases=$((cases + 1))
  src=$SOURCE/$input
  case $input in
    assimp-*:*)
      exported=${input%%:*}
      src=$WORK/$name.assimp.${exported#assimp-}
      if ! assimp export "$SOURCE/${input#*:}" "$src" >"$WORK/$name.export.log" 2>&1 </dev/null; then
        fail "assimp cannot export ${input#*:}"
        continue
      fi
      rm -f "${src%.*}.mtl" ;;
  esac
  out=$WORK/$name.$extension
  leftout=
  for check in $checks; do
    case $check in leftout=*) leftout=${check#leftout=} ;; esac
  done
  # Wine sees the Linux file system as drive Z:. Its output goes to a file:
  # a Wine service it starts would keep a pipe open.
  "$BUILD/wine-run.sh" "$CONVERT" "$from" "Z:$src" "$to" "Z:$out" >"$WORK/$name.log" 2>&1 </dev/null
  status=$?
  # Status 1: done, but a box was shown; only the expected count may be.
  if [ -n "$leftout" ] && { [ $status -ne 1 ] ||
       [ "$(grep -c '^qnconvert: \[' "$WORK/$name.log")" != 1 ] ||
       ! grep -Eq "^qnconvert: \[Warning\] ${leftout//_/ } (was|were) left out of the file" "$WORK/$name.log"; }; then
    fail "qnconvert $from $input $to, expected ${leftout//_/ } left out: $(tr '\n' ' ' <"$WORK/$name.log")"
    continue
  fi
  if [ -z "$leftout" ] && [ $status -ne 0 ]; then
    fail "qnconvert $from $input $to: $(tr '\n' ' ' <"$WORK/$name.log")"
    continue
  fi
  [ -s "$out" ] || { fail "qnconvert wrote nothing"; continue; }
  ours=$(counts "$out")
  [ -n "$ours" ] || { fail "assimp cannot read our output $out"; continue; }
  ok=1
  for check in $checks; do
    case $check in
      counts)
        theirs=$(counts "$src")
        [ "$ours" = "$theirs" ] || { fail "vertices/faces: ours $ours, source $theirs"; ok=0; } ;;
      bounds)
        [ "$(bounds "$out")" = "$(bounds "$src")" ] ||
          { fail "bounds differ: ours $(bounds "$out" | tr '\n' ' '), source $(bounds "$src" | tr '\n' ' ')"; ok=0; } ;;
      vertices|mapped=*)
        axes=x,y,z
        [ "${check#mapped=}" != "$check" ] && axes=${check#mapped=}
        if ! vertices "$src" "$WORK/$name.source.obj" >"$WORK/$name.source.v" ||
           ! vertices "$out" "$WORK/$name.ours.obj" >"$WORK/$name.ours.v"; then
          fail "assimp cannot export the vertices"; ok=0; continue
        fi
        mismatch=$(paste -d' ' "$WORK/$name.source.v" "$WORK/$name.ours.v" | awk -v axes="$axes" '
          function abs(x) { return x < 0 ? -x : x }
          BEGIN { n = split(axes, axis, ",")
                  for (i = 1; i <= 3; ++i) {
                    sign[i] = substr(axis[i], 1, 1) == "-" ? -1 : 1
                    field[i] = index("xyz", substr(axis[i], length(axis[i]))) + 1 } }
          NF != 8 { print "line " NR ": different number of vertices"; exit }
          { for (i = 2; i <= 4; ++i) {
              a = sign[i - 1] * $(field[i - 1]); b = $(i + 4) + 0
              scale = abs(a) > abs(b) ? abs(a) : abs(b); if (scale < 1) scale = 1
              if (abs(a - b) > 1e-6 * scale) { print "vertex " NR ": " $0; exit }
          } }')
        [ "$(wc -l <"$WORK/$name.source.v")" = "$(wc -l <"$WORK/$name.ours.v")" ] || mismatch="vertex counts differ"
        [ -z "$mismatch" ] || { fail "$mismatch"; ok=0; } ;;
      expect=*)
        [ "$ours" = "${check#expect=}" ] || { fail "vertices/faces: ours $ours, expected ${check#expect=}"; ok=0; } ;;
      leftout=*) ;;
      *)
        fail "unknown check $check"; ok=0 ;;
    esac
  done
  [ $ok = 1 ] && echo "ok   $name: $from $input -> $to .$extension ($ours vertices/faces; $checks)"
done <"$CASES"

if [ $cases -eq 0 ]; then
  echo "crosscheck: no cases in $CASES" >&2
  exit 1
fi
echo "crosscheck: $cases cases, $failures failed"
[ $failures -eq 0 ]
