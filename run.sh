#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs dapplix with the arguments given.
# With no arguments and no display it writes the demonstrations' pictures into this folder.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" run
"$top/scripts/build.sh" release dapplix
dapplix="$top/build/release/bin/dapplix"
# Without a graphical session and without arguments, show the demonstrations as pictures instead.
if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no graphical session, so the demonstrations run without a window" >&2
  "$dapplix" --run random --export random.png --run lasvegas --export lasvegas.png --run lattice --export lattice.png
  echo "run.sh: wrote $PWD/random.png, $PWD/lasvegas.png and $PWD/lattice.png" >&2
  exit 0
fi
exec "$dapplix" "$@"
