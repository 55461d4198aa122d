#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Quick when they
# are all present already; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev qt6-translations-l10n
  qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  googletest libgtest-dev
  clang-14 libclang-rt-14-dev
  fp-utils-3.2.2
  help2man dpkg-dev desktop-file-utils
  clang-format
  xvfb xauth
  fonts-dejavu-core poppler-utils
  ser2net xdotool x11-apps netpbm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
