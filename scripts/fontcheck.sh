#!/usr/bin/env bash
# Runs the tests with other fonts than the machine's: only the six DejaVu
# core faces, seen through a fontconfig file of their own by a Wine prefix
# made with them, so that a test holding only with this machine's fonts
# fails here. Arguments go to ctest (e.g. -R test_shell).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
# Debian's fonts-dejavu-core.
FACES=/usr/share/fonts/truetype/dejavu
FONTSET=$BUILD/fontset-dejavu
"$ROOT/scripts/setup.sh"

mkdir -p "$FONTSET/fonts" "$FONTSET/cache"
for face in DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold DejaVuSerif DejaVuSerif-Bold; do
  [ -f "$FACES/$face.ttf" ] || { echo "fontcheck: $FACES/$face.ttf is missing (apt-get install fonts-dejavu-core)" >&2; exit 1; }
  ln -sfn "$FACES/$face.ttf" "$FONTSET/fonts/$face.ttf"
done
cat >"$FONTSET/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$FONTSET/fonts</dir>
  <cachedir>$FONTSET/cache</cachedir>
</fontconfig>
CONF
# Wine and its wineserver both read it.
export FONTCONFIG_FILE=$FONTSET/fonts.conf

# Wine keeps the fonts it found in the prefix's registry and loads them from
# there, so a copy of the headless prefix would keep the machine's fonts: the
# set gets a prefix of its own, made with it.
source "$ROOT/scripts/wineserver.sh"
make_prefix "$FONTSET/wine-headless" null
export QN3D_WINEPREFIX=$FONTSET/wine-headless
start_headless_wine fontcheck "$QN3D_WINEPREFIX"
ctest --test-dir "$BUILD" --output-on-failure -j2 "$@"
