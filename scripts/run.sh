#!/usr/bin/env bash
# Sets up, builds and starts Quarnel Render 3D under Wine.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}

# Said before the set-up, which can take minutes on a first run.
if [ -z "${DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
No display: the program shows its window on an X display, and DISPLAY is not set.
- On a desktop, run this from a terminal of that desktop (or set DISPLAY, e.g. DISPLAY=:0).
- Over ssh, connect with X forwarding: ssh -X ...
- Without a screen, run it on a virtual display, where nobody can see it:
    xvfb-run -a bash scripts/run.sh
  or take a picture of it there instead:
    bash scripts/screenshot.sh shot.png
  (xvfb-run and Xvfb come with the package xvfb, which scripts/setup.sh installs.)
MSG
  exit 1
fi
"$ROOT/scripts/setup.sh"

# The program reads qn3d.ini from its working directory.
cd "$BUILD/bin"
WINEPREFIX=$BUILD/wine-x11 WINEDEBUG=-all exec wine ./qn3d.exe
