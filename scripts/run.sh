#!/usr/bin/env bash
# Sets up, builds and starts Quarnel Render 3D under Wine.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh"

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: the program needs an X display to show its window."
  echo "Set DISPLAY, or start it under a virtual one:  xvfb-run -a bash scripts/run.sh"
  exit 1
fi
# The program reads qn3d.ini from its working directory.
cd "$BUILD/bin"
WINEPREFIX=$BUILD/wine-x11 WINEDEBUG=-all exec wine ./qn3d.exe
