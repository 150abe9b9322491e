#!/usr/bin/env bash
# Configures (once) and builds one of the two build trees:
#   build.sh release   optimised build that run.sh starts
#   build.sh test      debug build with AddressSanitizer and UndefinedBehaviorSanitizer
#   build.sh package   optimised build with Debian's hardening flags, that scripts/package.sh packs
# An optional second argument builds only that target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: build.sh release|test|package [TARGET]}
target=${2:-}
dir="$top/build/$kind"
case "$kind" in
  release) options=(-DCMAKE_BUILD_TYPE=Release) ;;
  test)    options=(-DCMAKE_BUILD_TYPE=Debug -DDAPPLIX_SANITIZE=ON) ;;
  package)
    # Debian's flags, every hardening one included; its source paths are made relative to the top.
    cd "$top"
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    options=(-DCMAKE_BUILD_TYPE=Release
             "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
             "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
             "-DCMAKE_MODULE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)") ;;
  *) echo "build.sh: unknown build '$kind' (release, test or package)" >&2; exit 2 ;;
esac
# A compiler cache, where one is installed, makes rebuilds in other work trees cheap.
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$top" -B "$dir" -G Ninja "${options[@]}" >&2
fi
cmake --build "$dir" ${target:+--target "$target"} >&2
