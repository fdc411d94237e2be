# Sourced by the scripts that run Windows programs under the headless prefix.
# start_headless_wine NAME: one wineserver for the whole run, stopped at the
# end. wineserver -p exits with 2 when a server already runs for the prefix
# (another run, or one left over): then that one serves and is left running.
start_headless_wine() {
  local name=$1 server=0
  export WINEPREFIX=$BUILD/wine-headless WINEDEBUG=-all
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
