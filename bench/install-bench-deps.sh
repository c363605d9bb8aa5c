#!/usr/bin/env bash
# Installs what the whole-run benchmark needs beyond the build: Debian's
# gpsbabel as the reference converter, GNU time for peak memory, and a
# virtual display for timing the window.
# Idempotent: nothing is fetched when both are there. Only `make bench` calls
# it; the build and `make test` never need these packages.
set -euo pipefail

packages=(gpsbabel time xvfb xauth)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi
echo "install-bench-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
