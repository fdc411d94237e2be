# Sourced by the scripts that show the program on a virtual X display.
# start_virtual_display NAME: the X11 prefix's Wine on a fresh Xvfb display,
# without window-manager frames for this run; everything is put back and
# stopped when the script ends.
start_virtual_display() {
  local name=$1
  export WINEPREFIX=$BUILD/wine-x11 WINEDEBUG=-all
  if ! wineserver -p0 2>/dev/null; then
    echo "$name: Wine already runs in $WINEPREFIX (is the program open from scripts/run.sh?); close it first" >&2
    exit 1
  fi

  local display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=$display
  X11_KEY='HKCU\Software\Wine\X11 Driver'
  X11_MANAGED=
  X11_RESTORE=0
  trap stop_virtual_display EXIT
  trap 'exit 130' INT TERM
  sleep 1
  # Without a window manager, managed windows make every closed dialog wait:
  # unmanaged for this run only.
  X11_MANAGED=$( (wine reg query "$X11_KEY" /v Managed 2>/dev/null || true) | tr -d '\r' | awk '$1 == "Managed" {print $3}')
  X11_RESTORE=1
  wine reg add "$X11_KEY" /v Managed /d N /f >/dev/null 2>&1
}

stop_virtual_display() {
  # Give scripts/run.sh its window manager's frames back.
  if [ "$X11_RESTORE" = 1 ]; then
    if [ -n "$X11_MANAGED" ]; then
      wine reg add "$X11_KEY" /v Managed /d "$X11_MANAGED" /f >/dev/null 2>&1 || true
    else
      wine reg delete "$X11_KEY" /v Managed /f >/dev/null 2>&1 || true
    fi
  fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$XVFB_PID" 2>/dev/null || true
}
