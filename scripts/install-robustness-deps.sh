#!/usr/bin/env bash
# Installs the Debian packages that the robustness checks need on top of
# install-deps.sh: clang with its libFuzzer and sanitizer runtimes for
# `make fuzz`, GDAL's ogrinfo for reading documents back independently.
# Idempotent: packages already present are skipped.
set -euo pipefail

packages=(
  clang
  libclang-rt-14-dev
  gdal-bin
  libxml2-dev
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
  echo "install-robustness-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
