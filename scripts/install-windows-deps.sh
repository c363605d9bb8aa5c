#!/usr/bin/env bash
# Installs the Debian packages of the Windows cross build: the MinGW-w64
# compiler with POSIX threads (the win32-threads one lacks std::mutex) and
# Wine, which runs the cross-built tests (the window's on Xvfb), with fonts
# for its GDI+, zlib for MinGW, and NSIS for the installer.
# Idempotent: nothing is fetched when
# everything is there.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-x86-64-posix
  # zlib for the KMZ archives, built for MinGW.
  libz-mingw-w64-dev
  wine wine64
  # Wine's GDI+ finds faces through fontconfig, and a fresh prefix has no
  # Arial, no Tahoma and no generic sans-serif: the sky plot's texts are
  # written in Liberation Sans, else DejaVu Sans, or not at all.
  fonts-liberation fonts-dejavu-core
  # The window's tests run it on a virtual display.
  xvfb xauth
  googletest
  nsis
)

source "$(dirname "$0")/apt-packages.sh"
install_missing_packages install-windows-deps "${packages[@]}"
