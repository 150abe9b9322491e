#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs dapplix with the arguments given.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" release dapplix
exec "$top/build/release/shell/dapplix" "$@"
