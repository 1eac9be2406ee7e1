#!/usr/bin/env bash
# make format: formats every C++ file of the repository in place with
# clang-format and the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
kibbo_install_deps "${KIBBO_FORMAT_PACKAGES[@]}"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
