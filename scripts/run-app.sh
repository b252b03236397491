#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset app
cmake --build --preset app
app=build/app/Sources/WayruneApp/wayrune
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Everything is built; the application itself is not part of this build yet."
