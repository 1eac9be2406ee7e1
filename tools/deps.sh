# Installs the Debian packages the build and the tests need, when missing.
# Sourced by the scripts behind the make targets. The names are Debian 12's
# (bookworm): CMake 3.25, and clang 14 with its runtime libclang-rt-14-dev.
KIBBO_PACKAGES=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev python3)
# The Windows side: the cross compiler, Wine to run kibbo.exe and the demo
# table, a headless X server, a small window manager and X tools (openbox,
# xdotool, xsetroot, xprop, and xclip, which reads the clipboard as X programs
# see it), and ImageMagick for screenshots.
KIBBO_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 wine wine64 xvfb imagemagick openbox xdotool x11-xserver-utils x11-utils xclip)
# The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
KIBBO_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# make format.
KIBBO_FORMAT_PACKAGES=(clang-format)

# With KIBBO_DEPS_LOG set, apt writes to that file instead of the terminal.
kibbo_install_deps() {
  local missing=()
  for p in "${KIBBO_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}${KIBBO_DEPS_LOG:+ (apt writes to $KIBBO_DEPS_LOG)}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ -n "${KIBBO_DEPS_LOG:-}" ]; then
      { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"; } \
        >>"$KIBBO_DEPS_LOG" 2>&1 || { tail -n 20 "$KIBBO_DEPS_LOG" >&2; return 1; }
    else
      $sudo apt-get update -q
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
    fi
  fi
}
