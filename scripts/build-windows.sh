#!/usr/bin/env bash
# Cross-builds the given targets for 64-bit Windows with MinGW-w64 in build-mingw, installing
# what is missing first. The tests are configured too (GoogleTest from Debian's sources).
# Usage: scripts/build-windows.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-mingw
scripts/install-deps.sh --windows
scripts/build-windows-archive.sh

# CLI11 and nlohmann/json are header-only; the cross compiler gets a folder holding just their
# headers, never the build machine's whole include folder.
mkdir -p "$build/cli11-include"
ln -sfn /usr/include/CLI "$build/cli11-include/CLI"
ln -sfn /usr/include/nlohmann "$build/cli11-include/nlohmann"

cmake --preset mingw -DMORVANE_BUILD_TESTS=ON -DMORVANE_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DCLI11_INCLUDE_DIR="$PWD/$build/cli11-include" \
    -DNLOHMANN_JSON_INCLUDE_DIR="$PWD/$build/cli11-include" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$@"
