#!/usr/bin/env bash
# Packs the page (as make web builds it) into build-web/morvane-web-<version>.zip: one folder,
# morvane-web-<version>, to open (its index.html) or to put on any static web host. Checks what
# the zip holds.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="morvane-web-$version"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r build-web/page "$stage/$name"
zip="$PWD/build-web/$name.zip"
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip "$name")
echo "$zip"
listing=$(mktemp -d)
(cd "$listing" && cmake -E tar xf "$zip")
for file in index.html page.js strings.js engine.js style.css LICENSES.txt; do
    [ -f "$listing/$name/$file" ] || { echo "package-web: $name/$file is not in the zip"; exit 1; }
done
rm -rf "$listing"
