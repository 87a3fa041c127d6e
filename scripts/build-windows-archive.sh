#!/usr/bin/env bash
# Cross-builds the archive library (libarchive) for 64-bit Windows, statically, from Debian's
# own source package, with the LZMA library (liblzma, for 7z and .tar.xz) from Debian's xz-utils
# source the same way and zlib (for zip) from Debian's MinGW-w64 package; and the XML parser
# (expat, which reads .xmp presets) from Debian's expat source. Debian ships no Windows build
# of any of them (scripts/fetch-debian-source.sh fetches the sources).
# Installs into build-mingw/archive (lib/libarchive.a, lib/liblzma.a, lib/libexpat.a and their
# headers); does nothing when that is already built.
# Usage: scripts/build-windows-archive.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work="$PWD/build-mingw/archive-source"
prefix="$PWD/build-mingw/archive"
if [ -f "$prefix/lib/libarchive.a" ] && [ -f "$prefix/lib/liblzma.a" ] &&
    [ -f "$prefix/include/archive.h" ] && [ -f "$prefix/lib/libexpat.a" ]; then
    exit 0
fi

rm -rf "$work"
scripts/fetch-debian-source.sh "$work" libarchive xz-utils expat

# The generated files are used as shipped: the autotools never run again.
make_options=(ACLOCAL=true AUTOCONF=true AUTOHEADER=true AUTOMAKE=true)
cross=(--host=x86_64-w64-mingw32 --prefix="$prefix" --disable-shared --enable-static
    CC=x86_64-w64-mingw32-gcc-posix CFLAGS=-O2)

# configure NAME OPTION...: configures the source in $work/NAME for Windows in a folder
# of its own ($work/NAME-build).
configure() {
    local name=$1
    shift
    mkdir -p "$work/$name-build"
    (cd "$work/$name-build" && "../$name/configure" "${cross[@]}" "$@" >configure.log 2>&1) ||
        { tail -n 30 "$work/$name-build/configure.log"; exit 1; }
}

echo "Cross-building the XML parser (expat) for Windows..."
# Its own CMake build, with this project's cross toolchain; without document types, which
# the program refuses in any case (and whose switch the Debian patches read as a number).
cmake -S "$work/expat/expat" -B "$work/expat-build" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
    -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF >"$work/expat.log" 2>&1 &&
    cmake --build "$work/expat-build" -j"$(nproc)" >>"$work/expat.log" 2>&1 &&
    cmake --install "$work/expat-build" >>"$work/expat.log" 2>&1 ||
    { tail -n 30 "$work/expat.log"; exit 1; }
cp "$work/expat/expat/COPYING" "$prefix/COPYING.expat"
if [ -f "$prefix/lib/libarchive.a" ] && [ -f "$prefix/lib/liblzma.a" ] &&
    [ -f "$prefix/include/archive.h" ]; then
    rm -rf "$work"
    exit 0
fi

echo "Cross-building the LZMA library (7z) for Windows..."
configure xz-utils --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo \
    --disable-scripts --disable-doc --disable-nls --disable-threads
make -C "$work/xz-utils-build/src/liblzma" -j"$(nproc)" "${make_options[@]}" >"$work/xz.log" 2>&1 ||
    { tail -n 30 "$work/xz.log"; exit 1; }
make -C "$work/xz-utils-build/src/liblzma" "${make_options[@]}" install >/dev/null

echo "Cross-building the archive library for Windows (a few minutes)..."
# The LZMA library is linked in statically: its header is told not to import it from a DLL.
configure libarchive --disable-bsdtar --disable-bsdcpio --disable-bsdcat --disable-acl \
    --disable-xattr --without-openssl --without-nettle --without-mbedtls --without-xml2 \
    --without-expat --without-bz2lib --without-zstd --without-lz4 --without-lzo2 \
    --without-libb2 --without-cng --without-iconv --with-lzma \
    CPPFLAGS="-I$prefix/include -DLZMA_API_STATIC" LDFLAGS="-L$prefix/lib"
grep -q "define HAVE_LZMA_H 1" "$work/libarchive-build/config.h" ||
    { echo "build-windows-archive: the LZMA library was not found"; exit 1; }
make -C "$work/libarchive-build" -j"$(nproc)" "${make_options[@]}" libarchive.la \
    >"$work/libarchive.log" 2>&1 || { tail -n 30 "$work/libarchive.log"; exit 1; }
make -C "$work/libarchive-build" "${make_options[@]}" install-libLTLIBRARIES \
    install-includeHEADERS >/dev/null
# Their licences go with every program built with them.
cp "$work/libarchive/COPYING" "$prefix/COPYING.libarchive"
cp "$work/xz-utils/COPYING" "$prefix/COPYING.xz"
rm -rf "$work"
echo "Archive library for Windows: $prefix/lib/libarchive.a (with liblzma.a)"
