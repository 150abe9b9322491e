#!/usr/bin/env bash
# Installs what is missing, checks the format, builds the sanitizer build and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" run test
"$top/scripts/check-format.sh"
"$top/scripts/build.sh" test
ctest --test-dir "$top/build/test" --output-on-failure
