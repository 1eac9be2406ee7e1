#!/usr/bin/env bash
# The long session (`make soak`): installs what is missing, builds the native
# configuration and runs the CTest label soak, which builds kibbo.exe and the
# demo table, starts them under Wine with a window manager on a private Xvfb,
# and plays about ten minutes at a table whose chat already holds 20 MB.
# Samples and summary: build/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/deps.sh
kibbo_install_deps "${KIBBO_WINDOWS_PACKAGES[@]}"

cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
status=0
ctest --preset soak || status=$?
[ -f build/soak/summary.md ] && cat build/soak/summary.md
exit "$status"
