#!/usr/bin/env bash
# Installs what the whole-run benchmark needs beyond the build: Debian's
# gpsbabel as the reference converter, GNU time for peak memory, and a
# virtual display for timing the window.
# Idempotent: nothing is fetched when both are there. Only `make bench` calls
# it; the build and `make test` never need these packages.
set -euo pipefail

packages=(gpsbabel time xvfb xauth)

source "$(dirname "$0")/../scripts/apt-packages.sh"
install_missing_packages install-bench-deps "${packages[@]}"
