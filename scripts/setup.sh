#!/usr/bin/env bash
# Installs the Debian packages that building and testing Wayrune needs.
# Safe to run again: apt only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev nlohmann-json3-dev libicu-dev libssl-dev libcurl4-openssl-dev
  libplist-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # The user interface: Qt Widgets, SVG icon themes, an icon theme and CJK glyphs.
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins adwaita-icon-theme fonts-noto-cjk
  # The Linux desktop layer: accessibility bus, X11 input and window properties, OCR.
  libatspi2.0-dev libxtst-dev libxi-dev libx11-dev libxcb1-dev libtesseract-dev libleptonica-dev
  tesseract-ocr-eng tesseract-ocr-chi-sim tesseract-ocr-chi-tra
  # The desktop tests: a virtual X server, a session bus, a window manager, fixtures.
  at-spi2-core xvfb xauth x11-utils dbus-daemon dbus-bin openbox zenity fonts-wqy-microhei
  imagemagick sqlite3 gir1.2-gtk-4.0 gir1.2-gtk-3.0 python3-gi
  # The desktop portal, as a user's desktop has it: GTK asks it for settings and Chromium
  # shows its file chooser through it.
  xdg-desktop-portal xdg-desktop-portal-gtk
  # The browsers the desktop tests read sites from.
  firefox-esr chromium
  # A decimal-comma locale for the settings tests' second run.
  locales
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The settings tests run once under de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi
