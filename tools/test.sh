#!/usr/bin/env bash
# Runs every test of the project on a fresh Debian machine: installs what is
# missing, builds the native and the sanitizer configurations and runs CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/deps.sh
kibbo_install_deps

jobs=$(nproc)
for preset in native asan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
