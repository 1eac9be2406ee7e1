# Installs the Debian packages the build and the tests need, when missing.
# Sourced by tools/test.sh and tools/run.sh.
KIBBO_PACKAGES=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev)
# The Windows side: the cross compiler, Wine to run kibbo.exe and the demo
# table, a headless X server, ImageMagick for screenshots, and for the
# end-to-end tests a window manager and real input through the X server.
KIBBO_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 wine wine64 xvfb imagemagick openbox xdotool)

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
