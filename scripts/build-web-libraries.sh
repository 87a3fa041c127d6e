#!/usr/bin/env bash
# Builds, with emscripten, the libraries the page's engine links: the XML parser (expat), the
# archive library (libarchive, reading zip and the other archive formats without compression
# libraries beyond zlib) and zlib, statically, from Debian's own source packages. Debian ships
# no WebAssembly build of them, and emscripten's own ports are fetched from the network.
# Installs into build-web/libraries (lib/*.a and their headers); does nothing when that is
# already built.
# Usage: scripts/build-web-libraries.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work="$PWD/build-web/libraries-source"
prefix="$PWD/build-web/libraries"
if [ -f "$prefix/lib/libarchive.a" ] && [ -f "$prefix/lib/libz.a" ] &&
    [ -f "$prefix/lib/libexpat.a" ]; then
    exit 0
fi
# emscripten's tools are Node.js programs that find their packages (acorn) in Debian's folder.
export NODE_PATH=/usr/share/nodejs

rm -rf "$work"
scripts/fetch-debian-source.sh "$work" libarchive expat zlib
# Small rather than fast: the page downloads them.
flags="-Oz -fwasm-exceptions"

# Without document types, which the program refuses in any case.
echo "Building the XML parser (expat) for the page..."
emcmake cmake -S "$work/expat/expat" -B "$work/expat-build" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF >"$work/expat.log" 2>&1 &&
    cmake --build "$work/expat-build" -j"$(nproc)" >>"$work/expat.log" 2>&1 &&
    cmake --install "$work/expat-build" >>"$work/expat.log" 2>&1 ||
    { tail -n 30 "$work/expat.log"; exit 1; }
# zlib by its own configure script (Debian's source leaves out what its CMake build asks for).
echo "Building zlib for the page..."
(cd "$work/zlib" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$(nproc)" libz.a && emmake make install) >"$work/zlib.log" 2>&1 ||
    { tail -n 30 "$work/zlib.log"; exit 1; }
# Its configure checks' answers seeded (web/libraries/libarchive-checks.cmake); only the static
# library is built (its shared target, a static one too here, would write the same file).
echo "Building the archive library for the page..."
emcmake cmake -C web/libraries/libarchive-checks.cmake -S "$work/libarchive" \
    -B "$work/libarchive-build" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS="$flags" \
    -DBUILD_SHARED_LIBS=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF \
    -DENABLE_TEST=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF -DENABLE_ICONV=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF \
    -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF \
    -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_CNG=OFF \
    -DENABLE_WERROR=OFF >"$work/libarchive.log" 2>&1 &&
    cmake --build "$work/libarchive-build" -j"$(nproc)" --target archive_static \
        >>"$work/libarchive.log" 2>&1 || { tail -n 30 "$work/libarchive.log"; exit 1; }
cp "$work/libarchive-build/libarchive/libarchive.a" "$prefix/lib/"
cp "$work/libarchive/libarchive/archive.h" "$work/libarchive/libarchive/archive_entry.h" \
    "$prefix/include/"
# Their licences go with the page.
cp "$work/expat/expat/COPYING" "$prefix/COPYING.expat"
cp "$work/libarchive/COPYING" "$prefix/COPYING.libarchive"
cp "$work/zlib/README" "$prefix/README.zlib"
rm -rf "$work"
echo "Libraries for the page: $prefix/lib"
