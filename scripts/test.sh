#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything with the sanitizers on and runs
# the whole test suite: the unit tests (no display needed), then the desktop tests
# against real dialogs in a virtual X session, with the desktop portal and, for the file
# dialogs, without it. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci -LE desktop
bash scripts/desktop-test.sh build/ci
# The file dialogs once more on a desktop without the portal, where Chromium shows its own.
bash scripts/desktop-test.sh --without-portal --label desktop build/ci -R '^Desktop(Dialog|Jump|Gtk4|Chromium)Test'
