#!/usr/bin/env bash
# Installs what `make package` needs beyond the build: dpkg-shlibdeps for
# the dependencies, fakeroot for the files' owners, lintian for the checks.
set -euo pipefail
source "$(dirname "$0")/apt-packages.sh"
install_missing_packages install-package-deps dpkg-dev fakeroot lintian
