#!/usr/bin/env bash
# `make install DESTDIR=...` writes exactly the expected files, and `make
# uninstall` takes every one of them away again. Usage:
# check-install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

make -s -C "$source_dir" install BUILD_DIR="$build_dir" PREFIX="$prefix" DESTDIR="$staging" >/dev/null
diff -u "$source_dir/packaging/installed-files.txt" \
  <(cd "$staging$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
# Each program answers --version from where it was installed.
for program in lorvane lorvane-convert lorvane-web; do
  answer=$(env -u DISPLAY "$staging$prefix/bin/$program" --version)
  [[ $answer == "$program 1.5.0.7" ]] || { echo "$program --version: $answer" >&2; exit 1; }
done

make -s -C "$source_dir" uninstall BUILD_DIR="$build_dir" PREFIX="$prefix" DESTDIR="$staging" >/dev/null
left=$(find "$staging" -type f -o -type l)
[[ -z $left ]] || { echo "left after uninstall: $left" >&2; exit 1; }
[[ ! -e $staging$prefix/share/lorvane && ! -e $staging$prefix/share/doc/lorvane ]] ||
  { echo "Lorvane's own folders were left" >&2; exit 1; }
echo "check-install: installed and uninstalled the expected files"
