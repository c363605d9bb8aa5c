#!/usr/bin/env bash
# Tells the desktop about what an install or uninstall changed: the menu's
# file types, the MIME database and the icon cache. Only for an install into
# the system itself (an empty DESTDIR); a packager's staging folder is left
# alone, the package manager's triggers do it there. Usage:
# update-desktop-caches.sh [DESTDIR] [PREFIX]
set -uo pipefail
destdir=${1:-}
prefix=${2:-/usr/local}
[[ -z $destdir ]] || exit 0
share=$prefix/share
if command -v update-desktop-database >/dev/null && [[ -d $share/applications ]]; then
  update-desktop-database -q "$share/applications" || true
fi
if command -v update-mime-database >/dev/null && [[ -d $share/mime ]]; then
  update-mime-database "$share/mime" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [[ -f $share/icons/hicolor/index.theme ]]; then
  gtk-update-icon-cache -q -t "$share/icons/hicolor" || true
fi
exit 0
