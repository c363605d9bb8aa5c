#!/usr/bin/env bash
# Installs what the benchmarks need beyond the build: Debian's gpsbabel as
# the reference converter, GNU time for peak memory, a virtual display for
# timing the window, and wrk, curl and nginx (the site's yardstick) for the
# web site. The benchmark starts nginx on a port of its own; the package's
# own service is not used.
# Idempotent: nothing is fetched when all are there. Only `make bench` calls
# it; the build and `make test` never need these packages.
set -euo pipefail

packages=(gpsbabel time xvfb xauth wrk curl nginx)

source "$(dirname "$0")/../scripts/apt-packages.sh"
install_missing_packages install-bench-deps "${packages[@]}"
