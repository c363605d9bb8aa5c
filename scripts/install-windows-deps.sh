#!/usr/bin/env bash
# Installs the Debian packages of the Windows cross build: the MinGW-w64
# compiler with POSIX threads (the win32-threads one lacks std::mutex) and
# Wine, which runs the cross-built tests. Idempotent: nothing is fetched when
# everything is there.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-x86-64-posix
  wine wine64
  googletest
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi

if ((${#missing[@]} > 0)); then
  echo "install-windows-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # Without the recommended fonts, sound and graphics libraries: the tests
  # run console programs only.
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
