#!/usr/bin/env bash
# Endurance: runs the built program against real dialogs, one after another, in a private
# test session (scripts/desktop-test.sh), and samples it as it goes (scripts/soak.py says
# what). Ends non-zero when the program crashes or a sanitizer reports anything.
#   scripts/soak.sh [build folder] [dialogs]        (build/ci and 2000 unless given)
# The program's log is left in the build folder as soak.log.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/ci}" && pwd)
dialogs=${2:-2000}
# The Qt dialog comes with the tests; a build without them (the optimised `app` preset)
# borrows the one of build/ci.
qt=$build/Tests/Desktop/wayrune-qt-file-dialog
[ -x "$qt" ] || qt=$PWD/build/ci/Tests/Desktop/wayrune-qt-file-dialog
for program in "$build/wayrune" "$qt"; do
  [ -x "$program" ] || { echo "soak: $program is not built" >&2; exit 1; }
done
# Each dialog takes a few seconds at most; the session ends at this limit.
export WAYRUNE_DESKTOP_TIMEOUT=$(( dialogs * 8 + 600 ))
exec bash scripts/desktop-test.sh --run /usr/bin/python3 "$PWD/scripts/soak.py" \
  --program "$build/wayrune" --qt "$qt" \
  --gtk4 "$PWD/Tests/Desktop/gtk4-file-dialog.py" --dialogs "$dialogs" \
  --log "$build/soak.log" ${SOAK_IDLE:+--idle "$SOAK_IDLE"} ${SOAK_EVERY:+--every "$SOAK_EVERY"}
