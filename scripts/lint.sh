#!/usr/bin/env bash
# Checks the repository's code in each of its languages, every failure naming the file and the line:
# the C++ format (check-format.sh), the Python (pyflakes3) and the shell scripts (shellcheck).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
./scripts/check-format.sh || status=1

# A file is Python or shell by its name's ending or, for a script without one, by its first line.
python=()
shell=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.py) python+=("$file") ;;
    *.sh) shell+=("$file") ;;
    *)
      first=$(head -c 128 "$file" | head -n 1 | tr -d '\0')
      if [[ $first =~ ^#!.*python ]]; then
        python+=("$file")
      elif [[ $first =~ ^#!.*[/\ ](ba|da)?sh([[:space:]]|$) ]]; then
        shell+=("$file")
      fi ;;
  esac
done < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print0)

if [[ ${#python[@]} -gt 0 ]]; then
  pyflakes3 "${python[@]}" || status=1
fi
if [[ ${#shell[@]} -gt 0 ]]; then
  shellcheck --format=gcc "${shell[@]}" || status=1
fi
exit "$status"
