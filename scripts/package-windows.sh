#!/usr/bin/env bash
# Cross-builds morvane-cli.exe (as make test-windows does) and packs it with its README into
# build-mingw/morvane-<version>-windows-x64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-mingw
scripts/install-deps.sh --windows
mkdir -p "$build/cli11-include"
ln -sfn /usr/include/CLI "$build/cli11-include/CLI"
cmake --preset mingw -DCLI11_INCLUDE_DIR="$PWD/$build/cli11-include" >/dev/null
cmake --build "$build" -j"$(nproc)" --target morvane-cli
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/morvane-*-windows-x64.zip)
echo "$zip"
unzip -l "$zip" 2>/dev/null || cmake -E tar tf "$zip"
