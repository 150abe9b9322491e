#!/usr/bin/env bash
# Installs what is missing, lints the code, builds the sanitizer and package builds and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" run test
"$top/scripts/lint.sh"
"$top/scripts/build.sh" test
# The hardened release tree that the package checks make the Debian package from.
"$top/scripts/build.sh" package dapplix
# The tests that share something hold a CTest resource lock; all others run side by side.
ctest --test-dir "$top/build/test" --output-on-failure -j "$(nproc)"
