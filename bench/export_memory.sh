#!/usr/bin/env bash
# Peak memory of an export against its budget: the picture's own bytes (W x H x 4) plus 64 MiB,
# PNG and PDF, at 800 x 600 and at 16384 x 16384. Each export is a whole process measured by
# /usr/bin/time; the big ones need about 1.1 GB of free memory and a minute each. Exits 1 when
# an export is over its budget.
#
#   bench/export_memory.sh    (after scripts/build.sh release dapplix)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dapplix=${DAPPLIX:-$top/build/release/bin/dapplix}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
over=0

printf "%-6s %-12s %12s %12s %s\n" format size "peak KiB" "budget KiB" ""
for size in 800x600 16384x16384; do
  for format in png pdf; do
    /usr/bin/time -f "%M" -o "$out/peak" "$dapplix" --run random --seed 7 \
      --export "$out/picture.$format" --size "$size"
    peak=$(cat "$out/peak")
    budget=$(( ${size%x*} * ${size#*x} * 4 / 1024 + 64 * 1024 ))
    verdict=within
    if ((peak > budget)); then
      verdict=OVER
      over=1
    fi
    printf "%-6s %-12s %12d %12d %s\n" "$format" "$size" "$peak" "$budget" "$verdict"
  done
done
exit "$over"
