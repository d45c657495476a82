#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  libsdl2-dev libboost-serialization-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libvorbis-dev libogg-dev libmpg123-dev
  libmp3lame-dev  # MP3 fixtures and sample music only: the program itself only decodes
  libgl1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev libpugixml-dev
  libx11-dev  # the platform takes Xlib's error handlers; the X server tests query windows
  libxtst-dev  # the X server tests' real pointer events
  xvfb xfonts-base  # end-to-end runs on a real X server; SDL's message box needs a font
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
