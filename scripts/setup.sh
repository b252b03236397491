#!/usr/bin/env bash
# Installs the Debian packages that building and testing Wayrune needs: the application's
# (scripts/setup-app.sh) and the tests'. CI runs it on a fresh machine.
# Safe to run again: apt only installs what is missing.
set -euo pipefail
source "$(dirname "$0")/setup-app.sh"

test_packages=(
  git libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # The desktop tests: a virtual X server, a session bus, a window manager, fixtures.
  xvfb xauth x11-utils dbus-daemon dbus-bin openbox zenity fonts-wqy-microhei
  imagemagick sqlite3 gir1.2-gtk-4.0 gir1.2-gtk-3.0 python3-gi
  # The desktop portal, as a user's desktop has it: GTK asks it for settings and Chromium
  # shows its file chooser through it.
  xdg-desktop-portal xdg-desktop-portal-gtk
  # The packaging check of the AppStream metadata.
  appstream
  # The browsers the desktop tests read sites from.
  firefox-esr chromium
)

install_missing "${app_packages[@]}" "${test_packages[@]}"
