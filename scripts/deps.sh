#!/usr/bin/env bash
# Installs the Debian packages Quarnet builds, runs and tests with (only what is missing).
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-liberation2
  libjpeg62-turbo-dev zlib1g-dev libminizip-dev
  libgtest-dev libgmock-dev libbenchmark-dev libosmesa6-dev clang
  lintian desktop-file-utils appstream
  xvfb xauth xdotool x11-utils imagemagick)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
