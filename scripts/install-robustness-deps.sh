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

source "$(dirname "$0")/apt-packages.sh"
install_missing_packages install-robustness-deps "${packages[@]}"
