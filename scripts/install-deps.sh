#!/usr/bin/env bash
# Installs, with apt-get, the Debian/Ubuntu packages that building and testing Morvane needs,
# skipping those already present.
set -euo pipefail

packages=(
    build-essential cmake make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    fonts-wqy-microhei
    libexpat1-dev libarchive-dev nlohmann-json3-dev
    clang clang-format libclang-rt-14-dev
    liblua5.1-0-dev desktop-file-utils
)

# --windows adds what the Windows cross build and its run under Wine need.
if [ "${1:-}" = "--windows" ]; then
    packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 locales xvfb xdotool x11-apps
        libz-mingw-w64-dev dpkg-dev xz-utils python3 libarchive-tools)
fi

# --web adds what the page's build (emscripten, Node.js and npm for its packages) and its test
# in a headless browser need.
if [ "${1:-}" = "--web" ]; then
    packages+=(emscripten nodejs chromium dpkg-dev xz-utils bzip2)
    command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
