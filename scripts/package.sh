#!/usr/bin/env bash
# Builds the release packages (a .deb and a .tar.gz) in build-package, then checks them: the
# .deb unpacked into a scratch root must run from there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-package
scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_WARNINGS_AS_ERRORS=ON -DMORVANE_BUILD_TESTS=OFF \
    -DMORVANE_BUILD_UI=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack >/dev/null)
ls "$build"/morvane_*.deb "$build"/morvane-*.tar.gz
scripts/test-package.sh "$build"/morvane_*.deb
