#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's packages.
# Idempotent: only packages that are missing are installed, after one apt-get update.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config git
  mold  # links the many test programs several times faster than ld
  python3  # runs engine/tools/GenerateParameterTable.py
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  lame  # encodes the MP3 fixture of the preset-preview tests
  # JUCE (carries the VST3 SDK subset) and what its modules link
  juce-modules-source libfreetype-dev libx11-dev libxtst-dev python3-fontforge libpng-dev libjpeg-dev libflac-dev libvorbis-dev
  libgl1-mesa-dev
  libcurl4-gnutls-dev  # JUCE's URL streams (preset previews over http and https)
  # Boost
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  libboost-date-time-dev libboost-thread-dev
  # other libraries
  libpoco-dev libssl-dev openssl nlohmann-json3-dev librapidxml-dev libutfcpp-dev libmsgpack-cxx-dev
  libhunspell-dev hunspell-en-us zlib1g-dev libsqlite3-dev libsndfile1-dev fst-dev libasound2-dev
  libhwy-dev  # the engine's vector kernels (headers only)
  libkissfft-dev  # the spectrum display's FFT
  # headless GUI tests
  xvfb xauth libgl1-mesa-dri
  ardour  # its headless session tool (ardour7-lua) hosts the bundle in a test
  locales-all  # a comma-decimal locale for the number-format tests
  # free fonts the bundle ships as the product's fonts (and the tests load)
  fonts-dejavu-core fonts-font-awesome fonts-inter
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
