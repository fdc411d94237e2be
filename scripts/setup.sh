#!/usr/bin/env bash
# Makes a Debian 12 machine ready and builds everything into build/:
# installs the tools that are missing (as root; otherwise prints the apt
# line and stops), creates the two Wine prefixes and builds.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
# Where Debian's fonts-wine puts Wine's own fonts.
WINE_FONTS=/usr/share/wine/fonts

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null || missing+=(wine)
[ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xauth >/dev/null || missing+=(xauth)
# Wine's own fonts; its symbol font draws the window caption buttons.
[ -f "$WINE_FONTS/marlett.ttf" ] || missing+=(fonts-wine)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
# A reader of scene files that is not ours, for scripts/crosscheck.sh, and
# a DXF writer that is not ours, for scripts/crosscheck_readers.sh.
command -v assimp >/dev/null || missing+=(assimp-utils)
# A renderer that reads our POV 1.0 scenes, for scripts/povcheck.sh.
command -v povray >/dev/null || missing+=(povray)
# assimp reads no LWOB object: scripts/crosscheck_lwo.sh uses OpenSceneGraph's reader.
command -v osgconv >/dev/null || missing+=(openscenegraph)
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || missing+=(python3-ezdxf)
# The native sanitizer and fuzz build (fuzz/, scripts/fuzz.sh): clang with
# its libFuzzer and sanitizer runtimes, and llvm-cov for coverage.
command -v clang++ >/dev/null || missing+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || missing+=(libclang-rt-14-dev)
command -v llvm-cov >/dev/null || missing+=(llvm)

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them as root with:"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Project-local Wine prefixes: a headless one for tests (null display
# driver) and one with the X11 driver for running the program.
source "$ROOT/scripts/wineserver.sh"
make_prefix "$BUILD/wine-headless" null
make_prefix "$BUILD/wine-x11" x11

# Wine draws the caption buttons (minimise, maximise, close) as characters of
# its symbol font Marlett, "0", "1" and "r"; without the font they show as
# those letters. Debian's Wine 8 looks for its own fonts in /usr/share/fonts
# (its data folder's "../fonts"), but fonts-wine installs them in
# /usr/share/wine/fonts, so a new prefix has no Marlett. Wine also loads
# every font in the prefix's Windows font folder: put it there. Checked on
# every run, so a prefix made before this step gets it too. Only the X11
# prefix: the tests' pictures stay as they were measured.
install_symbol_font() {
  local fonts=$1/drive_c/windows/Fonts
  cmp -s "$WINE_FONTS/marlett.ttf" "$fonts/marlett.ttf" && return 0
  mkdir -p "$fonts"
  cp "$WINE_FONTS/marlett.ttf" "$fonts/marlett.ttf"
}
install_symbol_font "$BUILD/wine-x11"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
