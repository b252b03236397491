#!/usr/bin/env bash
# Sets up a fresh Debian machine for the application alone, builds the program and starts
# it in the tray. Arguments are passed on to the application (for example:
# --open-settings rules).
set -euo pipefail
cd "$(dirname "$0")/.."
app=build/app/wayrune
# A tray application needs a desktop session: say so before installing or building.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Wayrune is a tray application and needs a desktop session, but no X11 or Wayland"
  echo "display was found (DISPLAY and WAYLAND_DISPLAY are not set). Run this script from a"
  echo "graphical session, or build it here with"
  echo "    bash scripts/setup-app.sh && cmake --preset app && cmake --build --preset app --target wayrune"
  echo "and try it on a virtual display with: xvfb-run -a $app"
  exit 1
fi
bash scripts/setup-app.sh
if [ ! -x "$app" ]; then
  echo "Building Wayrune (about 300 source files): the first build takes about a quarter of"
  echo "an hour, less on an idle machine; later runs rebuild only what changed."
fi
cmake --preset app
cmake --build --preset app --target wayrune
exec "$app" "$@"
