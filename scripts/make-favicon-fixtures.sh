#!/usr/bin/env bash
# Writes the favicon databases the settings tests read, with the browsers themselves:
# Debian's chromium and firefox-esr, headless, each in a fresh profile, visit two pages of
# a server on 127.0.0.1 and are then closed. One page links its icon (a blue 32 px PNG,
# on "localhost"); the other links none, so the browsers fetch the site's /favicon.ico (a
# red ICO of 16 and 32 px, on "127.0.0.1"). The databases are made self-contained
# (checkpointed, vacuumed) and copied to Tests/SettingsUITests/Favicons/Browsers/.
#
#   scripts/make-favicon-fixtures.sh            # both browsers
#   scripts/make-favicon-fixtures.sh firefox    # one
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
out="$repo/Tests/SettingsUITests/Favicons/Browsers"
work="$(mktemp -d)"
server_pid=""
browser_pid=""
cleanup() {
  [ -n "$browser_pid" ] && kill "$browser_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

site="$work/site"
mkdir -p "$site" "$out"
convert -size 32x32 xc:'#1E5BD8' "$site/linked.png"
convert -size 16x16 xc:'#D8281E' "$work/red16.png"
convert -size 32x32 xc:'#D8281E' "$work/red32.png"
convert "$work/red16.png" "$work/red32.png" "$site/favicon.ico"
cat >"$site/linked.html" <<'HTML'
<!doctype html><html><head><title>Linked</title>
<link rel="icon" type="image/png" href="/linked.png"></head><body>linked</body></html>
HTML
cat >"$site/plain.html" <<'HTML'
<!doctype html><html><head><title>Plain</title></head><body>plain</body></html>
HTML

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/plain.html" >/dev/null && break
  sleep 0.1
done

pages=("http://localhost:$port/linked.html" "http://127.0.0.1:$port/plain.html")

# Polls `query` on a copy of `db` (the browser holds the original) until it answers
# something other than 0, or 60 s pass.
wait_for() {
  local db="$1" query="$2"
  for _ in $(seq 120); do
    if [ -f "$db" ]; then
      rm -rf "$work/probe" && mkdir "$work/probe"
      cp "$db" "$work/probe/db"
      [ -f "$db-wal" ] && cp "$db-wal" "$work/probe/db-wal"
      local answer
      answer="$(sqlite3 "$work/probe/db" "$query" 2>/dev/null || echo 0)"
      [ "${answer:-0}" != "0" ] && return 0
    fi
    sleep 0.5
  done
  echo "timed out waiting for $db" >&2
  return 1
}

stop_browser() {
  kill -TERM "$browser_pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$browser_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$browser_pid" 2>/dev/null || true
  wait "$browser_pid" 2>/dev/null || true
  browser_pid=""
}

# A self-contained, compact copy of a closed browser's database.
settle() {
  local from="$1" to="$2"
  rm -rf "$work/settle" && mkdir "$work/settle"
  cp "$from" "$work/settle/db"
  for suffix in -wal -journal; do
    [ -f "$from$suffix" ] && cp "$from$suffix" "$work/settle/db$suffix"
  done
  sqlite3 "$work/settle/db" "PRAGMA wal_checkpoint(TRUNCATE); VACUUM;" >/dev/null
  cp "$work/settle/db" "$to"
}

# Waits until the server has answered `count` requests for `path`.
wait_for_request() {
  local path="$1" count="$2"
  for _ in $(seq 120); do
    [ "$(grep -c "GET $path " "$work/server.log" || true)" -ge "$count" ] && return 0
    sleep 0.5
  done
  echo "timed out waiting for a request of $path" >&2
  return 1
}

# Chromium commits its favicon database some seconds after a visit: one run per page.
make_chromium() {
  local profile="$work/chromium" page icon count=0
  for page in "${pages[@]}"; do
    count=$((count + 1))
    chromium --headless=new --no-first-run --no-default-browser-check --disable-gpu \
      --no-sandbox --user-data-dir="$profile" "$page" >>"$work/chromium.log" 2>&1 &
    browser_pid=$!
    icon=/linked.png
    [ "$count" -eq 2 ] && icon=/favicon.ico
    wait_for_request "$icon" 1
    wait_for "$profile/Default/Favicons" "SELECT count(*) >= $count FROM icon_mapping"
    stop_browser
  done
  settle "$profile/Default/Favicons" "$out/chromium-Favicons"
}

# Firefox keeps a site's /favicon.ico as a root icon linked to no page.
make_firefox() {
  local profile="$work/firefox" page
  mkdir -p "$profile"
  for page in "${pages[@]}"; do
    local origin="${page%/*}"
    firefox-esr --headless --no-remote --profile "$profile" "$page" \
      >>"$work/firefox.log" 2>&1 &
    browser_pid=$!
    wait_for "$profile/favicons.sqlite" \
      "SELECT count(*) FROM moz_icons WHERE icon_url LIKE '$origin/%' AND data IS NOT NULL"
    sleep 2
    stop_browser
  done
  wait_for "$profile/favicons.sqlite" "SELECT count(*) >= 2 FROM moz_icons WHERE icon_url LIKE '%:$port/%'"
  settle "$profile/favicons.sqlite" "$out/firefox-favicons.sqlite"
}

targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(chromium firefox)
for target in "${targets[@]}"; do
  "make_$target"
done
ls -l "$out"
