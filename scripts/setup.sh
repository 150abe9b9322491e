#!/usr/bin/env bash
# Installs the Debian packages of the lists named that are not installed yet:
#   setup.sh run        packages-run.txt: what building and running need (the default)
#   setup.sh run test   and packages-test.txt: what the tests need besides
# With DAPPLIX_INSTALL=no it installs nothing and fails when a package is missing (the tests use it).
# Everything it says goes to standard error, so the program's own output stays clean.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("${@:-run}")

wanted=()
for list in "${lists[@]}"; do
  file="$here/packages-$list.txt"
  [[ -f "$file" ]] || { echo "setup.sh: no package list '$list' ($file)" >&2; exit 2; }
  # One package a line; a '#' starts a comment, on a line of its own or after the name.
  mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$file")
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 || "${DAPPLIX_INSTALL:-yes}" == no ]]; then
  echo "Missing packages: ${missing[*]}; run as root, or install them with apt-get." >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >&2
apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
