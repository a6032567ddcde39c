#!/usr/bin/env bash
# Installs the Debian packages Zontara builds and tests with. Safe to run again: packages already
# present are not fetched, and apt is only asked when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-qpa-plugins xvfb xauth xdotool openbox libx11-dev libxi-dev libfontconfig-dev
  fonts-dejavu-core
  libsqlite3-dev libasound2-dev
  jackd2 libjack-jackd2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libdw-dev libeigen3-dev
  python3 python3-numpy python3-scipy libopencv-dev python3-opencv python3-mido python3-pil python3-soundfile
  liblo-tools
  dbus-daemon libglib2.0-bin
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev libsoxr-dev ffmpeg sox
  libturbojpeg0-dev libraw1394-dev libiec61883-dev libavc1394-dev
  libfftw3-dev
  libfreeimage-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
