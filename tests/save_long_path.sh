#!/usr/bin/env bash
# Saves to every path the system can make, near the path limit: targets of
# up to 259 characters, and short names in folders so deep that no temporary
# name beside them fits the limit. The test converter writes each, new and
# over an old file; the file holds the new scene and nothing is left beside
# it.
#   save_long_path.sh BUILD_DIR
set -uo pipefail

BUILD=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qnlp.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
BASE="Z:$(echo "$WORK" | tr / '\\')"
echo "0 0 0 1 0 0 0 1 0" >"$WORK/one.raw"
"$BUILD/wine-run.sh" "$BUILD/bin/qnconvert.exe" QNRAW "Z:$WORK/one.raw" QNRAW "Z:$WORK/new.raw" >"$WORK/log" 2>&1 ||
  { echo "FAIL: the plain save: $(tr '\n' ' ' <"$WORK/log")"; exit 1; }
NEW=$(cat "$WORK/new.raw")

failures=0
# FOLDER (the folder's path length) | TARGET (the target's) | OLD (an old file is there)
while IFS='|' read -r folder length old; do
  folder=$(echo $folder)
  length=$(echo $length)
  old=$(echo $old)
  [ -z "$folder" ] && continue
  deep=$(printf '%*s' $((folder - ${#BASE} - 1)) '' | tr ' ' d)
  name=$(printf '%*s' $((length - folder - 1 - 4)) '' | tr ' ' s).raw
  mkdir -p "$WORK/$deep"
  [ "$old" = yes ] && echo "old contents" >"$WORK/$deep/$name"
  "$BUILD/wine-run.sh" "$BUILD/bin/qnconvert.exe" QNRAW "Z:$WORK/one.raw" QNRAW "$BASE\\$deep\\$name" \
    >"$WORK/log" 2>&1 </dev/null
  status=$?
  left=$(ls -A "$WORK/$deep" | tr '\n' ' ')
  if [ $status -ne 0 ] || [ "$(cat "$WORK/$deep/$name" 2>/dev/null)" != "$NEW" ] || [ "$left" != "$name " ]; then
    echo "FAIL a target of $length in a folder of $folder (old file: $old): status $status, folder: $left;" \
      "$(tr -d '\r' <"$WORK/log" | tr '\n' ' ')"
    failures=$((failures + 1))
  else
    echo "ok   a target of $length in a folder of $folder (old file: $old)"
  fi
  rm -rf "${WORK:?}/$deep"
done <<'CASES'
200 | 258 | no
200 | 259 | yes
247 | 259 | no
248 | 254 | no
248 | 254 | yes
248 | 259 | yes
250 | 255 | no
257 | 259 | no
257 | 259 | yes
CASES
[ $failures -eq 0 ]
