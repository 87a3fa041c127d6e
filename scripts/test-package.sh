#!/usr/bin/env bash
# Unpacks a Morvane .deb into a scratch root and runs what it installed from there: the
# command-line program's version and a conversion checked against a golden file, the window
# on Qt's offscreen platform, and the files a desktop needs.
# Usage: scripts/test-package.sh PACKAGE.deb
set -euo pipefail
cd "$(dirname "$0")/.."
package=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/morvane-package-XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

fail() {
    echo "test-package: $*"
    exit 1
}

version=$("$root/usr/bin/morvane-cli" --version)
echo "  installed morvane-cli: $version"
[[ "$version" == "morvane-cli "* ]] || fail "unexpected --version output"
[[ "$(basename "$package")" == morvane_"${version#morvane-cli }"_*.deb ]] ||
    fail "the package name does not carry the program's version"

mkdir "$root/out"
"$root/usr/bin/morvane-cli" convert -o "$root/out" tests/data/golden/warm-medium.lrtemplate >/dev/null 2>&1
cmp "$root/out/warm-medium.xmp" tests/data/golden/warm-medium.old.xmp ||
    fail "the installed morvane-cli wrote a different file"
echo "  installed morvane-cli converts as expected"

# The archive library is opened only when an archive is read: read one.
mkdir "$root/out-pack"
tar -cf "$root/pack.tar" -C tests/data/golden warm-medium.lrtemplate
"$root/usr/bin/morvane-cli" convert -o "$root/out-pack" "$root/pack.tar" >/dev/null \
    2>"$root/pack.log" || fail "the installed morvane-cli could not read an archive: $(cat "$root/pack.log")"
cmp "$root/out-pack/pack/warm-medium.xmp" tests/data/golden/warm-medium.old.xmp ||
    fail "the installed morvane-cli wrote a different file from an archive"
dpkg-deb -f "$package" Depends | grep -q "libarchive" ||
    fail "the package does not depend on the archive library it opens"
echo "  installed morvane-cli reads archives"

for file in usr/bin/Morvane usr/share/applications/morvane.desktop \
    usr/share/icons/hicolor/scalable/apps/morvane.svg \
    usr/share/icons/hicolor/48x48/apps/morvane.png usr/share/man/man1/morvane-cli.1; do
    [ -e "$root/$file" ] || fail "$file is missing"
done
if ldd "$root/usr/bin/Morvane" | grep -q "not found"; then
    fail "the window's libraries are not all found"
fi
# The window starts and keeps running until it is closed; give it two seconds.
status=0
HOME="$root" QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/Morvane" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed window ended early (status $status)"
echo "  installed window starts; desktop entry, icons and manual page are in place"
dpkg-deb -f "$package" Depends | sed 's/^/  depends: /'
