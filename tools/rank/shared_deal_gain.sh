#!/usr/bin/env bash
# What dealing one deck to all 169 hands gains over dealing every hand its own
# cards: the standard error of the equity difference between neighbours in
# the order, for the same number of deals per hand.
#
#   tools/rank/shared_deal_gain.sh [deals per hand (default 500000)] [N...]
#
# For every N (default 2, 5 and 9) rank169 runs once with shared deals and
# once with --independent, both from the same seed. The first run also gives,
# for each neighbour pair, the error that independent deals would have had,
# sqrt(se_a^2 + se_b^2), next to the measured error of the difference.
set -euo pipefail
cd "$(dirname "$0")/../.."

rank169=build/native/tools/rank/rank169
[ -x "$rank169" ] || { echo "build rank169 first (cmake --build --preset native)" >&2; exit 1; }
deals=${1:-500000}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(2 5 9)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%2s %9s  %-34s %-34s %s\n' N deals "shared: median SE of difference" \
  "independent: median SE" "gain in SE (median, smallest; pairs of the shared run)"
for n in "${counts[@]}"; do
  "$rank169" --opponents "$n" --samples "$deals" --fixed --equities >"$work/shared.txt" \
    2>"$work/shared.log"
  "$rank169" --opponents "$n" --samples "$deals" --fixed --independent --equities \
    >"$work/independent.txt" 2>"$work/independent.log"
  python3 - "$work" "$n" "$deals" <<'EOF'
import re, statistics, sys
work, n, deals = sys.argv[1:]

def pairs(name):
    rows = []
    for line in open(f"{work}/{name}.txt"):
        m = re.match(r"\s*\d+ (\S+)\s+(\S+) \+- (\S+)(?:  next (\S+) \+- (\S+))?", line)
        rows.append((float(m.group(3)), float(m.group(5)) if m.group(5) else None))
    # (error of the difference, error had the two been dealt independently)
    return [(rows[i][1], (rows[i][0] ** 2 + rows[i + 1][0] ** 2) ** 0.5)
            for i in range(len(rows) - 1)]

shared, independent = pairs("shared"), pairs("independent")
gains = [alone / diff for diff, alone in shared]
print(f"{n:>2} {deals:>9}  {statistics.median(d for d, _ in shared):<34.3e} "
      f"{statistics.median(d for d, _ in independent):<34.3e} "
      f"{statistics.median(gains):.2f}, {min(gains):.2f}")
EOF
done
