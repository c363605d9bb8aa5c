#!/usr/bin/env bash
# Removes what the last install wrote, file by file from CMake's list of
# them, and the folders of Lorvane's own (share/lorvane, share/doc/lorvane)
# once empty; shared folders such as share/applications stay.
# The list names the files without DESTDIR, which is taken from the
# environment as for the install. Usage: uninstall.sh BUILD_DIR/install_manifest.txt
set -euo pipefail
manifest=${1:?usage: uninstall.sh BUILD_DIR/install_manifest.txt}
if [[ ! -f $manifest ]]; then
  echo "uninstall: $manifest does not exist: nothing was installed from this build" >&2
  exit 1
fi
destdir=${DESTDIR:-}
folders=()
# The list's last line has no line end.
while IFS= read -r file || [[ -n $file ]]; do
  [[ -n $file ]] || continue
  rm -f -- "$destdir$file"
  folders+=("$(dirname -- "$destdir$file")")
done <"$manifest"
while IFS= read -r folder; do
  # Up from each folder as long as it is one of Lorvane's own.
  while [[ $folder == */lorvane || $folder == */lorvane/* ]]; do
    rmdir -- "$folder" 2>/dev/null || break
    folder=$(dirname -- "$folder")
  done
done < <(printf '%s\n' "${folders[@]}" | sort -u -r)
rm -f -- "$manifest"
