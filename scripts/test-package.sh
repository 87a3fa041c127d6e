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
"$root/usr/bin/morvane-cli" convert --flavour old -o "$root/out" tests/data/golden/warm-medium.lrtemplate >/dev/null 2>&1
cmp "$root/out/warm-medium.xmp" tests/data/golden/warm-medium.old.xmp ||
    fail "the installed morvane-cli wrote a different file"
echo "  installed morvane-cli converts as expected"

# The archive library is opened only when an archive is read: read one.
mkdir "$root/out-pack"
tar -cf "$root/pack.tar" -C tests/data/golden warm-medium.lrtemplate
"$root/usr/bin/morvane-cli" convert --flavour old -o "$root/out-pack" "$root/pack.tar" >/dev/null \
    2>"$root/pack.log" || fail "the installed morvane-cli could not read an archive: $(cat "$root/pack.log")"
cmp "$root/out-pack/pack/warm-medium.xmp" tests/data/golden/warm-medium.old.xmp ||
    fail "the installed morvane-cli wrote a different file from an archive"
dpkg-deb -f "$package" Depends | grep -q "libarchive" ||
    fail "the package does not depend on the archive library it opens"
echo "  installed morvane-cli reads archives"

for file in usr/bin/Morvane usr/share/applications/morvane.desktop \
    usr/share/icons/hicolor/scalable/apps/morvane.svg \
    usr/share/icons/hicolor/48x48/apps/morvane.png usr/share/man/man1/morvane-cli.1.gz \
    usr/share/man/man1/Morvane.1.gz; do
    [ -e "$root/$file" ] || fail "$file is missing"
done
# The copyright file in Debian's machine-readable form: a Files paragraph for everything, each
# licence named has its text, and no made-up address anywhere in the package's fields.
copyright=$root/usr/share/doc/morvane/copyright
[ -f "$copyright" ] || fail "usr/share/doc/morvane/copyright is missing"
head -1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not in the machine-readable format"
grep -qx "Files: \*" "$copyright" || fail "the copyright file has no paragraph for every file"
for licence in $(sed -n 's/^License: \(.*\)/\1/p' "$copyright" | sort -u); do
    awk -v name="$licence" '$0 == "License: " name { getline; if ($0 ~ /^ /) found = 1 } END { exit !found }' \
        "$copyright" || fail "the copyright file names the licence $licence without its text"
done
desktop-file-validate "$root/usr/share/applications/morvane.desktop" ||
    fail "the desktop entry does not validate"
grep -q '^Exec=Morvane %F$' "$root/usr/share/applications/morvane.desktop" ||
    fail "the desktop entry takes no files"
[ -f "$root/usr/share/mime/packages/morvane.xml" ] || fail "the .lrtemplate type is not installed"
dpkg-deb -f "$package" Recommends | grep -q "bash-completion" ||
    fail "the package does not recommend bash-completion"
dpkg-deb -f "$package" Description | grep -q "back into .lrtemplate" ||
    fail "the package's description does not mention the way back to .lrtemplate"
if dpkg-deb -f "$package" | grep -qi "example\.\(org\|com\)"; then
    fail "the package's fields name an example address"
fi
echo "  the copyright file is machine-readable and gives every licence it names"

# Bash completion: installed where bash-completion looks, and offering the commands.
completion=$root/usr/share/bash-completion/completions/morvane-cli
[ -f "$completion" ] || fail "the bash completion is missing"
bash -n "$completion" || fail "the bash completion does not parse"
offered=$(bash -c 'source "$1"; COMP_WORDS=(morvane-cli con); COMP_CWORD=1; _morvane_cli; echo "${COMPREPLY[*]}"' _ "$completion")
[ "$offered" = "convert" ] || fail "the completion of \"con\" gave \"$offered\""
offered=$(bash -c 'source "$1"; COMP_WORDS=(morvane-cli convert --flavour ""); COMP_CWORD=3; _morvane_cli; echo "${COMPREPLY[*]}"' _ "$completion")
[ "$offered" = "modern old new lrtemplate" ] || fail "the completion of --flavour gave \"$offered\""
echo "  bash completion offers the commands and the flavours"

if ldd "$root/usr/bin/Morvane" | grep -q "not found"; then
    fail "the window's libraries are not all found"
fi
# The window starts and keeps running until it is closed; give it two seconds.
status=0
HOME="$root" QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/Morvane" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed window ended early (status $status)"
echo "  installed window starts; desktop entry, icons and manual page are in place"
dpkg-deb -f "$package" Depends | sed 's/^/  depends: /'
