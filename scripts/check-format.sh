#!/usr/bin/env bash
# Fails, naming each place, where a C++ file of the repository differs from .clang-format's style.
# `clang-format -i FILE...` fixes them.
set -euo pipefail
cd "$(dirname "$0")/.."
find . -path ./build -prune -o -path ./.git -prune -o -type f \( -name "*.cpp" -o -name "*.h" -o -name "*.inl" \) -print0 \
  | xargs -0 clang-format --dry-run --Werror
