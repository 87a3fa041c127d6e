#!/usr/bin/env bash
# Cross-builds morvane-cli.exe (as make test-windows does) and packs it with its README into
# build-mingw/morvane-<version>-windows-x64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-mingw
scripts/build-windows.sh morvane-cli
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/morvane-*-windows-x64.zip)
echo "$zip"
unzip -l "$zip" 2>/dev/null || cmake -E tar tf "$zip"
