#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the application and starts it in the tray.
# Arguments are passed on to the application (for example: --open-settings rules).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset app
cmake --build --preset app --target wayrune
app=build/app/wayrune
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Wayrune is built ($app), but it is a tray application and needs a desktop session:"
  echo "no X11 or Wayland display was found (DISPLAY and WAYLAND_DISPLAY are not set)."
  echo "Run this script from a graphical session, or try it on a virtual display:"
  echo "    xvfb-run -a $app"
  exit 1
fi
exec "$app" "$@"
