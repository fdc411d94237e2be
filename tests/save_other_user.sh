#!/usr/bin/env bash
# A save over a file of another user, made as a member of the file's group
# does it in a shared folder (group-writable, no setgid): the test converter
# runs as a second user (setpriv, a Wine prefix of that user's own) and
# writes over the first user's files. A file the saver's new file can have
# the owner and group of keeps its owner, group and mode; any other is
# refused with a box that says why and what to do, and the old file stays.
# Saves are also killed at chosen moments (a stand-in for one of the
# commands the save's /bin/sh helper runs kills the converter): the target
# then holds the whole old or the whole new contents, with its owner, group
# and mode, no file left beside it lets read whom the target keeps out, and
# the next save clears what was left. Acting as other users takes the
# superuser: otherwise the test is skipped (exit status 77).
#   save_other_user.sh BUILD_DIR
set -uo pipefail

BUILD=$1
if [ "$(id -u)" != 0 ]; then
  echo "skipped: only the superuser can save as another user"
  exit 77
fi
command -v setpriv >/dev/null || { echo "save_other_user: setpriv (util-linux) is missing" >&2; exit 1; }

# Numbers no account needs: neither user nor group has to exist.
OWNER=4242     # the first user, whose files are saved over
SAVER=4243     # the second user, in the shared group
SHARED_GROUP=4300
# The second user must reach the program, and a checkout may lie where only
# its owner can (under /root): the converter and its libraries are copied
# into a folder of the run's own.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qn3d-save-other-user.XXXXXX")
mkdir -p "$WORK/home" "$WORK/shared" "$WORK/bin" "$WORK/killers"
chmod 755 "$WORK"
cp "$BUILD/bin/qnconvert.exe" "$BUILD"/bin/*.dll "$WORK/bin/"
chmod -R a+rX "$WORK/bin" "$WORK/killers"
chown "$SAVER:$SAVER" "$WORK/home"
chown "$OWNER:$SHARED_GROUP" "$WORK/shared"
chmod 775 "$WORK/shared"
# One triangle.
echo "0 0 0 1 0 0 0 1 0" >"$WORK/triangle.raw"
OLD="old contents, which must never be lost or mixed with the new"

# as_saver [PATH_FIRST] COMMAND...: becomes COMMAND run as the saver (call
# it in a subshell: the subshell's process becomes the program); a folder of
# stand-ins may come first in its PATH.
as_saver() {
  local first=
  if [ -d "$1" ]; then first=$1:; shift; fi
  exec setpriv --reuid=$SAVER --regid=$SAVER --groups=$SHARED_GROUP \
    env -i PATH=${first}/usr/bin:/bin HOME="$WORK/home" WINEPREFIX="$WORK/home/prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= "$@"
}
(as_saver wineboot -i) >"$WORK/prefix.log" 2>&1 </dev/null
(as_saver wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f) >>"$WORK/prefix.log" 2>&1 </dev/null
# The display driver changes with the next server.
(as_saver wineserver -k) >/dev/null 2>&1
trap '(as_saver wineserver -k) >/dev/null 2>&1; rm -rf "$WORK"' EXIT

# What the converter writes for the triangle.
(as_saver wine "$WORK/bin/qnconvert.exe" QNRAW "Z:$WORK/triangle.raw" QNRAW "Z:$WORK/home/new.raw") \
  >"$WORK/log" 2>&1 </dev/null || { echo "FAIL: the plain save: $(tr '\n' ' ' <"$WORK/log")"; exit 1; }
NEW=$(cat "$WORK/home/new.raw")
[ -n "$NEW" ] && [ "$NEW" != "$OLD" ] || { echo "FAIL: the plain save wrote '$NEW'"; exit 1; }

# A stand-in for each command the helper runs: it does the command's work,
# then kills the save (whose process id the test writes to a file once it
# has started it) and the helper itself (the shells it runs in), as when the
# session ends: the folder then stays as it was at that moment.
for command in stat chown chmod; do
  mkdir -p "$WORK/killers/$command"
  cat >"$WORK/killers/$command/$command" <<STANDIN
#!/bin/sh
/usr/bin/$command "\$@" || /bin/$command "\$@"
status=\$?
while ! [ -s "$WORK/victim" ]; do sleep 0.1; done
victim=\$(cat "$WORK/victim")
kill -KILL "\$victim"
while kill -0 "\$victim" 2>/dev/null; do sleep 0.1; done
shell=\$PPID
while [ "\$shell" -gt 1 ] && [ "\$(cat /proc/\$shell/comm)" = sh ]; do
  parent=\$(awk '/^PPid:/ { print \$2 }' /proc/\$shell/status)
  kill -KILL "\$shell"
  shell=\$parent
done
exit \$status
STANDIN
  chmod 755 "$WORK/killers/$command/$command"
done
chmod -R a+rX "$WORK/killers"

# May a user who is neither FILE's owner nor in its group read it, or may a
# member of GROUP read it when its group is another?
readable_by_outsiders() {
  local file=$1 group=$2 mode group_of
  mode=$(stat -c %a "$file")
  group_of=$(stat -c %g "$file")
  (( (8#$mode & 8#004) != 0 )) || { [ "$group_of" != "$group" ] && (( (8#$mode & 8#040) != 0 )); }
}

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

save() {
  (as_saver wine "$WORK/bin/qnconvert.exe" QNRAW "Z:$WORK/triangle.raw" QNRAW "Z:$target") \
    >"$WORK/log" 2>&1 </dev/null
}

# NAME | OWNER:GROUP | MODE | the command a first save is killed in ("-":
# none) | what the (next) save's box says ("-": no box; the file is then the
# new one, with the old owner, group and mode)
while IFS='|' read -r name owner mode killed said; do
  name=$(echo $name)
  owner=$(echo $owner)
  mode=$(echo $mode)
  killed=$(echo $killed)
  said=$(echo $said)
  [ -z "$owner" ] && continue
  before=$failures
  target=$WORK/shared/scene.raw
  rm -f "$WORK"/shared/* "$WORK/victim"
  printf '%s' "$OLD" >"$target"
  chown "$owner" "$target"
  chmod "$mode" "$target"
  left=
  if [ "$killed" != "-" ]; then
    (as_saver "$WORK/killers/$killed" wine "$WORK/bin/qnconvert.exe" QNRAW "Z:$WORK/triangle.raw" QNRAW \
      "Z:$target") >"$WORK/log" 2>&1 </dev/null &
    victim=$!
    echo $victim >"$WORK/victim"
    wait $victim 2>/dev/null
    status=$?
    kept=$(stat -c %u:%g:%a "$target")
    contents=$(cat "$target")
    left=$(ls -A "$WORK/shared" | tr '\n' ' ')
    # Killed: the whole old or the whole new, as the owner had it; nothing
    # beside it for outsiders to read but the helper's own answers (digits).
    [ $status -eq 137 ] || fail "$name: the save was not killed (status $status): $(tr '\n' ' ' <"$WORK/log")"
    [ "$contents" = "$OLD" ] || [ "$contents" = "$NEW" ] || fail "$name: the target holds '$contents'"
    [ "$kept" = "$owner:$mode" ] || fail "$name: the target is $kept (was $owner:$mode)"
    for file in "$WORK"/shared/*; do
      [ "$file" = "$target" ] && continue
      if readable_by_outsiders "$file" "${owner#*:}" && [ -n "$(tr -d '0-9\000\001' <"$file")" ]; then
        fail "$name: $(basename "$file") ($(stat -c %u:%g:%a "$file")) lets outsiders read: '$(cat "$file")'"
      fi
    done
  fi
  # The save (after a killed one: the next save, which clears what the
  # killed one left when it goes through, and adds nothing when refused).
  save
  status=$?
  kept=$(stat -c %u:%g:%a "$target")
  contents=$(cat "$target")
  after=$(ls -A "$WORK/shared" | tr '\n' ' ')
  log=$(tr '\n' ' ' <"$WORK/log")
  if [ "$said" = "-" ]; then
    if [ $status -ne 0 ] || [ "$kept" != "$owner:$mode" ] || [ "$contents" != "$NEW" ] ||
       [ "$after" != "scene.raw " ]; then
      fail "$name: status $status, file $kept (was $owner:$mode), folder: $after; $log"
    fi
  elif [ $status -ne 1 ] || ! tr -d '\r' <"$WORK/log" | tr '\n' ' ' | grep -qF "$said" ||
       [ "$kept" != "$owner:$mode" ] || [ "$contents" != "$OLD" ] || [ "$after" != "${left:-scene.raw }" ]; then
    fail "$name: status $status, file $kept (was $owner:$mode), folder: $after; $log"
  fi
  [ $failures -eq $before ] && echo "ok   $name: $kept; ${left:+killed, left: $left; }$said"
done <<'CASES'
another user's file the group may write      | 4242:4300 | 660 | -     | The file belongs to another user or group, which a new file saved by this user cannot keep; save under another name instead, or have the file's owner save it.
the saver's own file in the shared group     | 4243:4300 | 640 | -     | -
another user's file the group may only read  | 4242:4300 | 640 | -     | The file belongs to another user or group
another user's file the group may only write | 4242:4300 | 620 | -     | The file belongs to another user or group
the saver's own file, killed reading modes   | 4243:4300 | 640 | stat  | -
the saver's own file, killed giving group    | 4243:4300 | 640 | chown | -
the saver's own file, killed giving mode     | 4243:4300 | 640 | chmod | -
the saver's own file 660, killed giving mode | 4243:4300 | 660 | chmod | -
another user's file, killed reading modes    | 4242:4300 | 660 | stat  | The file belongs to another user or group
CASES
[ $failures -eq 0 ]
