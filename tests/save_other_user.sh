#!/usr/bin/env bash
# A save over a file of another user, made as a member of the file's group
# does it in a shared folder (group-writable, no setgid): the test converter
# runs as a second user (setpriv, a Wine prefix of that user's own) and
# writes over the first user's files. Each file keeps its owner, group and
# mode; where the saver may not both read and write it, the save says why and
# the old file stays. Acting as other users takes the superuser: otherwise
# the test is skipped (exit status 77).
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
mkdir -p "$WORK/home" "$WORK/shared" "$WORK/bin"
chmod 755 "$WORK"
cp "$BUILD/bin/qnconvert.exe" "$BUILD"/bin/*.dll "$WORK/bin/"
chmod -R a+rX "$WORK/bin"
chown "$SAVER:$SAVER" "$WORK/home"
chown "$OWNER:$SHARED_GROUP" "$WORK/shared"
chmod 775 "$WORK/shared"
# One triangle.
echo "0 0 0 1 0 0 0 1 0" >"$WORK/triangle.raw"

as_saver() {
  setpriv --reuid=$SAVER --regid=$SAVER --groups=$SHARED_GROUP \
    env -i PATH=/usr/bin:/bin HOME="$WORK/home" WINEPREFIX="$WORK/home/prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= "$@"
}
as_saver wineboot -i >"$WORK/prefix.log" 2>&1 </dev/null
as_saver wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$WORK/prefix.log" 2>&1 </dev/null
# The display driver changes with the next server.
as_saver wineserver -k >/dev/null 2>&1
trap 'as_saver wineserver -k >/dev/null 2>&1; rm -rf "$WORK"' EXIT

failures=0
# NAME | OWNER:GROUP | MODE | what the save's box says ("-": no box; the file
# is then the new one, with the old owner, group and mode)
while IFS='|' read -r name owner mode said; do
  name=$(echo $name)
  owner=$(echo $owner)
  mode=$(echo $mode)
  said=$(echo $said)
  [ -z "$owner" ] && continue
  target=$WORK/shared/scene.raw
  rm -f "$WORK"/shared/*
  echo "old contents" >"$target"
  chown "$owner" "$target"
  chmod "$mode" "$target"
  as_saver wine "$WORK/bin/qnconvert.exe" QNRAW "Z:$WORK/triangle.raw" QNRAW "Z:$target" \
    >"$WORK/log" 2>&1 </dev/null
  status=$?
  kept=$(stat -c %u:%g:%a "$target")
  left=$(ls -A "$WORK/shared" | tr '\n' ' ')
  if [ "$said" = "-" ]; then
    if [ $status -ne 0 ] || [ "$kept" != "$owner:$mode" ] || [ "$(cat "$target")" = "old contents" ] ||
       [ "$left" != "scene.raw " ]; then
      echo "FAIL $name: status $status, file $kept (was $owner:$mode), folder: $left; $(tr '\n' ' ' <"$WORK/log")"
      failures=$((failures + 1))
      continue
    fi
  elif [ $status -ne 1 ] || ! tr -d '\r' <"$WORK/log" | grep -qF "$said" || [ "$kept" != "$owner:$mode" ] ||
       [ "$(cat "$target")" != "old contents" ] || [ "$left" != "scene.raw " ]; then
    echo "FAIL $name: status $status, file $kept (was $owner:$mode), folder: $left; $(tr '\n' ' ' <"$WORK/log")"
    failures=$((failures + 1))
    continue
  fi
  echo "ok   $name: $kept $said"
done <<'CASES'
another user's file the group may write      | 4242:4300 | 660 | -
the saver's own file in the shared group     | 4243:4300 | 640 | -
another user's file the group may only read  | 4242:4300 | 640 | this user may not both read and write it
another user's file the group may only write | 4242:4300 | 620 | this user may not both read and write it
CASES
[ $failures -eq 0 ]
