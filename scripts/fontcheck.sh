#!/usr/bin/env bash
# Runs the tests with other fonts than a stock Debian machine's, so that a
# test holding only with the usual fonts fails here. Neither set has a DejaVu
# face, and each fontconfig file takes the system's rules, so Wine falls back
# to the faces a real machine would choose.
#   wine (the default): Wine's own fonts (its bitmap "MS Sans Serif", the
#     dialogs' font, among them) in the prefix's font folder, and the
#     Liberation faces as all that fontconfig offers.
#   noto: only the Noto Sans and Noto Serif faces, wider than the others at
#     the dialogs' size.
# Usage: fontcheck.sh [--set wine|noto] [ctest arguments] (e.g. -R test_dialogs).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
SET=wine
if [ "${1:-}" = --set ]; then
  SET=${2:-}
  shift 2 || { echo "fontcheck: --set needs wine or noto" >&2; exit 2; }
fi
# Where Debian's font packages put their faces.
WINE_FONTS=/usr/share/wine/fonts
case $SET in
  wine) PACKAGE=fonts-liberation ;;
  noto) PACKAGE=fonts-noto-core ;;
  *) echo "fontcheck: no font set \"$SET\" (wine or noto)" >&2; exit 2 ;;
esac
faces() {
  case $SET in
    wine) FACES=(/usr/share/fonts/truetype/liberation/Liberation*.ttf) ;;
    noto) FACES=(/usr/share/fonts/truetype/noto/Noto{Sans,Serif}-{Regular,Bold,Italic,BoldItalic}.ttf) ;;
  esac
}
FONTSET=$BUILD/fontset-$SET
"$ROOT/scripts/setup.sh"

faces
if [ ! -f "${FACES[0]}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "fontcheck: the $SET set's faces are missing. Install them as root with:" >&2
    echo "  apt-get install -y $PACKAGE" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$PACKAGE" >/dev/null
  faces
fi

mkdir -p "$FONTSET/fonts" "$FONTSET/cache"
for face in "${FACES[@]}"; do
  [ -f "$face" ] || { echo "fontcheck: $face is missing (apt-get install $PACKAGE)" >&2; exit 1; }
  ln -sfn "$face" "$FONTSET/fonts/$(basename "$face")"
done
cat >"$FONTSET/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$FONTSET/fonts</dir>
  <cachedir>$FONTSET/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
# Wine and its wineserver both read it.
export FONTCONFIG_FILE=$FONTSET/fonts.conf

# Wine keeps the fonts it found in the prefix's registry and loads them from
# there, so a copy of the headless prefix would keep the machine's fonts: the
# set gets a prefix of its own, made with it. Wine takes no bitmap face from
# fontconfig, so its own fonts go where it looks for a Windows machine's.
source "$ROOT/scripts/wineserver.sh"
make_prefix "$FONTSET/wine-headless" null
if [ "$SET" = wine ]; then
  windows_fonts=$FONTSET/wine-headless/drive_c/windows/Fonts
  mkdir -p "$windows_fonts"
  for face in "$WINE_FONTS"/*; do
    cmp -s "$face" "$windows_fonts/$(basename "$face")" || cp "$face" "$windows_fonts/"
  done
fi
export QN3D_WINEPREFIX=$FONTSET/wine-headless
start_headless_wine fontcheck "$QN3D_WINEPREFIX"
ctest --test-dir "$BUILD" --output-on-failure -j2 "$@"
