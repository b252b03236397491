#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything with the sanitizers on and runs
# the whole test suite. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
