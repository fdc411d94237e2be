# Sourced by the scripts that make the Wine prefixes and that run Windows
# programs under the headless prefix.

# make_prefix PREFIX DRIVER: a project-local Wine prefix with the null display
# driver (for tests) or the X11 one, made once.
make_prefix() {
  local prefix=$1 driver=$2
  [ -f "$prefix/.qn3d-ready" ] && return 0
  echo "Creating Wine prefix $prefix"
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  DISPLAY= wineboot -i >/dev/null 2>&1 || true
  if [ "$driver" = null ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    # A crashing test ends at once instead of waiting in the debugger.
    wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1 || true
  fi
  wineserver -w
  touch "$prefix/.qn3d-ready"
  unset WINEPREFIX
}

# start_headless_wine NAME [PREFIX]: one wineserver for the whole run, stopped
# at the end. wineserver -p exits with 2 when a server already runs for the prefix
# (another run, or one left over): then that one serves and is left running.
start_headless_wine() {
  local name=$1 server=0
  export WINEPREFIX=${2:-$BUILD/wine-headless} WINEDEBUG=-all
  wineserver -p || server=$?
  case $server in
    0) trap 'wineserver -k 2>/dev/null || true' EXIT ;;
    2) echo "$name: a Wine server already runs for $WINEPREFIX; using it" >&2 ;;
    *) echo "$name: wineserver -p failed (exit status $server)" >&2; exit 1 ;;
  esac
  # Start Wine's background services now, with their output going nowhere:
  # a service started by a program would keep that program's output pipe
  # open, and whoever reads it would wait.
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
