#!/usr/bin/env bash
# Runs every test of the project on a fresh Debian machine: installs what is
# missing, builds the native and the sanitizer configurations and runs CTest.
# The native run includes the end-to-end tests (label e2e), which build the
# windows configuration and run kibbo.exe beside the demo table under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/deps.sh
kibbo_install_deps "${KIBBO_WINDOWS_PACKAGES[@]}"

jobs=$(nproc)
for preset in native asan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # At least three jobs: the e2e tests play on three displays at once (the
  # lanes of tests/e2e/CMakeLists.txt), mostly waiting on Kibbo's ticks.
  ctest --preset "$preset" -j "$((jobs < 3 ? 3 : jobs))"
done

# Each fuzz target briefly (tools/fuzz.sh; make fuzz runs them longer).
echo "=== fuzz ==="
FUZZ_SECONDS=20 bash tools/fuzz.sh
