# Sourced by the install scripts: installs the Debian packages given that are
# not installed yet, and fetches nothing when all of them are.
#   install_missing_packages WHO PACKAGE...
install_missing_packages() {
  local who=$1
  shift
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]} > 0)) || return 0

  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
  fi
  echo "$who: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # Without recommended packages: the builds and tests need none of them.
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
