#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the window need.
# Idempotent: packages already present are skipped, and nothing is fetched
# when everything is there.
set -euo pipefail

packages=(
  locales
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libxml2-utils
  # KMZ archives: zlib compresses them; the tests read them back with
  # Info-ZIP's unzip and Python's zipfile.
  zlib1g-dev unzip python3
  # Independent readers of the documents: GDAL's KML drivers, and gpsbabel,
  # which reads the time stamps and the track with time back.
  gdal-bin gpsbabel
  # The window: wxWidgets on GTK, a metric match for its Arial font, and
  # xdg-open, without which opening a document silently does nothing.
  libwxgtk3.2-dev fonts-dejavu-core fonts-liberation xdg-utils
  # The window's tests run it on a virtual display and type into it.
  xvfb xauth xdotool
  # The web site: its HTTP library (Boost's header-only Asio and Beast), its
  # drawing library and zlib for its pictures; the page's test loads it in a
  # real browser.
  libboost1.81-dev libcairo2-dev zlib1g-dev chromium
  # The desktop integration is checked with the distributions' own tools
  # (xdg-mime asks File::MimeInfo for a file's type); systemd-socket-activate
  # tries the site's socket activation.
  desktop-file-utils appstream shared-mime-info libfile-mimeinfo-perl mandoc systemd
)

source "$(dirname "$0")/apt-packages.sh"
install_missing_packages install-deps "${packages[@]}"

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi

# A locale whose decimal separator is a comma, so that the tests of
# regional number formats run instead of skipping.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
