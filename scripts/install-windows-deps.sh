#!/usr/bin/env bash
# Installs the Debian packages of the Windows cross build: the MinGW-w64
# compiler with POSIX threads (the win32-threads one lacks std::mutex) and
# Wine, which runs the cross-built tests, and NSIS for the installer.
# Idempotent: nothing is fetched when
# everything is there.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-x86-64-posix
  wine wine64
  googletest
  nsis
)

source "$(dirname "$0")/apt-packages.sh"
install_missing_packages install-windows-deps "${packages[@]}"
