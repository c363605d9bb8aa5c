#!/usr/bin/env bash
# Makes the private Wine prefix in which the Windows tests run, and maps in it
# one drive of every kind that output placement tells apart, each backed by a
# plain folder beside the prefix:
#   N: network drive, D: CD-ROM, R: RAM disk, F: removable drive,
#   \\lorvane-server\share a network share.
# (tests/windows/WineTestDrives.h names the same drives.) Idempotent.
#
# Usage: prepare-wine-prefix.sh PREFIX   (an absolute path; WINE* variables
# other than WINEPREFIX are taken from the environment)
set -euo pipefail
prefix=${1:?usage: prepare-wine-prefix.sh PREFIX}
export WINEPREFIX=$prefix
storage=$prefix-storage
stamp=$prefix/.lorvane-test-drives

if [[ -f $stamp ]]; then
  exit 0
fi

mkdir -p "$prefix"
log=$prefix-setup.log
if ! wine wineboot --init >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

declare -A drive_types=([n]=network [d]=cdrom [r]=ramdisk [f]=floppy)
registry_file=$prefix-drives.reg
{
  echo 'Windows Registry Editor Version 5.00'
  echo
  echo '[HKEY_LOCAL_MACHINE\Software\Wine\Drives]'
  for letter in "${!drive_types[@]}"; do
    mkdir -p "$storage/$letter"
    ln -sfn "$storage/$letter" "$prefix/dosdevices/$letter:"
    echo "\"$letter:\"=\"${drive_types[$letter]}\""
  done
} >"$registry_file"
mkdir -p "$storage/share" "$prefix/dosdevices/unc/lorvane-server"
ln -sfn "$storage/share" "$prefix/dosdevices/unc/lorvane-server/share"

# Wine shows the build machine's root folder as the drive Z:.
if ! wine regedit /S "Z:${registry_file//\//\\}" >>"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
# The mount manager reads the drive types when the prefix starts: let this
# session of it end, so that the tests start a fresh one.
wineserver -w
touch "$stamp"
