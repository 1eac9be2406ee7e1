#!/usr/bin/env bash
# Builds the native configuration and runs every benchmark; each prints its
# ratios. Then measures under Wine what Kibbo's looks at a long chat cost the
# poker client (tools/chat_cost.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
kibbo_install_deps
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
for b in build/native/bench/*_bench; do
  [ -x "$b" ] && "$b"
done
bash tools/chat_cost.sh
