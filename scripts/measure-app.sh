#!/usr/bin/env bash
# Measures the built application (the optimised `app` preset unless a program is given):
# the time from starting the process to its status item being set up, and the processor
# time it uses while idle over 30 seconds. Runs on Qt's offscreen platform with private
# data, configuration and runtime folders, so it touches nothing of the user's.
#   scripts/measure-app.sh [program] [idle seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/wayrune}
idle=${2:-30}
if [ ! -x "$program" ]; then
  cmake --preset app >/dev/null
  cmake --build --preset app --target wayrune
fi

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/config" "$home/run"
chmod 700 "$home/run"
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=offscreen

# The status item step ends with its line on standard error (no tray here).
start=$(date +%s%N)
"$program" 2>"$home/stderr" &
pid=$!
until grep -q "no system tray" "$home/stderr" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$home/stderr"; exit 1; }
  sleep 0.002
done
ready=$(date +%s%N)
echo "start to status item: $(( (ready - start) / 1000000 )) ms (target < 300 ms)"

# Idle: let the launch tasks settle, then count the process's user and system time.
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$idle"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$(( after - before )) -v hz="$hz" -v s="$idle" \
  'BEGIN { printf "idle processor time over %d s: %.3f %% of one core (target < 0.1 %%)\n", s, 100 * t / hz / s }'

kill -TERM "$pid"
wait "$pid"
echo "ended on SIGTERM with status $?"
