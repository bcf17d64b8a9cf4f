#!/usr/bin/env bash
# Installs what building and testing need (Debian packages), when missing.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev)
# quorbit-sim reads dictionary JSON and the document generator writes JSON with
# nlohmann-json; the documents test reads the reference pages with libxml2.
packages+=(nlohmann-json3-dev libxml2-dev)
# quorbit-sim compresses the images of its pictures with zlib, natively and
# in the Windows build.
packages+=(zlib1g-dev libz-mingw-w64-dev)
# The picture tests read quorbit-sim's SVG files with libxml2, render them in
# headless Chromium (reading its screenshots with libpng) and with librsvg.
packages+=(chromium libpng-dev librsvg2-bin)
# clang and its runtime libraries build the fuzz targets (libFuzzer).
packages+=(clang libclang-rt-dev)
# The second native compiler (preset clang) and the Windows build (preset
# windows): MinGW-w64's posix-thread C++ compiler and binutils (objdump), Wine
# to run the tests, and GoogleTest's source to build it for Windows.
packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
