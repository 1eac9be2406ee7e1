# Installs the Debian packages the build and the tests need, when missing.
# Sourced by tools/test.sh and tools/run.sh.
KIBBO_PACKAGES=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev)

kibbo_install_deps() {
  local missing=()
  for p in "${KIBBO_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
  fi
}
