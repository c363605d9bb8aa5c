#!/usr/bin/env bash
# Checks the desktop integration files with the tools that distributions
# check them with. Usage: check-desktop-files.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
packaging=$source_dir/packaging
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$packaging/lorvane.desktop"
appstreamcli validate --no-net --pedantic "$packaging/net.kestrow.lorvane.metainfo.xml"

# The MIME types: well-formed, and taken by the MIME database without a
# complaint; a log of either kind is then known by its name and an NMEA log
# by its first lines.
xmllint --noout "$packaging/lorvane-mime.xml"
mkdir -p "$work/mime/packages"
cp "$packaging/lorvane-mime.xml" "$work/mime/packages/lorvane.xml"
complaints=$(XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>&1 || true)
[[ -z $complaints ]] || { echo "update-mime-database: $complaints" >&2; exit 1; }
grep -q 'application/x-nmea-log:\*\.nmea' "$work/mime/globs"
grep -q 'application/x-navi-log:\*\.navi\.log' "$work/mime/globs"
grep -q 'application/x-nmea-log' "$work/mime/magic"
# The desktop's own question, with the database installed beside the
# system's: a log is known by its sentences after a capture program's
# comment lines, and under a name of the system's own text types; other
# text is not taken.
printf '# Name: Quectel L76K\n# Date: 2026-08-06\n$GNGGA,071551.000,4739.71754,N,12219.58177,W,1,17,0.8,77.5,M,-21.6,M,,*48\r\n' \
  >"$work/capture"
printf '$INRMC,120000,A,4807.038,N,01131.000,E,0.0,0,141226,,*00\r\n' >"$work/drive.log"
printf 'Notes on the drive\nthe receiver wrote $GPGGA and $GNRMC\n' >"$work/notes.log"
file_type() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS="$work:/usr/share" xdg-mime query filetype "$1"
}
for log in capture drive.log; do
  [[ $(file_type "$work/$log") == application/x-nmea-log ]] ||
    { echo "xdg-mime took $log for $(file_type "$work/$log")" >&2; exit 1; }
done
[[ $(file_type "$work/notes.log") == text/x-log ]] ||
  { echo "xdg-mime took notes.log for $(file_type "$work/notes.log")" >&2; exit 1; }

# The user units, with the service's program where this build has it.
mkdir -p "$work/units" "$work/runtime"
cp "$packaging/systemd/lorvane-web.socket" "$work/units/"
sed "s|ExecStart=[^ ]*/lorvane-web|ExecStart=$build_dir/bin/lorvane-web|" \
  "$build_dir/packaging/lorvane-web.service" >"$work/units/lorvane-web.service"
XDG_RUNTIME_DIR=$work/runtime systemd-analyze verify --user --man=no \
  "$work/units/lorvane-web.socket" "$work/units/lorvane-web.service"

# The manual pages, as the manual's own checker reads them.
for page in "$packaging"/man/*.1; do
  mandoc -T lint -W warning "$page"
done

# The completion script parses, and completes the option names.
bash -n "$packaging/lorvane-convert.bash"
completed=$(PATH="$build_dir/bin:$PATH" bash -c '
  source "$1"
  COMP_WORDS=(lorvane-convert --option AllSat); COMP_CWORD=2
  _lorvane_convert
  echo "${COMPREPLY[*]}"' _ "$packaging/lorvane-convert.bash")
[[ $completed == "AllSatelliteSystems=on AllSatelliteSystems=off" ]] ||
  { echo "completion gave: $completed" >&2; exit 1; }
# After the '=' the values: bash cuts the word there, and the cursor stands
# on the '=' itself or on the value begun after it.
for case in '3|=|on off' '4||on off' '4|o|on off' '4|of|off'; do
  IFS='|' read -r cword value expected <<<"$case"
  completed=$(PATH="$build_dir/bin:$PATH" bash -c '
    source "$1"
    COMP_WORDS=(lorvane-convert --option TimeStamps =)
    (($2 == 4)) && COMP_WORDS+=("$3")
    COMP_CWORD=$2
    _lorvane_convert
    echo "${COMPREPLY[*]}"' _ "$packaging/lorvane-convert.bash" "$cword" "$value")
  [[ $completed == "$expected" ]] ||
    { echo "completion after '=' ($case) gave: $completed" >&2; exit 1; }
done
echo "check-desktop-files: all checks passed"
