#!/usr/bin/env bash
# A test program that starts another Windows program which outlives it (as
# the first program of a run to open a window starts Wine's desktop process)
# ends for the reader of its output when it ends itself, not when the other
# one does.
set -euo pipefail
BUILD=$2
work=$(mktemp -d)
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# The probe is found by its name and its file's folder in its command line.
stopProbe() {
  local p line
  for p in /proc/[0-9]*; do
    line=$(tr '\0' ' ' 2>/dev/null <"$p/cmdline") || continue
    case $line in
      *launchprobe*"$(basename "$work")"*) kill "${p#/proc/}" 2>/dev/null || true ;;
    esac
  done
  rm -rf "$work"
}
trap stopProbe EXIT

# The probe waits a minute, then writes its file.
timeout 100 "$BUILD/wine-run.sh" cmd /c start "" /b "$(winpath "$BUILD/bin/launchprobe.exe")" \
  "$(winpath "$work/started")" 60000 | cat
if [ -e "$work/started" ]; then
  echo "the program's output stayed open until the program it started had ended" >&2
  exit 1
fi
echo "the program's output ended with the program"
