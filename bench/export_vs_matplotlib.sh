#!/usr/bin/env bash
# Both demonstrations' pictures at 800 x 600 from one dapplix invocation against the peer script a
# user would write instead (numpy + matplotlib), each a whole process timed by /usr/bin/time,
# taking turns, median of RUNS (5 unless given).
#
# The peer needs Debian's python3-numpy and python3-matplotlib (apt-get install python3-numpy
# python3-matplotlib); it runs with /usr/bin/python3. Goals: dapplix at least 10 times faster, with
# at most half the peak memory.
#
#   bench/export_vs_matplotlib.sh [RUNS]    (after scripts/build.sh release dapplix)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
dapplix=${DAPPLIX:-$top/build/release/bin/dapplix}
# The peer script lives in the project's shared folder beside the repository, not in it; elsewhere
# point PEER at a script that writes the same two pictures.
peer=${PEER:-$top/../shared/bench/peer_matplotlib.py}
if [[ ! -f "$peer" ]]; then
  echo "export_vs_matplotlib.sh: no peer script at $peer; set PEER to one" >&2
  exit 2
fi
seed=7
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints "seconds kilobytes" of one whole process.
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time" "$@" >/dev/null
  cat "$out/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for ((i = 0; i < runs; i++)); do
  measure "$dapplix" --run random --seed "$seed" --export "$out/random.png" \
    --run lasvegas --export "$out/lasvegas.png" >>"$out/dapplix"
  measure /usr/bin/python3 "$peer" "$out" "$seed" >>"$out/peer"
done

dapplix_time=$(cut -d' ' -f1 "$out/dapplix" | median)
dapplix_memory=$(cut -d' ' -f2 "$out/dapplix" | median)
peer_time=$(cut -d' ' -f1 "$out/peer" | median)
peer_memory=$(cut -d' ' -f2 "$out/peer" | median)
awk -v dt="$dapplix_time" -v dm="$dapplix_memory" -v pt="$peer_time" -v pm="$peer_memory" -v runs="$runs" 'BEGIN {
  printf "both pictures at 800x600, median of %d, taking turns\n", runs
  printf "%-10s %8s %10s\n", "", "seconds", "peak KiB"
  printf "%-10s %8.2f %10d\n", "dapplix", dt, dm
  printf "%-10s %8.2f %10d\n", "matplotlib", pt, pm
  printf "dapplix is %.1f times faster (goal 10) with %.2f of the peak memory (goal 0.5)\n",
         pt / (dt > 0 ? dt : 0.01), dm / pm
}'
