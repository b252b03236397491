#!/usr/bin/env bash
# Installs the Debian packages that building and running the Wayrune application needs,
# and nothing for its tests (scripts/setup.sh adds those).
# Safe to run again: apt only installs what is missing.
set -euo pipefail

app_packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libicu-dev libssl-dev libcurl4-openssl-dev libplist-dev
  # The user interface: Qt Widgets, SVG icon themes, an icon theme and CJK glyphs.
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins adwaita-icon-theme fonts-noto-cjk
  # The Linux desktop layer: accessibility bus, X11 input and window properties, OCR.
  at-spi2-core libatspi2.0-dev libxtst-dev libxi-dev libx11-dev libxcb1-dev
  libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr-chi-sim tesseract-ocr-chi-tra
)

# Installs the packages named as arguments that are not installed yet.
install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# Run directly, it installs the application's packages; sourced, it only defines them.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  install_missing "${app_packages[@]}"
fi
