#!/usr/bin/env bash
# How stable the rankings against 2 to 9 opponents are: for every N, rank169
# runs twice with different seeds, and the two rankings are compared by the
# hands whose position differs, the largest move, and the percentile texts
# (what Kibbo shows) that differ. Prints a table with the deals per hand, the
# wall and CPU time of each run and its unsettled neighbour pairs.
#
#   tools/rank/stability.sh [--ship] [N...]
#
# Caps on the deals per hand come from CAP_2 .. CAP_9 (defaults below);
# SEED_A and SEED_B set the two seeds. With --ship the first run of each N is
# kept as rankings/169-vsN.txt and docs/rankings/vsN.svg.
set -euo pipefail
cd "$(dirname "$0")/../.."

rank169=build/native/tools/rank/rank169
[ -x "$rank169" ] || { echo "build rank169 first (cmake --build --preset native)" >&2; exit 1; }

ship=0
if [ "${1:-}" = "--ship" ]; then ship=1; shift; fi
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(2 3 4 5 6 7 8 9)

seedA=${SEED_A:-169}
seedB=${SEED_B:-2026}
declare -A defaultCap=([2]=80000000 [3]=70000000 [4]=200000000 [5]=60000000
                       [6]=50000000 [7]=50000000 [8]=50000000 [9]=50000000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%2s %9s %8s %8s %9s %13s %15s %15s %10s\n' N differ largest texts deals \
  "wall A/B s" "CPU A/B s" "unsettled A/B" "tolerance"
for n in "${counts[@]}"; do
  capVar=CAP_$n
  cap=${!capVar:-${defaultCap[$n]}}
  for run in A B; do
    seed=$seedA
    [ $run = B ] && seed=$seedB
    "$rank169" --opponents "$n" --samples "$cap" --seed "$seed" \
      --out "$work/$n$run.txt" --svg "$work/$n$run.svg" 2>"$work/$n$run.log"
  done
  python3 - "$work" "$n" <<'EOF'
import re, sys
work, n = sys.argv[1], sys.argv[2]

def ranking(run):
    return open(f"{work}/{n}{run}.txt", "rb").read().decode().split("\r\n")[:-1]

def log(run):
    text = open(f"{work}/{n}{run}.log").read()
    deals = int(re.search(r"(\d+) deals per hand", text).group(1))
    tolerance = re.search(r"tie tolerance (\S+),", text).group(1)
    unsettled = int(re.search(r"unsettled neighbour pairs: (\d+)", text).group(1))
    wall, cpu = map(float, re.search(r"time: (\S+) s wall, (\S+) s CPU", text).groups())
    return deals, tolerance, unsettled, wall, cpu

def percentile(p):  # what Kibbo shows for position p (1 = strongest)
    return (170 - p) * 100 // 169

a, b = ranking("A"), ranking("B")
pa = {h: i + 1 for i, h in enumerate(a)}
pb = {h: i + 1 for i, h in enumerate(b)}
differ = sum(pa[h] != pb[h] for h in pa)
largest = max(abs(pa[h] - pb[h]) for h in pa)
texts = sum(percentile(pa[h]) != percentile(pb[h]) for h in pa)
la, lb = log("A"), log("B")
deals = f"{la[0]}" if la[0] == lb[0] else f"{la[0]}/{lb[0]}"
print(f"{n:>2} {differ:>9} {largest:>8} {texts:>8} {deals:>9} "
      f"{la[3]:>6.0f}/{lb[3]:<6.0f} {la[4]:>7.0f}/{lb[4]:<7.0f} {la[2]:>7}/{lb[2]:<7} {la[1]:>10}")
EOF
  if [ $ship = 1 ]; then
    mkdir -p rankings docs/rankings
    cp "$work/${n}A.txt" "rankings/169-vs$n.txt"
    cp "$work/${n}A.svg" "docs/rankings/vs$n.svg"
  fi
done
