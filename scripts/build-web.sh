#!/usr/bin/env bash
# Builds the page into build-web/page: the engine compiled to WebAssembly with emscripten (with
# the libraries it links, built from Debian's sources), the page's npm packages from their
# lockfile, and the page's files put together (web/assemble.mjs). Installs what is missing first.
# Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
scripts/build-web-libraries.sh
# emscripten's tools are Node.js programs that find their packages (acorn) in Debian's folder.
export NODE_PATH=/usr/share/nodejs

# nlohmann/json is header-only: the compiler gets a folder holding just its headers, never the
# build machine's whole include folder.
mkdir -p build-web/json-include
ln -sfn /usr/include/nlohmann build-web/json-include/nlohmann
emcmake cmake -S . -B build-web/engine -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=OFF \
    -DMORVANE_BUILD_UI=OFF -DMORVANE_WARNINGS_AS_ERRORS=ON \
    -DNLOHMANN_JSON_INCLUDE_DIR="$PWD/build-web/json-include" >build-web/engine.log 2>&1 ||
    { tail -n 30 build-web/engine.log; exit 1; }
cmake --build build-web/engine -j"$(nproc)"

(cd web && npm ci --no-audit --no-fund --loglevel=error)
rm -rf build-web/page
node web/assemble.mjs build-web/engine/web/morvane-engine.js \
    build-web/engine/web/morvane-engine.wasm build-web/page
echo "The page: build-web/page/index.html"
