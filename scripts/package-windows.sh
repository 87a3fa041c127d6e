#!/usr/bin/env bash
# Cross-builds Morvane.exe and morvane-cli.exe (as make test-windows does) and packs them with
# their README into build-mingw/morvane-<version>-windows-x64.zip; checks what the zip holds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-mingw
scripts/build-windows.sh Morvane morvane-cli
rm -f "$build"/morvane-*-windows-x64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$PWD/$build"/morvane-*-windows-x64.zip)
echo "$zip"
listing=$(mktemp -d)
(cd "$listing" && cmake -E tar xf "$zip")
ls -l "$listing"
for file in Morvane.exe morvane-cli.exe README.txt LICENSE-libarchive.txt LICENSE-liblzma.txt \
    LICENSE-expat.txt; do
    [ -f "$listing/$file" ] || { echo "package-windows: $file is not at the zip's top"; exit 1; }
done
# The README opens right in Notepad: a byte-order mark and CRLF line ends only.
[ "$(head -c 3 "$listing/README.txt" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] ||
    { echo "package-windows: README.txt has no byte-order mark"; exit 1; }
if [ "$(grep -c $'\r$' "$listing/README.txt")" != "$(wc -l <"$listing/README.txt")" ]; then
    echo "package-windows: README.txt does not end its lines with CRLF"
    exit 1
fi
rm -rf "$listing"
