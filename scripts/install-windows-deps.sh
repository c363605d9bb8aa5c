#!/usr/bin/env bash
# Installs the Debian packages of the Windows cross build: the MinGW-w64
# compiler with POSIX threads (the win32-threads one lacks std::mutex) and
# Wine, which runs the cross-built tests (the window's on Xvfb), zlib for
# MinGW, and NSIS for the installer.
# Idempotent: nothing is fetched when
# everything is there.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-x86-64-posix
  # zlib for the KMZ archives, built for MinGW.
  libz-mingw-w64-dev
  wine wine64
  # The window's tests run it on a virtual display.
  xvfb xauth
  googletest
  nsis
)

source "$(dirname "$0")/apt-packages.sh"
install_missing_packages install-windows-deps "${packages[@]}"
