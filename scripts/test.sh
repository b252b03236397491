#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything with the sanitizers on and runs
# the whole test suite: the unit tests (no display needed), then the desktop tests
# against real dialogs in a virtual X session. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci -LE desktop
bash scripts/desktop-test.sh build/ci
