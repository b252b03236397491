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
  # Real panels for the program's tray icon: an XEmbed tray, and a host of status
  # notifier items with its watcher.
  trayer haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils
  # The packaging check of the AppStream metadata.
  appstream
  # The browsers the desktop tests read sites from.
  firefox-esr chromium
  # A decimal-comma locale for the settings tests' second run.
  locales
)

install_missing "${app_packages[@]}" "${test_packages[@]}"

# The settings tests run once under de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi
