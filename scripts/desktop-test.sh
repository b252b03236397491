#!/usr/bin/env bash
# Runs the desktop tests (ctest label "desktop") against real dialogs: a virtual X server,
# a private D-Bus session, the accessibility bus with IsEnabled set before any fixture
# starts, and openbox as the EWMH window manager. HOME and the XDG folders point into a
# per-run folder, so nothing of the user's session is read or written.
#
#   scripts/desktop-test.sh [build folder [ctest arguments...]]
#                                                   run the desktop tests there (build/ci),
#                                                   then the program suite (label "program")
#   scripts/desktop-test.sh --label <label> [build folder [ctest arguments...]]
#                                                   run only the tests of that label
#   scripts/desktop-test.sh --run <command...>      run a command inside such a session
#   scripts/desktop-test.sh --without-portal ...    either, on a session bus that cannot
#                                                   start the desktop portal
#
# A desktop has the portal (xdg-desktop-portal, xdg-desktop-portal-gtk) when it is
# installed: GTK asks it for its settings and Chromium shows its file chooser through it.
# Without it, Chromium shows a GTK dialog of its own; both arrangements are tested.
#
# The program suite's tests carry both labels, "desktop" (so unit runs leave them out) and
# "program"; they start the built program itself and take longer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" = "--inner" ]; then
  shift
  pids=()
  cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
  }
  trap cleanup EXIT
  launcher=$(dpkg -L at-spi2-core | grep -m1 '/at-spi-bus-launcher$')
  "$launcher" --launch-immediately &
  pids+=($!)
  ready=0
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null 2>&1; then ready=1; break; fi
    sleep 0.05
  done
  [ "$ready" = 1 ] || { echo "desktop-test: the accessibility bus did not start" >&2; exit 1; }
  # Synchronously, so toolkits started from here on register their trees.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  # Without the window manager there is no EWMH and every test would fail for an unclear
  # reason; a loaded machine can take seconds to start it.
  ready=0
  for _ in $(seq 400); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      ready=1; break
    fi
    sleep 0.05
  done
  [ "$ready" = 1 ] || { echo "desktop-test: the window manager (openbox) did not start" >&2; exit 1; }
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GNOME_ACCESSIBILITY=1
  export QT_QPA_PLATFORM=xcb GDK_BACKEND=x11 NO_AT_BRIDGE=
  unset NO_AT_BRIDGE
  if [ "${1:-}" = "--run" ]; then
    shift
    "$@"
  elif [ "${1:-}" = "--label" ]; then
    label=$2 build=$3
    shift 3
    ctest --test-dir "$build" -L "^$label\$" --output-on-failure --timeout 180 "$@"
  else
    build=$1
    shift
    status=0
    ctest --test-dir "$build" -L desktop -LE '^program$' --output-on-failure --timeout 60 "$@" ||
      status=$?
    ctest --test-dir "$build" -L '^program$' --output-on-failure --timeout 180 "$@" || status=$?
    exit $status
  fi
  exit $?
fi

run=$(mktemp -d "${TMPDIR:-/tmp}/wayrune-desktop.XXXXXX")
mkdir -p "$run"/{home,runtime,config,cache,data}
chmod 700 "$run/runtime"
export HOME=$run/home XDG_RUNTIME_DIR=$run/runtime XDG_CONFIG_HOME=$run/config \
  XDG_CACHE_HOME=$run/cache XDG_DATA_HOME=$run/data
unset DISPLAY DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE WAYLAND_DISPLAY XDG_SESSION_TYPE
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# glib and dbus keep one-time allocations for the life of the process.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-desktop.supp:print_suppressions=0"

bus=()
if [ "${1:-}" = "--without-portal" ]; then
  shift
  # The session bus of a desktop without the portal: every service the system installed
  # but the portal's.
  mkdir -p "$run/services"
  for service in /usr/share/dbus-1/services/*.service; do
    case $(basename "$service") in
      org.freedesktop.portal.* | org.freedesktop.impl.portal.*) ;;
      *) ln -s "$service" "$run/services/" ;;
    esac
  done
  cat >"$run/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=$run/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$run/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  bus=(--config-file="$run/session.conf")
fi

if [ "${1:-}" = "--run" ]; then
  shift
  args=(--run "$@")
elif [ "${1:-}" = "--label" ]; then
  label=$2
  shift 2
  build=${1:-build/ci}
  [ "$#" -gt 0 ] && shift
  args=(--label "$label" "$(cd "$build" && pwd)" "$@")
else
  build=${1:-build/ci}
  [ "$#" -gt 0 ] && shift
  args=("$(cd "$build" && pwd)" "$@")
fi
status=0
timeout 2400 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  dbus-run-session "${bus[@]}" -- bash "$root/scripts/desktop-test.sh" --inner "${args[@]}" ||
  status=$?
rm -rf "$run"
exit $status
