#!/usr/bin/env bash
# What Kibbo's looks at a long chat cost the poker client, under Wine (`make
# chat-cost`): the driver's chat-cost scenario on a private Xvfb display
# with openbox and a Wine prefix of its own. Prints the figures and their
# ratios against the bounds; exits non-zero when a bound fails. The figures
# also go to build/chat-cost/summary.txt.
#
#   KIBBO_CHAT_COST_SECONDS=N   the length of each phase (default 25)
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/deps.sh
kibbo_install_deps "${KIBBO_WINDOWS_PACKAGES[@]}"

state=build/chat-cost
mkdir -p "$state"
cleanup() { bash tests/e2e/run_e2e.sh cleanup "$state" >/dev/null 2>&1 || true; }
trap cleanup EXIT
bash tests/e2e/run_e2e.sh setup "$state"
status=0
KIBBO_E2E_TIMEOUT=${KIBBO_E2E_TIMEOUT:-1800} bash tests/e2e/run_e2e.sh run "$state" chat-cost |
    tee "$state/summary.txt" || status=$?
exit "$status"
