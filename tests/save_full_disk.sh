#!/usr/bin/env bash
# Saves onto a disk that fills up: the test converter writes a scene through
# several writers onto a small memory disk (tmpfs) left with too little room.
# Each save is refused with "The disk is full.", the old file stays whole and
# nothing is left beside it: whether the disk fills part-way through the
# temporary file, or has room for the temporary file but not for the answer
# of the /bin/sh helper that gives it the old file's owner and mode.
# Mounting a disk takes the superuser: otherwise the test is skipped (exit
# status 77).
#   save_full_disk.sh BUILD_DIR
set -uo pipefail

BUILD=$1
if [ "$(id -u)" != 0 ]; then
  echo "skipped: only the superuser can mount a small disk"
  exit 77
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qn3d-save-full-disk.XXXXXX")
DISK=$WORK/disk
mkdir -p "$DISK"
if ! mount -t tmpfs -o size=400k,mode=755 tmpfs "$DISK" 2>"$WORK/mount.log"; then
  echo "skipped: no tmpfs can be mounted here: $(cat "$WORK/mount.log")"
  rm -rf "$WORK"
  exit 77
fi
trap 'umount "$DISK"; rm -rf "$WORK"' EXIT
PAGE=$(getconf PAGESIZE)

# 2,000 triangles, and one.
awk 'BEGIN { for (i = 0; i < 2000; ++i) printf "%d 0 0 %d.5 1 0 %d 1.25 1\n", i, i, i }' >"$WORK/big.raw"
echo "0 0 0 1 0 0 0 1 0" >"$WORK/one.raw"

# Fills the disk, then frees PAGES pages of it.
fill_leaving() {
  rm -f "$DISK/filler"
  dd if=/dev/zero of="$DISK/filler" bs="$PAGE" >/dev/null 2>&1
  truncate -s "-$(($1 * PAGE))" "$DISK/filler"
}

failures=0
OLD="old contents"
# WRITER | SCENE | pages left free
while IFS='|' read -r writer scene pages; do
  writer=$(echo $writer)
  scene=$(echo $scene)
  pages=$(echo $pages)
  [ -z "$writer" ] && continue
  rm -f "$DISK"/*
  printf '%s' "$OLD" >"$DISK/scene.out"
  chmod 640 "$DISK/scene.out"
  fill_leaving "$pages"
  "$BUILD/wine-run.sh" "$BUILD/bin/qnconvert.exe" QNRAW "Z:$WORK/$scene" "$writer" "Z:$DISK/scene.out" \
    >"$WORK/log" 2>&1 </dev/null
  status=$?
  log=$(tr -d '\r' <"$WORK/log" | tr '\n' ' ')
  left=$(ls -A "$DISK" | tr '\n' ' ')
  case "$log" in
    *"The disk is full."*) said=yes ;;
    *) said=no ;;
  esac
  if [ $status -ne 1 ] || [ $said != yes ] || [ "$(cat "$DISK/scene.out")" != "$OLD" ] ||
     [ "$left" != "filler scene.out " ]; then
    echo "FAIL $writer, $scene with $pages pages free: status $status, folder: $left; $log"
    failures=$((failures + 1))
  else
    echo "ok   $writer, $scene with $pages pages free"
  fi
done <<'CASES'
QNRAW    | big.raw | 5
QNQN3D   | big.raw | 5
QN3DS    | big.raw | 5
QNDXF    | big.raw | 5
QNWAVEFR | big.raw | 5
QNRAW    | one.raw | 1
QNQN3D   | one.raw | 1
QNDXF    | one.raw | 1
CASES
[ $failures -eq 0 ]
