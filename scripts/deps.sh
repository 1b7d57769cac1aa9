#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Glimmerine needs and that are missing.
#   deps.sh          what building and running the program needs
#   deps.sh --test   the same, plus what the tests need (the package test's checkers among them)
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libxlsxwriter-dev libicu-dev libsqlite3-dev zlib1g-dev
  libimage-exiftool-perl fonts-liberation qt6-image-formats-plugins
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  scdoc librsvg2-bin
  dpkg-dev file
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(ccache googletest libgtest-dev xvfb xauth x11-utils x11-apps netpbm unzip
    lintian desktop-file-utils appstream libxml2-utils man-db)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
