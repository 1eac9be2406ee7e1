#!/usr/bin/env bash
# Builds the native configuration and runs every benchmark; each prints its
# ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
kibbo_install_deps
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
for b in build/native/bench/*_bench; do
  [ -x "$b" ] && "$b"
done
