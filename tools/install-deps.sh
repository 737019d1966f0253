#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libsodium-dev nlohmann-json3-dev libsecret-1-dev libcurl4-openssl-dev
  libbrotli-dev libx11-dev libxtst-dev libgtest-dev googletest
  libarchive-dev libssl-dev openssl minisign
  xvfb xauth dbus dbus-x11 at-spi2-core xdotool
  libicu-dev gnome-keyring libsecret-tools webkit2gtk-driver python3-gi
  chromium fonts-noto-color-emoji
)
# The web client's build and tests need Node.js and npm; a machine that has a node of its own keeps it.
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_prefix=()
[ "$(id -u)" -eq 0 ] || sudo_prefix=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_prefix[@]}" apt-get update -qq
"${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
