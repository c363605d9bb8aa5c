#!/usr/bin/env bash
# Builds the Windows installer around the cross-built lorvane.exe and
# lorvane-convert.exe, then tries it under Wine the way users' silent
# installs would: for all users and for the current user, each time the
# installer with /S, the files, the Start-menu entry, the log file types and
# the entry in the list of programs in place, a conversion of the sample by
# the installed program, the uninstaller with /S, and then nothing of it
# left but the user's stored options (which /RemoveOptions removes too).
# Usage: make-windows-package.sh WINDOWS_BUILD_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
jobs=${2:-2}
version=$(sed -n 's/^project(Lorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLORVANE_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$build" -j "$jobs" --target lorvane lorvane-convert -- --no-print-directory
installer="$(realpath "$build")/lorvane-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DWINDOW="$(realpath "$build")/bin/lorvane.exe" \
  -DCONVERTER="$(realpath "$build")/bin/lorvane-convert.exe" \
  -DICON="$PWD/app-windows/resources/lorvane.ico" \
  -DREADME="$PWD/README.md" -DOUTFILE="$installer" packaging/windows/lorvane.nsi
echo "make-windows-package: $installer"

# Under Wine, in a prefix of its own that the test starts from scratch. No
# menu files are written into this machine's home.
export WINEPREFIX=$(realpath "$build")/wine-installer
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
w() { timeout 120 wine "$@" </dev/null; }
w cmd /c exit >/dev/null 2>&1
fail() { echo "make-windows-package: $*" >&2; exit 1; }
has_key() { w reg query "$1" >/dev/null 2>&1; }
# The value NAME of KEY ("" for its default value).
value_of() {
  local name=$2 selector=(/v "$2")
  if [[ -z $name ]]; then
    name='(Default)'
    selector=(/ve)
  fi
  w reg query "$1" "${selector[@]}" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$name *REG_[A-Z_]* *//p"
}
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvane'
options_key='HKCU\Software\Kestrow\Lorvane'

# Waits until the uninstaller, which runs on from a copy of itself, has
# removed `folder`.
wait_until_gone() {
  for _ in $(seq 1 150); do
    [[ -e $1 ]] || break
    sleep 0.2
  done
  wineserver -w
}

# try MODE ROOT FOLDER MENU: installs with /MODE, checks what ROOT (HKLM or
# HKCU) and FOLDER hold, converts, uninstalls and checks that it is gone.
try() {
  local mode=$1 root=$2 folder=$3 menu=$4
  w "$installer" /S "/$mode"
  wineserver -w
  for file in lorvane.exe lorvane-convert.exe lorvane.ico README.md uninstall.exe; do
    [[ -f $folder/$file ]] || fail "$mode: the installer did not put $file in $folder"
  done
  [[ -f $menu/Lorvane.lnk ]] || fail "$mode: no Start-menu entry in $menu"
  [[ $(value_of "$root\\$uninstall_key" DisplayVersion) == "$version" ]] ||
    fail "$mode: no entry with version $version in the list of programs ($root)"
  [[ $(value_of "$root\\Software\\Classes\\.nmea" '') == Lorvane.NmeaLog ]] ||
    fail "$mode: .nmea files are not Lorvane's ($root)"
  value_of "$root\\Software\\Classes\\Lorvane.NmeaLog\\shell\\open\\command" '' |
    grep -q 'lorvane.exe" "%1"' || fail "$mode: .nmea files do not open with lorvane.exe"
  has_key "$root\\Software\\Classes\\.log\\OpenWithProgids" ||
    fail "$mode: navigation logs are not offered to Lorvane"
  if has_key "$root\\Software\\Classes\\.kml"; then
    fail "$mode: the installer touched the .kml file type"
  fi

  local work
  work=$(mktemp -d)
  cp examples/sample.nmea "$work/"
  (cd "$work" && w "$folder/lorvane-convert.exe" --defaults sample.nmea) >"$work/out.txt"
  grep -q $'sample.nmea.kml\t600' "$work/out.txt" || fail "$mode: the installed program did not convert the sample"
  [[ -s $work/sample.nmea.kml ]] || fail "$mode: the installed program wrote no document"
  rm -rf "$work"

  # The user's options stay behind an uninstall.
  w reg add "$options_key" /v IconInfo_Time /t REG_DWORD /d 0 /f >/dev/null 2>&1
  w "$folder/uninstall.exe" /S
  wait_until_gone "$folder"
  [[ ! -e $folder ]] || fail "$mode: the uninstaller left $(find "$folder" | tr '\n' ' ')"
  [[ ! -e $menu/Lorvane.lnk ]] || fail "$mode: the uninstaller left the Start-menu entry"
  if has_key "$root\\$uninstall_key"; then fail "$mode: the uninstaller left its entry in the list"; fi
  if has_key "$root\\Software\\Classes\\Lorvane.NmeaLog"; then fail "$mode: the uninstaller left the .nmea type"; fi
  [[ $(value_of "$root\\Software\\Classes\\.nmea" '') != Lorvane.NmeaLog ]] ||
    fail "$mode: .nmea files still name Lorvane"
  has_key "$options_key" || fail "$mode: the uninstaller removed the user's options unasked"
  echo "make-windows-package: $mode: installed, converted the sample and uninstalled silently"
}

drive_c="$WINEPREFIX/drive_c"
try AllUsers HKLM "$drive_c/Program Files/Lorvane" \
  "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
user_folder=$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
try CurrentUser HKCU "$user_folder/AppData/Local/Programs/Lorvane" \
  "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"

# Asked to, the uninstaller removes the options too.
w "$installer" /S /CurrentUser
wineserver -w
w "$user_folder/AppData/Local/Programs/Lorvane/uninstall.exe" /S /RemoveOptions
wait_until_gone "$user_folder/AppData/Local/Programs/Lorvane"
if has_key "$options_key"; then fail "/RemoveOptions left the options"; fi
echo "make-windows-package: the uninstaller removes the options when asked"
