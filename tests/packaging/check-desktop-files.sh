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
# by its first bytes.
xmllint --noout "$packaging/lorvane-mime.xml"
mkdir -p "$work/mime/packages"
cp "$packaging/lorvane-mime.xml" "$work/mime/packages/lorvane.xml"
complaints=$(XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>&1 || true)
[[ -z $complaints ]] || { echo "update-mime-database: $complaints" >&2; exit 1; }
grep -q 'application/x-nmea-log:\*\.nmea' "$work/mime/globs"
grep -q 'application/x-navi-log:\*\.navi\.log' "$work/mime/globs"
grep -q 'application/x-nmea-log' "$work/mime/magic"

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
echo "check-desktop-files: all checks passed"
