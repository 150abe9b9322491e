#!/usr/bin/env bash
# Makes the Debian package build/dapplix_VERSION_ARCH.deb from this tree (installing what building
# it needs) and prints its path as the last line of standard output; all else goes to standard error.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" run
"$top/scripts/build.sh" package dapplix
build="$top/build/package"
debian="$top/packaging/debian"
umask 022

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
logged=$(dpkg-parsechangelog -l "$debian/changelog" -S Version)
if [[ "$version" != "$logged" ]]; then
  echo "package.sh: the program is version $version, but packaging/debian/changelog ends at $logged:" \
    "add an entry for $version" >&2
  exit 1
fi

root="$build/root"
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >&2
# What plain strip leaves: the compiler's name and version, of no use to a user.
binaries=("$root/usr/bin/dapplix" "$root/usr/libexec/dapplix/dapplix-window" "$root/usr/libexec/dapplix/dapplix-lattice.so")
strip --remove-section=.comment --remove-section=.note "${binaries[@]}"
gzip -9n "$root/usr/share/man/man1/dapplix.1"
doc="$root/usr/share/doc/dapplix"
install -d "$doc"
install -m 644 "$debian/copyright" "$doc/copyright"
gzip -9nc "$debian/changelog" >"$doc/changelog.gz"

# The dependencies come from the libraries the programs and the lattice's module link; the dpkg tools read
# debian/control below the folder they run in.
mkdir "$root/DEBIAN"
(
  cd "$top/packaging"
  dpkg-shlibdeps -T"$build/substvars" "${binaries[@]/#/-e}"
  dpkg-gencontrol -pdapplix -T"$build/substvars" -f"$build/files" -P"$root"
)
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"

deb="$top/build/dapplix_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >&2
echo "$deb"
